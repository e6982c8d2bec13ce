/*
 * Builds a preset store for tests: the store sits over a resource array controller and talks to
 * recording hooks that stand in for the window, all inside a temporary folder with its own
 * settings, alert presenter and log capture. The hooks hold a pointer back to the store, so ending
 * the naming sheet runs the store's handler at once. Observers on the controller append their
 * notices to the hooks' call list, so one list shows the order of everything. Free helpers build
 * engine resource groups, read back their first pixel byte and write preset files.
 */
#include "support/PresetTesting.hpp"

#include <cstring>
#include <fstream>

#include "glyphwright/engine/IMResourceGroup.h"

namespace gw::editor::testing {
namespace fs = std::filesystem;

// Marks live in a map, so an item marked and then unmarked stays in it as false and is not
// counted.
std::int32_t RecordingPresetHooks::markedItemCount() const {
    std::int32_t count = 0;
    for (const auto& [index, marked] : marks) count += marked ? 1 : 0;
    return count;
}

void RecordingPresetHooks::setPresetMenu(const PresetMenu& newMenu) {
    menu = newMenu;
    // Marks refer to the old items' indexes, so they are dropped; the first item is then selected,
    // or none (-1) when the menu is empty.
    marks.clear();
    selected = menu.items.empty() ? -1 : 0;
    calls.push_back("setMenu");
}

void RecordingPresetHooks::selectPresetMenuItem(std::int32_t index) {
    // Any index outside the menu, negative or too large, leaves no selection rather than keeping
    // the old one; with 3 items, index 3 gives -1.
    selected = index >= 0 && static_cast<std::size_t>(index) < menu.items.size() ? index : -1;
}

void RecordingPresetHooks::endSavePresetSheet(std::int32_t returnCode) {
    // The sheet is closed before the store's handler runs, so the handler already sees it shut;
    // without a store only the code is recorded.
    sheetOpen = false;
    sheetEndCodes.push_back(returnCode);
    if (store) store->presetSaveSheetDidEnd(returnCode);
}

std::shared_ptr<BQResourceContent> makeGroup(std::int32_t width, std::int32_t height, std::int32_t state,
                                             std::initializer_list<SlotSpec> slots) {
    IMResourceGroup* group = nullptr;
    IMAddResourceGroup(width, height, state, "", &group);
    // The content wraps the group just made, and every slot below is added to that same group.
    auto content = BQResourceContent::createWithGroupId(group);
    for (const SlotSpec& slot : slots) {
        IMAddResource(group, slot.depth, slot.isClone ? 1 : 0, slot.offsetX, slot.offsetY, kIMColorTypeMac);
        // A pixelByte of 0 adds the slot without colours or pixels, leaving it unbuilt.
        if (slot.pixelByte == 0) continue;
        IMAllocateResourceColorsAndPixels(group, slot.depth);
        // The whole buffer, of the size the group reports, is set to the one byte, so
        // firstPixelByte reads it back.
        std::memset(IMResourcePixels(group, slot.depth), slot.pixelByte,
                    static_cast<std::size_t>(IMResourceGroupPixelsSize(group)));
    }
    return content;
}

std::uint8_t firstPixelByte(const BQResourceContent& content, std::int32_t depth) {
    const std::uint8_t* pixels = IMResourcePixels(content.groupId(), depth);
    // A slot without pixels reads 0, the same value makeGroup takes to mean "no pixels".
    return pixels ? pixels[0] : 0;
}

// Members are built in declaration order: the folder comes first, so the paths can derive from it,
// and the store comes last, after everything it takes; the hooks object fills two of its
// arguments, as it implements both PresetHooks and WindowRefresh.
PresetFixture::PresetFixture()
    : bundleResources(folder / "Bundle.bundle" / "Contents" / "Resources"),
      userFolder(folder / "data" / "Glyphwright"),
      settings("gw-preset-tests", folder / "settings.plist"),
      alerts(std::make_shared<platform::ScriptedAlertPresenter>()),
      alertScope(alerts),
      store(state, resources, contentObservers, hooks, hooks, settings, bundleResources, userFolder) {
    fs::create_directories(bundleResources);
    // Set only here, once the store exists, so endSavePresetSheet can reach it.
    hooks.store = &store;
    // deliverPrior yields one notice before the change and one after, recorded as will and did.
    resources.addObserver("content", {.deliverPrior = true}, [this](const platform::KeyValueChange& change) {
        hooks.calls.push_back(change.isPrior ? "contentWillChange" : "contentDidChange");
    });
    resources.addObserver("selectionIndex", {}, [this](const platform::KeyValueChange&) {
        hooks.calls.push_back("selection " + std::to_string(resources.selectionIndex()));
    });
    // Fixed starting values keep the tests independent of the settings' defaults.
    settings.setValue("BehaviorShowPresetWarnings", true);
    settings.setValue("BehaviorClearPreset", false);
}

PresetFixture::~PresetFixture() = default;

namespace {
fs::path writeText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // Binary mode writes the text byte for byte, with no newline translation.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}
}  // namespace

fs::path PresetFixture::bundlePreset(const std::string& relative, const std::string& text) {
    return writeText(bundleResources / relative, text);
}

fs::path PresetFixture::userPreset(const std::string& relative, const std::string& text) {
    return writeText(userFolder / relative, text);
}

std::vector<std::string> PresetFixture::alertKeys() const {
    std::vector<std::string> keys;
    // An alert without a message key still yields an entry (empty), so there is one key per alert.
    for (const platform::Alert& alert : alerts->alerts()) keys.push_back(alert.messageKey.value_or(""));
    return keys;
}

std::string presetText(const std::string& groups, const std::string& step) {
    // The header comes first, then the step line, then the groups, the order a version 2 file
    // holds them in.
    return "Glyphwright preset file version: 2\n" + step + groups;
}

}  // namespace gw::editor::testing
