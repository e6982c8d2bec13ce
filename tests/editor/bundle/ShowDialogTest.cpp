// ShowDialog and GetImage in-process and offscreen, with a scripted window.
// Each test runs in a process of its own (CTest), as each host run does.
#include <dlfcn.h>

#include <QApplication>
#include <QMainWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "glyphwright/editor/bundle/EditorBundle.hpp"
#include "glyphwright/editor/views/BQLayerImageView.hpp"
#include "glyphwright/editor/window/MainController.hpp"
#include "glyphwright/editor/window/WindowDriver.hpp"
#include "glyphwright/engine/IMResourceGroup.h"
#include "glyphwright/platform/console_log.hpp"
#include "glyphwright/platform/strings_table.hpp"
#include "glyphwright/testing/temporary_folder.hpp"

namespace gw::editor {
namespace {

struct Layer {
    LayerRecord record{};
    std::vector<std::uint8_t> pixels;
};

// Every byte of the buffer is different, so a misplaced read shows.
Layer makeLayer(std::int32_t width, std::int32_t height, std::int32_t columnBytes, std::int32_t rowBytes) {
    Layer layer;
    std::snprintf(layer.record.name, sizeof layer.record.name, "%s", "Artwork");
    layer.record.width = width;
    layer.record.height = height;
    layer.record.imageWidth = width;
    layer.record.imageHeight = height;
    layer.record.bitsPerSample = 8;
    layer.record.columnBytes = columnBytes;
    layer.record.rowBytes = rowBytes;
    layer.pixels.resize(static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(height));
    std::iota(layer.pixels.begin(), layer.pixels.end(), std::uint8_t{1});
    // Opaque pixels, so the premultiplied image shows the colours as they are.
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            layer.pixels[static_cast<std::size_t>(y * rowBytes + x * columnBytes + 3)] = 255;
    return layer;
}

// The bundle's one controller lives until the process ends and keeps the
// settings of its first run, as in the host; so every test of this process
// shares one settings object and its folder, which outlive the controller's use.
testing::TemporaryFolder& SharedFolder() {
    static testing::TemporaryFolder folder{"gw-bundle"};
    return folder;
}

platform::Settings& SharedSettings() {
    static platform::Settings settings{"gw_editor_bundle_tests", SharedFolder() / "settings.plist"};
    return settings;
}

class ShowDialogRun : public ::testing::Test {
protected:
    testing::TemporaryFolder& folder = SharedFolder();
    platform::Settings& settings = SharedSettings();
    std::shared_ptr<platform::ScriptedAlertPresenter> alerts = std::make_shared<platform::ScriptedAlertPresenter>();
    HostVersion version{9, 1, 0};

