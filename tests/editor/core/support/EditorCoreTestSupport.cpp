/*
 * Provides shared support for editor-core tests. makeGroup builds a group with chosen slots filled
 * in a solid colour and optionally built, and builtGroup uses it for built slots with a cleared
 * corner. EditorCoreEnvironment points configuration at a temporary folder, installs a scripted
 * alert presenter and a small strings table, and reverts settings and drops the table when
 * destroyed. Its alerts() renders each recorded alert as key[arg,...] for easy comparison.
 */
#include "support/EditorCoreTestSupport.hpp"

#include <algorithm>
#include <cstdlib>

#include "glyphwright/engine/IMResourceGroup.h"
#include "glyphwright/platform/settings.hpp"
#include "glyphwright/platform/strings_table.hpp"
#include "glyphwright/testing/temporary_folder.hpp"

namespace gw::editor::test {

namespace {

// The texts the tests read; every other key shows as itself.
constexpr std::string_view kStrings = R"(
FolderSuffix = " Icons"
SaveSummaryNone = "No files."
SaveSummaryOne = "%d file."
SaveSummaryMultiple = "%d files."
FormatIcns = "icns file"
FormatIco = "ICO file"
FormatMac = "resource file"
FormatFolder = "folder icon"
FormatBmp = "BMP file"
FormatGif = "GIF file"
FormatPng = "PNG file"
FormatTiff = "TIFF file"
ErrorAllLinePrefix = "E: "
ErrorAllSummaryPrefix = "> "
ErrorAllNone = "no errors"
WarningAllLinePrefix = "W: "
WarningAllSummaryPrefix = ">> "
WarningAllNone = "no warnings"
ErrorAllPreset = "%dx%d: the %@ image is not built"
WarningMacMissingSmaller = "100% sure %d"
)";

// The folder is a function-local static, made once and kept until exit, so every environment in a
// run shares it.
std::shared_ptr<platform::ScriptedAlertPresenter> isolatedPresenter() {
    // Before the settings are first read, so nothing of the user's leaks in.
    static testing::TemporaryFolder configuration("gw-editor-core");
    // The final 1 replaces any value already set.
    setenv("XDG_CONFIG_HOME", configuration.path().c_str(), 1);
    return std::make_shared<platform::ScriptedAlertPresenter>();
}

}  // namespace

std::shared_ptr<BQResourceContent> makeGroup(std::int32_t width, std::int32_t height, std::int32_t state,
                                             std::vector<SlotSpec> slots) {
    auto group = BQResourceContent::create();
    group->setResourceWidth(width);
    group->setResourceHeight(height);
    group->setResourceState(state);
    group->depth32bit()->setResourceIsValid(false);
    // Deeper slots first, so that a clone finds the pixels it shares.
    std::sort(slots.begin(), slots.end(), [](const SlotSpec& a, const SlotSpec& b) { return a.depth > b.depth; });
    for (const SlotSpec& wanted : slots) {
        auto slot = group->contentForDepth(wanted.depth);
        slot->setResourceIsValid(true);  // a new slot starts as a clone
        if (!wanted.clone) {
            slot->setResourceIsClone(false);
            slot->setResourceOffsetX(wanted.x);
            slot->setResourceOffsetY(wanted.y);
            // Each pixel of the group-sized buffer gets the spec's four colour bytes.
            std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
            for (std::size_t i = 0; i < pixels.size(); i += 4)
                std::copy(wanted.colour.begin(), wanted.colour.end(), pixels.begin() + static_cast<std::ptrdiff_t>(i));
            // This clears the alpha of the bottom-left pixel; e.g. for 16×16 it is byte 15 × 16 ×
            // 4 + 3 = 963.
            if (wanted.clearCorner) pixels[static_cast<std::size_t>(height - 1) * width * 4 + 3] = 0;
            // The capture window lies at the slot's offsets from the origin.
            slot->loadResourceFromRGBA(pixels.data(), width, height,
                                       {static_cast<float>(-wanted.x), static_cast<float>(-wanted.y)}, width * 4);
        }
        if (wanted.built) {
            // Building uses render mode 0, colour table 1 and threshold 0.5, and applies to clone
            // slots too.
            slot->setRenderMode(0, 1);
            slot->buildImagesWithThreshold(0.5f, 0);
        }
    }
    return group;
}

std::shared_ptr<BQResourceContent> builtGroup(std::int32_t width, std::int32_t height,
                                              std::initializer_list<std::int32_t> depths, std::int32_t state) {
    std::vector<SlotSpec> slots;
    for (const std::int32_t depth : depths) {
        // Each spec keeps its default fields except for the cleared corner.
        SlotSpec wanted{depth};
        wanted.clearCorner = true;
        slots.push_back(wanted);
    }
    return makeGroup(width, height, state, slots);
}

// scope_ is built from presenter_, so presenter_ must be declared before it in the class.
EditorCoreEnvironment::EditorCoreEnvironment() : presenter_(isolatedPresenter()), scope_(presenter_) {
    platform::setLocalizedStringsTable(
        std::make_shared<platform::StringsTable>(platform::StringsTable::parse(kStrings)));
}

EditorCoreEnvironment::~EditorCoreEnvironment() {
    // Reverting stops values written through set() from leaking into later tests.
    platform::Settings::shared().revert();
    platform::setLocalizedStringsTable(nullptr);
}

void EditorCoreEnvironment::set(std::string_view key, platform::Value value) {
    platform::Settings::shared().setValue(key, std::move(value));
}

std::vector<std::string> EditorCoreEnvironment::alerts() const {
    std::vector<std::string> described;
    for (const platform::Alert& alert : presenter_->alerts()) {
        // A missing message key becomes empty; e.g. key K with arguments a and b gives "K[a,b]",
        // and no arguments gives "K[]".
        std::string text = alert.messageKey.value_or("");
        text += "[";
        // A comma goes before every argument except the first.
        for (std::size_t i = 0; i < alert.arguments.size(); ++i) text += (i ? "," : "") + alert.arguments[i];
        described.push_back(text + "]");
    }
    return described;
}

}  // namespace gw::editor::test