    void SetUp() override {
        // The user's presets live in this test's folder, never in the real one.
        setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
        settings.setValue("SaveFileCount", 1);
        settings.save();
        auto table = platform::StringsTable::loadFromResources(GW_EDITOR_RESOURCES_DIR, {"en"});
        if (table)
            platform::setLocalizedStringsTable(std::make_shared<const platform::StringsTable>(std::move(*table)));
    }
    // The next runs use these steps, then close the window without applying.
    void script(std::vector<ScriptedWindowDriver::Step> steps,
                std::filesystem::path resources = GW_EDITOR_RESOURCES_DIR) {
        setRunEnvironment(RunEnvironment{&settings, std::move(resources), alerts,
                                         std::make_shared<ScriptedWindowDriver>(std::move(steps))});
    }
};

TEST_F(ShowDialogRun, FourBytePixelsAreUsedInPlaceWithTheirRowBytes) {
    Layer layer = makeLayer(3, 2, 4, 3 * 4 + 8);  // padded rows
    const std::uint8_t* seenPixels = nullptr;
    std::int32_t seenRowBytes = 0;
    QImage shown;
    std::string name;
    script({[&](MainController& controller) {
        seenPixels = controller.state()._layerImage;
        seenRowBytes = controller.state()._layerRowBytes;
        shown = controller.outlets().layerImageView->image();
        name = controller.state()._layerName ? controller.state()._layerName : "";
        EXPECT_EQ(controller.state()._hostMajorVersion, 9);
        EXPECT_EQ(controller.state()._hostMinorVersion, 1);
    }});
    std::vector<std::uint8_t> out(layer.pixels.size(), 0x5A);
    EXPECT_EQ(showDialog(&version, &layer.record, layer.pixels.data(), out.data()), 0);
    EXPECT_EQ(seenPixels, layer.pixels.data());
    EXPECT_EQ(seenRowBytes, 20);
    EXPECT_EQ(name, "Artwork");
    ASSERT_EQ(shown.size(), QSize(3, 2));
    // Pixel (1, 1) starts at 20 + 4: bytes 25, 26, 27 (counting from 1).
    EXPECT_EQ(shown.pixelColor(1, 1), QColor(25, 26, 27, 255));
    // Closed without applying: nothing for GetImage to write.
    EXPECT_EQ(getImage(&version, &layer.record, out.data()), 0);
    EXPECT_EQ(out, std::vector<std::uint8_t>(layer.pixels.size(), 0x5A));
    // The run's pointers are not kept past the call.
    EXPECT_EQ(mainController()->state()._layerImage, nullptr);
    EXPECT_EQ(mainController()->state()._layerName, nullptr);
}

TEST_F(ShowDialogRun, WiderPixelsAreGatheredIntoATightCopy) {
    Layer layer = makeLayer(2, 2, 8, 2 * 8);
    std::vector<std::uint8_t> seen;
    const std::uint8_t* seenPixels = nullptr;
    std::int32_t seenRowBytes = 0;
    script({[&](MainController& controller) {
        seenPixels = controller.state()._layerImage;
        seenRowBytes = controller.state()._layerRowBytes;
        seen.assign(controller.state()._layerImage, controller.state()._layerImage + 16);
    }});
    EXPECT_EQ(showDialog(&version, &layer.record, layer.pixels.data(), nullptr), 0);
    EXPECT_NE(seenPixels, layer.pixels.data());
    EXPECT_EQ(seenRowBytes, 8);
    EXPECT_EQ(seen, (std::vector<std::uint8_t>{1, 2, 3, 255, 9, 10, 11, 255, 17, 18, 19, 255, 25, 26, 27, 255}));
}

TEST_F(ShowDialogRun, ASecondRunReusesTheControllerAndKeepsTheDocument) {
    Layer layer = makeLayer(4, 4, 4, 16);
    // The first run captures into the last group of the preset the window opens on.
    std::size_t groups = 0;
    script({[&](MainController& controller) {
        groups = controller.state().resourceContentArray.size();
        IMResourceGroup* group = controller.state().resourceContentArray.back()->groupId();
        ASSERT_EQ(IMAllocateResourceColorsAndPixels(group, kIMDepth32Bit), 0);
        std::fill_n(IMResourcePixels(group, kIMDepth32Bit), IMResourceGroupPixelsSize(group), 0x5a);
    }});
    ASSERT_EQ(showDialog(&version, &layer.record, layer.pixels.data(), nullptr), 0);
    MainController* first = mainController();
    const QCoreApplication* application = QCoreApplication::instance();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(applicationLoaded());
    ASSERT_GT(groups, 0u);

    // The next run reloads that preset and finds the captured pixels again.
    std::size_t groupsAgain = 0;
    int keptByte = -1;
    script({[&](MainController& controller) {
        groupsAgain = controller.state().resourceContentArray.size();
        const std::uint8_t* pixels =
            IMResourcePixels(controller.state().resourceContentArray.back()->groupId(), kIMDepth32Bit);
        if (pixels) keptByte = pixels[0];
    }});
    ASSERT_EQ(showDialog(&version, &layer.record, layer.pixels.data(), nullptr), 0);
    EXPECT_EQ(mainController(), first);
    EXPECT_EQ(QCoreApplication::instance(), application);
    EXPECT_EQ(groupsAgain, groups);
    EXPECT_EQ(keptByte, 0x5a);
}

TEST_F(ShowDialogRun, AnApplyCodeMakesTheRunReturnOneAndGetImageAnswer) {
    Layer layer = makeLayer(2, 2, 4, 8);
    script({[](MainController& controller) {
        controller.state()._filterType = kFilterTypeAll;
        controller.closeFilter();
    }});
    EXPECT_EQ(showDialog(&version, &layer.record, layer.pixels.data(), nullptr), 1);
    EXPECT_EQ(mainController()->filterType(), kFilterTypeAll);
    std::vector<std::uint8_t> out(16, 0);
    EXPECT_EQ(getImage(&version, &layer.record, out.data()), 1);
    // The next run starts without an apply code.
    script({});
    EXPECT_EQ(showDialog(&version, &layer.record, layer.pixels.data(), nullptr), 0);
    EXPECT_EQ(getImage(&version, &layer.record, out.data()), 0);
}

TEST_F(ShowDialogRun, GetImageWritesFourBytesOfEachWiderPixelAndKeepsTheRest) {
    // 3 by 2, five bytes a pixel, three bytes of padding after each row.
    Layer layer = makeLayer(3, 2, 5, 3 * 5 + 3);
    script({[this](MainController& controller) {
        // The preset template of an empty document with a 2 by 2 step cell:
        // its frame fills columns 0 and 1, column 2 stays transparent.
        controller.outlets().resourceArrayController->contentWillChange();
        controller.state().resourceContentArray.clear();
        controller.outlets().resourceArrayController->contentDidChange();
        controller.state()._stepSize = {2.0f, 2.0f};
        controller.state()._filterType = kFilterTypeTemplate;
        // The emptied preset has unsaved changes: the apply discards them.
        alerts->answer(0);
        controller.closeFilter();
    }});
    ASSERT_EQ(showDialog(&version, &layer.record, layer.pixels.data(), nullptr), 1);
    std::vector<std::uint8_t> out(layer.pixels.size(), 0xA5);
    EXPECT_EQ(getImage(&version, &layer.record, out.data()), 1);
    constexpr std::uint8_t K = 0xA5;  // left as it was
    const std::vector<std::uint8_t> expected{
        204, 204, 204, 255, K, 204, 204, 204, 255, K, 0, 0, 0, 0, K, K, K, K,
        204, 204, 204, 255, K, 204, 204, 204, 255, K, 0, 0, 0, 0, K, K, K, K,
    };
    EXPECT_EQ(out, expected);
}

// Scripts by command name, as GW_EDITOR_SCRIPT gives them: one that cannot run
// as written stops with a console line and fails the run, and the commands
// after the failure never run (each case ends with an apply that must not
// happen); a panel or sheet is cancelled, never left waiting for a user.
struct ScriptCase {
    const char* name;
    std::vector<std::string> commands;
    const char* consoleLine;  // null: the script runs through
    int result;
};

void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

class ScriptedCommands : public ShowDialogRun, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(ScriptedCommands, FailLoudlyOrRunThrough) {
    const ScriptCase& c = GetParam();
    std::vector<ScriptedWindowDriver::Step> steps;
    for (const std::string& command : c.commands) steps.push_back(ScriptedWindowDriver::trigger(command));
    script(std::move(steps));
    Layer layer = makeLayer(4, 4, 4, 16);
    platform::LogCapture log;
    EXPECT_EQ(showDialog(&version, &layer.record, layer.pixels.data(), nullptr), c.result);
    std::vector<std::string> scriptLines;
    for (const std::string& line : log.lines())
        if (line.starts_with("GlyphwrightBundle: script: ")) scriptLines.push_back(line);
    EXPECT_EQ(scriptLines, c.consoleLine ? std::vector<std::string>{c.consoleLine} : std::vector<std::string>{});
    if (c.consoleLine) {
        EXPECT_EQ(mainController()->filterType(), kFilterTypeNone);
    }
    for (const QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible())
            << window->metaObject()->className() << " " << window->objectName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptedCommands,
    ::testing::Values(
        ScriptCase{"Applied", {"buildResourceAll", "applyResourceAll"}, nullptr, 1},
        ScriptCase{"UnknownCommandStopsTheScriptBeforeItStarts",
                   {"applyResourceAll", "applyPresett"},
                   "GlyphwrightBundle: script: applyPresett: no such command",
                   kShowDialogFailed},
        ScriptCase{"DisabledCommand",
                   {"savePreset", "applyResourceAll"},
                   "GlyphwrightBundle: script: savePreset: the command is disabled",
                   kShowDialogFailed},
        ScriptCase{"CommandAfterTheWindowClosed",
                   {"closeFilter", "applyResourceAll"},
                   "GlyphwrightBundle: script: applyResourceAll: the window has closed before it",
                   kShowDialogFailed},
        ScriptCase{"ModalPanelIsCancelled",
                   {"showOptions", "applyResourceAll"},
                   "GlyphwrightBundle: script: showOptions: it opened a panel, which a script cannot answer; the "
                   "panel was cancelled",
                   kShowDialogFailed},
        ScriptCase{"SheetIsCancelled",
                   {"openIcon", "applyResourceAll"},
                   "GlyphwrightBundle: script: openIcon: it opened a panel, which a script cannot answer; the panel "
                   "was cancelled",
                   kShowDialogFailed},
        ScriptCase{"FolderPanelIsCancelled",
                   {"chooseFolder", "applyResourceAll"},
                   "GlyphwrightBundle: script: chooseFolder: it opened a panel, which a script cannot answer; the "
                   "panel was cancelled",
                   kShowDialogFailed},
        // The unsaved-preset alert's default answer keeps the window open:
        // what the script asked for did not happen.
        ScriptCase{"ApplyHeldBackByAnAlert",
                   {"nudgeMarqueeRight", "applyResourceAll", "applyResourceAll"},
                   "GlyphwrightBundle: script: applyResourceAll: the alert \"The preset has unsaved changes.\" kept "
                   "the window open",
                   kShowDialogFailed},
        ScriptCase{"CloseHeldBackByAnAlert",
                   {"addResourceGroup", "closeFilter", "applyResourceAll"},
                   "GlyphwrightBundle: script: closeFilter: the alert \"The preset has unsaved changes.\" kept the "
                   "window open",
                   kShowDialogFailed},
        // The script's own close at its end is held back too; the run still
        // ends closed, as nothing was asked of it.
        ScriptCase{"EndingWithUnsavedChanges", {"nudgeMarqueeRight"}, nullptr, 0},
        ScriptCase{"AboutSheetIsCancelled",
                   {"showAbout", "applyResourceAll"},
                   "GlyphwrightBundle: script: showAbout: it opened a panel, which a script cannot answer; the "
                   "panel was cancelled",
                   kShowDialogFailed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShowDialogRun, AMissingInterfaceFileFailsTheRun) {
    // The window, once loaded, stays for the process (ctest runs each test in its own).
    if (mainController() != nullptr && mainController()->outlets().window != nullptr)
        GTEST_SKIP() << "an earlier test of this process loaded the window";
    testing::TemporaryFolder empty("gw-no-resources");
    script({}, empty.path());
    Layer layer = makeLayer(2, 2, 4, 8);
    platform::LogCapture log;
    EXPECT_EQ(showDialog(&version, &layer.record, layer.pixels.data(), nullptr), kShowDialogFailed);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "MainController: loadWindow: Failed to load Glyphwright.ui",
                               "GlyphwrightBundle: ShowDialog: the editor window could not be loaded",
                           }));
    EXPECT_EQ(mainController()->outlets().window, nullptr);
}

// A layer the editor cannot read fails the run before the window shows.
TEST_F(ShowDialogRun, AnUnusableLayoutFailsTheRun) {
    script({[](MainController&) { ADD_FAILURE() << "the window was shown"; }});
    Layer layer = makeLayer(3, 2, 4, 12);
    layer.record.columnBytes = 3;
    platform::LogCapture log;
    EXPECT_EQ(showDialog(&version, &layer.record, layer.pixels.data(), nullptr), kShowDialogFailed);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"GlyphwrightBundle: ShowDialog: the layer's layout cannot be used "
                                                    "(3 by 2 pixels, 3 bytes a pixel, 12 bytes a row)"});
}

TEST_F(ShowDialogRun, WithoutADisplayItSaysSoAndQtNeverStarts) {
    if (applicationLoaded()) GTEST_SKIP() << "an earlier test of this process started Qt";
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    script({});
    Layer layer = makeLayer(2, 2, 4, 8);
    platform::LogCapture log;
    EXPECT_EQ(showDialog(&version, &layer.record, layer.pixels.data(), nullptr), kShowDialogFailed);
    EXPECT_FALSE(applicationLoaded());
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines().front().find("GlyphwrightBundle: ShowDialog: no display"), std::string::npos);
    EXPECT_EQ(getImage(&version, &layer.record, layer.pixels.data()), 0);
}

TEST(EditorBundleModule, ExportsTheFourEntryPoints) {
    const std::string module = std::string(GW_EDITOR_BUNDLE_DIR) + "/Contents/Linux/GlyphwrightBundle.so";
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    for (const char* name : {"ShowDialog", "GetImage", "CopyImage", "RunScript"})
        EXPECT_NE(dlsym(handle, name), nullptr) << name;
    // Nothing of the editor's own code is exported besides them.
    EXPECT_EQ(dlsym(handle, "_ZN2gw6editor17applicationLoadedEv"), nullptr);
    auto runScript = reinterpret_cast<RunScriptProc>(dlsym(handle, "RunScript"));
    ASSERT_NE(runScript, nullptr);
    EXPECT_EQ(runScript(), 0);
    // The bundle's code stays loaded, as the plug-in leaves it.
}

}  // namespace
}  // namespace gw::editor
