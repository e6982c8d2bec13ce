// The editor as a user works with it, in a real X server: gwhost runs the real
// plug-in on the sample artwork, and xdotool types what the user types: Ctrl+B
// (build all), Ctrl+S (save), Return (the proposed folder), Ctrl+Return (apply
// all). Independent programs then open every file written, and the layer
// written back holds each icon's pixels where the icon lies.
//
// Skipped only where Xvfb or xdotool is missing. A screenshot of the window
// after the save stays in the build folder (GW_SCREENSHOT).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "XSession.hpp"
#include "external_tools.hpp"
#include "glyphwright/platform/property_list.hpp"
#include "glyphwright/testing/temporary_folder.hpp"

namespace gw::editor::testing {
namespace {

namespace fs = std::filesystem;
using gw::interop::DecodedImage;
using gw::interop::DecodeWithPIL;
using gw::interop::FindProgram;

// Where make_artwork.py puts the icons: side by side, top-aligned at y = 16,
// 16 pixels apart from x = 16 on. The first shipped preset has one group per icon.
struct Icon {
    std::int32_t size;
    std::int32_t x;
};
constexpr std::array<Icon, 6> kArtworkIcons{{{512, 16}, {256, 544}, {128, 816}, {48, 960}, {32, 1024}, {16, 1072}}};
constexpr std::int32_t kArtworkTop = 16;
constexpr std::int32_t kArtworkWidth = 1104;
constexpr std::int32_t kArtworkHeight = 544;

// The settings of a user who has saved before (so no welcome), with every
// format ticked and a default folder of the test's own.
std::string settingsFile(const fs::path& defaultFolder, std::int64_t fileCount) {
    std::string entries;
    for (const char* format : {"Mac", "Icns", "Ico", "Bmp", "Gif", "Png", "Tiff"})
        entries += std::string("\t<key>SaveFormat") + format + "</key>\n\t<true/>\n";
    entries += "\t<key>FilesUseDefaultFolder</key>\n\t<true/>\n";
    entries += "\t<key>FilesDefaultFolder</key>\n\t<string>" + defaultFolder.string() + "</string>\n";
    entries += "\t<key>SaveFileCount</key>\n\t<integer>" + std::to_string(fileCount) + "</integer>\n";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n" +
           entries + "</dict>\n</plist>\n";
}

// A straight pixel drawn into the editor's premultiplied images and written
// back straight: colour c becomes trunc(c / 255 * a), then trunc(that * (255 / a)),
// in single precision.
std::array<std::uint8_t, 4> throughPremultiplied(const std::uint8_t* pixel) {
    const float alpha = pixel[3];
    if (pixel[3] == 0) return {0, 0, 0, 0};
    std::array<std::uint8_t, 4> result{0, 0, 0, pixel[3]};
    for (int c = 0; c < 3; ++c) {
        const float premultiplied = std::trunc(static_cast<float>(pixel[c]) / 255.0f * alpha);
        result[c] = static_cast<std::uint8_t>(premultiplied * (255.0f / alpha));
    }
    return result;
}

class EditorInXServer : public ::testing::Test {
protected:
    void SetUp() override {
        xvfb = FindProgram("Xvfb");
        xdotool = FindProgram("xdotool");
        if (!xvfb || !xdotool) GTEST_SKIP() << "needs Xvfb and xdotool (packages xvfb and xdotool)";
        ASSERT_FALSE(folder.path().empty());
        fs::create_directories(defaultFolder);
        fs::create_directories(folder / "config");
        folder.write("config/gwhost.plist", settingsFile(defaultFolder, kEarlierFiles));
        fs::create_directories(folder / "data");
    }

    // Saves the window (or "root") as the kept screenshot.
    bool screenshot(const std::string& window) {
        const auto importTool = FindProgram("import");
        if (!importTool) return false;
        const TimedRun shot = RunWithin(
            {{importTool->string(), "-window", window, GW_SCREENSHOT}, {"DISPLAY=" + display->display()}}, 30s);
        return shot.finished && shot.exitStatus == 0;
    }

    // A failed run keeps the screen as it was, to show what stood in the way.
    void TearDown() override {
        if (HasFailure() && display && !display->display().empty()) screenshot("root");
    }

    // gwhost on the sample artwork in a display of the test's own, until
    // its editor window is up and has the keys (editor).
    void startEditor() {
        display.emplace(*xvfb, folder.path());
        ASSERT_FALSE(display->display().empty()) << display->failure();
        host.emplace(
            Command{{GW_GWHOST, "--plugin", GW_PLUGIN_BUNDLE, "--output", result.string(), GW_SAMPLE_ARTWORK},
                    {"DISPLAY=" + display->display(), "QT_QPA_PLATFORM=xcb",
                     "XDG_CONFIG_HOME=" + (folder / "config").string(), "XDG_DATA_HOME=" + (folder / "data").string(),
                     // Qt lives until the host exits; the leak checker's
                     // end-of-process scan trips over its threads.
                     "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"}},
            folder / "gwhost");
        ASSERT_TRUE(host->started());
        ASSERT_TRUE(WaitUntil(
            [&] {
                const auto found = windows("^Glyphwright$");
                if (!found.empty()) editor = found.front();
                return !editor.empty() || !host->running();
            },
            45s))
            << "no editor window within 45 s; " << hostSays();
        ASSERT_FALSE(editor.empty()) << hostSays();
        // Without a window manager nothing gives the new window the keyboard.
        xdo({"windowfocus", "--sync", editor});
    }
    std::string hostSays() const { return "gwhost said:\n" + host->errors(); }

    // Ctrl+S, then Return in the save panel: the files go into the proposed
    // folder, and the panel is gone once the writers are done.
    void saveWithReturn() {
        key("ctrl+s");
        std::string panel;
        ASSERT_TRUE(WaitUntil(
            [&] {
                for (const auto& id : windows("."))
                    if (id != editor && xdo({"getwindowname", id}).find("Glyphwright") == std::string::npos) panel = id;
                return !panel.empty() || !host->running();
            },
            30s))
            << "no save panel within 30 s; " << hostSays();
        ASSERT_FALSE(panel.empty()) << hostSays();
        // The panel takes the keyboard once it is up (its name field holds the
        // proposed folder's name); without a window manager that may take a while.
        if (!WaitUntil([&] { return xdo({"getwindowfocus"}) == panel + "\n"; }, 10s))
            xdo({"windowfocus", "--sync", panel});
        key("Return");
        ASSERT_TRUE(WaitUntil(
            [&] {
                return xdo({"getwindowname", panel}).empty();
            },
            90s))
            << "the save did not end within 90 s; " << hostSays();
    }

    // xdotool on the test's display; its output, or empty after a failure noted in the test.
    std::string xdo(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), xdotool->string());
        const TimedRun run = RunWithin({arguments, {"DISPLAY=" + display->display()}}, 20s);
        if (!run.finished || run.exitStatus != 0) return {};
        return run.output;
    }
    // Keys typed into the window that has the keyboard, as the user types them.
    void key(const std::string& keys) {
        const TimedRun run = RunWithin({{xdotool->string(), "key", keys}, {"DISPLAY=" + display->display()}}, 20s);
        ASSERT_TRUE(run.finished && run.exitStatus == 0) << "xdotool key " << keys << ": " << run.errors;
    }

    // The ids of the visible windows whose name matches.
    std::vector<std::string> windows(const std::string& name) {
        std::vector<std::string> ids;
        std::stringstream lines(xdo({"search", "--onlyvisible", "--name", name}));
        for (std::string line; std::getline(lines, line);)
            if (!line.empty()) ids.push_back(line);
        return ids;
    }

    // The files of a save: AppleDouble sidecars "._NAME" are the resource
    // forks and Finder information of the file NAME beside them, not files of their own.
    static std::vector<fs::path> savedFiles(const fs::path& output) {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(output))
            if (entry.is_regular_file() && !entry.path().filename().string().starts_with("._"))
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        return files;
    }

    static constexpr std::int64_t kEarlierFiles = 7;
    gw::testing::TemporaryFolder folder{"gw-editor-xvfb"};
    fs::path defaultFolder = folder / "Saved Icons";
    fs::path result = folder / "result.png";
    std::optional<fs::path> xvfb;
    std::optional<fs::path> xdotool;
    std::optional<VirtualDisplay> display;
    std::optional<BackgroundProcess> host;  // stopped before the display goes
    std::string editor;                     // the editor window's id
};

// Escape closes only what is open on top: the Capture pop-up, the save sheet,
// the unsaved-preset alert (keeping the changes); picking another preset
// keeps stepping mode. Keys and clicks alone; the settings stored at the
// close tell the mode.
TEST_F(EditorInXServer, EscapeClosesOnlyWhatIsOnTopAndPresetsKeepSteppingMode) {
    // An earlier apply's result, which the user's close without applying keeps.
    const std::string earlier = "\x89PNG earlier";
    folder.write(result.filename().string(), earlier);
    ASSERT_NO_FATAL_FAILURE(startEditor());

    // What is open over the editor: pop-up lists, alerts and panels are
    // windows of their own (of the editor's class; only the panels have names).
    const auto onTop = [&] {
        std::vector<std::string> ids;
        std::stringstream lines(xdo({"search", "--onlyvisible", "--class", "^Glyphwright$"}));
        for (std::string line; std::getline(lines, line);)
            if (!line.empty() && line != editor) ids.push_back(line);
        return ids;
    };
    // Waits until that many are open; false when gwhost ended meanwhile.
    const auto openOnTop = [&](std::size_t count) {
        WaitUntil([&] { return onTop().size() == count || !host->running(); }, 30s);
        return onTop().size() == count && host->running();
    };
    // Keys go to what is on top; without a window manager an alert may need to be given them.
    const auto focusOnTop = [&] {
        const auto ids = onTop();
        const std::string target = ids.empty() ? editor : ids.front();
        if (!WaitUntil([&] { return xdo({"getwindowfocus"}) == target + "\n"; }, 5s))
            xdo({"windowfocus", "--sync", target});
    };
    // The Capture pop-up, right of its label in the row above the layer.
    const auto clickCapturePopUp = [&] { xdo({"mousemove", "--window", editor, "432", "35", "click", "1"}); };

    key("ctrl+b");
    clickCapturePopUp();
    ASSERT_TRUE(openOnTop(1)) << "the Capture pop-up did not open; " << hostSays();
    key("Escape");
    ASSERT_TRUE(openOnTop(0)) << "Escape did not close the pop-up alone; " << hostSays();

    // The built images are all there: Ctrl+S opens the save sheet (an empty
    // document gets an alert instead), and Escape closes the sheet alone.
    focusOnTop();
    key("ctrl+s");
    ASSERT_TRUE(openOnTop(1)) << "no save sheet; " << hostSays();
    EXPECT_EQ(xdo({"getwindowname", onTop().front()}), "Save As\n") << "an alert instead of the save sheet";
    focusOnTop();
    key("Escape");
    ASSERT_TRUE(openOnTop(0)) << "Escape did not close the save sheet alone; " << hostSays();

    // A nudge modifies the preset; Escape in the window asks first, and
    // Escape in that alert keeps editing with the changes.
    focusOnTop();
    key("alt+Right");
    key("Escape");
    ASSERT_TRUE(openOnTop(1)) << "no unsaved-preset alert; " << hostSays();
    focusOnTop();
    key("Escape");
    ASSERT_TRUE(openOnTop(0)) << hostSays();
    focusOnTop();
    key("Escape");
    ASSERT_TRUE(openOnTop(1)) << "the preset lost its changes; " << hostSays();
    focusOnTop();
    key("Escape");
    ASSERT_TRUE(openOnTop(0)) << hostSays();

    // Stepping mode, then the second preset: the alert's other button discards the nudge.
    clickCapturePopUp();
    ASSERT_TRUE(openOnTop(1)) << hostSays();
    key("Down");
    key("Return");
    ASSERT_TRUE(openOnTop(0)) << hostSays();
    focusOnTop();
    key("ctrl+2");
    ASSERT_TRUE(openOnTop(1)) << "no unsaved-preset alert; " << hostSays();
    focusOnTop();
    key("Tab");
    key("space");
    ASSERT_TRUE(openOnTop(0)) << hostSays();

    // Nothing open and nothing modified: Escape closes the window, which stores the settings.
    focusOnTop();
    key("Escape");
    const std::optional<int> hostStatus = host->waitForExit(45s);
    ASSERT_TRUE(hostStatus.has_value()) << "gwhost still runs 45 s after Escape; " << hostSays();
    // The user's close is the one way a run ends well without an apply.
    EXPECT_EQ(*hostStatus, 0) << hostSays();
    EXPECT_EQ(host->output(), "gwhost: the filter was cancelled; '" + result.string() + "' is not written\n");
    std::ifstream kept(result, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), earlier);
    const auto settings = gw::platform::readPropertyListFile(folder / "config" / "gwhost.plist");
    ASSERT_TRUE(settings.has_value());
    ASSERT_TRUE(settings->count("InterfaceCaptureMode"));
    EXPECT_EQ(settings->at("InterfaceCaptureMode").toInt64(), 1);
    ASSERT_TRUE(settings->count("InterfacePresetPath"));
    EXPECT_EQ(settings->at("InterfacePresetPath").toString().find("All Sizes"), std::string::npos)
        << "the second preset was not loaded";
}

TEST_F(EditorInXServer, BuildSaveAndApplyWithTheKeyboardAlone) {
    const auto python = gw::interop::PythonWithPIL();
    const auto icotool = FindProgram("icotool");
    const auto icns2png = FindProgram("icns2png");
    const auto importTool = FindProgram("import");
    ASSERT_TRUE(python && icotool && icns2png && importTool)
        << "needs Python's imaging library, icoutils, icnsutils and ImageMagick (scripts/install-deps.sh)";

    ASSERT_NO_FATAL_FAILURE(startEditor());

    key("ctrl+b");
    ASSERT_NO_FATAL_FAILURE(saveWithReturn());

    // The save's folder: the only entry of the default folder.
    fs::path output;
    for (const auto& entry : fs::directory_iterator(defaultFolder))
        if (entry.is_directory()) output = entry.path();
    ASSERT_FALSE(output.empty()) << hostSays();
    EXPECT_TRUE(screenshot(editor));

    // The closed panel hands the keyboard to no one; a window manager would
    // give it back to the editor.
    xdo({"windowfocus", "--sync", editor});
    key("ctrl+Return");
    const std::optional<int> hostStatus = host->waitForExit(45s);
    ASSERT_TRUE(hostStatus.has_value()) << "gwhost still runs 45 s after Ctrl+Return; " << hostSays();
    ASSERT_EQ(*hostStatus, 0) << hostSays();

    // The folder holds what the summary announced: the save adds its count to SaveFileCount.
    const auto settings = gw::platform::readPropertyListFile(folder / "config" / "gwhost.plist");
    ASSERT_TRUE(settings.has_value());
    const auto count = settings->find("SaveFileCount");
    ASSERT_NE(count, settings->end());
    const std::int64_t announced = count->second.toInt64() - kEarlierFiles;
    const std::vector<fs::path> files = savedFiles(output);
    EXPECT_GT(announced, 0);
    EXPECT_EQ(static_cast<std::int64_t>(files.size()), announced) << "in " << output;

    // Every format is there, and other programs open each file.
    std::set<std::string> extensions;
    for (const fs::path& file : files) {
        const std::string extension = file.extension().string();
        extensions.insert(extension);
        SCOPED_TRACE(file.filename().string());
        if (extension == ".ico") {
            const TimedRun listing = RunWithin({{icotool->string(), "--list", file.string()}, {}}, 30s);
            EXPECT_EQ(listing.exitStatus, 0) << listing.errors;
            for (const char* width : {"--width=16 ", "--width=256 "})
                EXPECT_NE(listing.output.find(width), std::string::npos) << listing.output;
        } else if (extension == ".icns") {
            const TimedRun listing = RunWithin({{icns2png->string(), "--list", file.string()}, {}}, 30s);
            EXPECT_EQ(listing.exitStatus, 0) << listing.errors;
            for (const char* size : {" 16x16 ", " 512x512 "})
                EXPECT_NE(listing.output.find(size), std::string::npos) << listing.output;
        } else if (extension.empty()) {
            // The Mac resource file: its fork lives in the sidecar beside it.
            EXPECT_GT(fs::file_size(file.parent_path() / ("._" + file.filename().string())), 0u);
        }
        if (!extension.empty() && extension != ".icns") {
            const DecodedImage decoded = DecodeWithPIL(*python, file);
            EXPECT_TRUE(decoded.failure.empty()) << decoded.failure;
            EXPECT_GT(decoded.width, 0);
        }
    }
    EXPECT_EQ(extensions, (std::set<std::string>{"", ".bmp", ".gif", ".icns", ".ico", ".png", ".tif"}));

    // The layer written back holds each icon's 32-bit pixels, as the PNG
    // file of its size has them, where the icon lies; transparent elsewhere.
    // On their way the pixels are premultiplied for drawing and written back
    // straight, both steps truncating.
    const DecodedImage layer = DecodeWithPIL(*python, result);
    ASSERT_TRUE(layer.failure.empty()) << layer.failure;
    ASSERT_EQ(layer.width, kArtworkWidth);
    ASSERT_EQ(layer.height, kArtworkHeight);
    std::vector<bool> covered(static_cast<std::size_t>(kArtworkWidth) * kArtworkHeight, false);
    for (const Icon& icon : kArtworkIcons) {
        SCOPED_TRACE(std::to_string(icon.size));
        const auto png = std::find_if(files.begin(), files.end(), [&](const fs::path& file) {
            return file.extension() == ".png" &&
                   file.stem().string().ends_with("_" + std::to_string(icon.size) + "x" + std::to_string(icon.size));
        });
        ASSERT_NE(png, files.end());
        const DecodedImage slot = DecodeWithPIL(*python, *png);
        ASSERT_EQ(slot.width, icon.size);
        std::int32_t differing = 0;
        for (std::int32_t y = 0; y < icon.size; ++y)
            for (std::int32_t x = 0; x < icon.size; ++x) {
                const std::size_t at = static_cast<std::size_t>(kArtworkTop + y) * kArtworkWidth + icon.x + x;
                covered[at] = true;
                const auto* written = &layer.rgba[at * 4];
                const auto expected =
                    throughPremultiplied(&slot.rgba[(static_cast<std::size_t>(y) * icon.size + x) * 4]);
                if (!std::equal(written, written + 4, expected.begin())) ++differing;
            }
        EXPECT_EQ(differing, 0) << "pixels of the " << icon.size << " icon differ from its PNG file";
    }
    std::int32_t strayPixels = 0;
    for (std::size_t at = 0; at < covered.size(); ++at)
        if (!covered[at] && layer.rgba[at * 4 + 3] != 0) ++strayPixels;
    EXPECT_EQ(strayPixels, 0) << "pixels outside the icons are not transparent";
}

// A size of the user's own, made with the keyboard in the inspector: Alt+Z
// goes to the selected group's size, Shift+Tab back to Add, the space bar
// adds a 32 by 32 group, Tab walks the inspector. The ICO file then holds the
// new size at 32 and, from the slot turned on, at 8 bits.
TEST_F(EditorInXServer, AnAddedGroupGetsItsSizeAndDepthFromTheKeyboardAndIsSaved) {
    const auto icotool = FindProgram("icotool");
    ASSERT_TRUE(icotool) << "needs icoutils (scripts/install-deps.sh)";
    // The changed preset is closed without the question about keeping it.
    std::string settings = settingsFile(defaultFolder, kEarlierFiles);
    settings.insert(settings.rfind("</dict>"), "\t<key>BehaviorShowPresetWarnings</key>\n\t<false/>\n");
    folder.write("config/gwhost.plist", settings);

    ASSERT_NO_FATAL_FAILURE(startEditor());

    const auto keys = [this](std::initializer_list<const char*> sequence) {
        for (const char* each : sequence) key(each);
    };
    key("alt+z");
    keys({"shift+Tab", "shift+Tab", "shift+Tab", "space"});            // Remove, the inspector button, Add
    keys({"Tab", "Tab", "Tab", "9", "6", "Tab", "9", "6", "Return"});  // width, then height
    keys({"Tab", "Tab", "Tab", "Tab", "Tab", "space"});                // standard size, state, name, 32-bit, 8-bit
    key("ctrl+b");
    ASSERT_NO_FATAL_FAILURE(saveWithReturn());

    std::vector<fs::path> icons;
    for (const auto& entry : fs::recursive_directory_iterator(defaultFolder))
        if (entry.path().extension() == ".ico") icons.push_back(entry.path());
    ASSERT_EQ(icons.size(), 1u) << hostSays();
    const TimedRun listing = RunWithin({{icotool->string(), "--list", icons.front().string()}, {}}, 30s);
    ASSERT_EQ(listing.exitStatus, 0) << listing.errors;
    for (const char* entry : {"--width=96 --height=96 --bit-depth=32 ", "--width=96 --height=96 --bit-depth=8 "})
        EXPECT_NE(listing.output.find(entry), std::string::npos) << entry << " not in\n" << listing.output;
    // Only the slot turned on: no 4- or 1-bit image of the new size.
    EXPECT_EQ(listing.output.find("--width=96 --height=96 --bit-depth=4 "), std::string::npos) << listing.output;

    xdo({"windowfocus", "--sync", editor});
    key("ctrl+Return");
    const std::optional<int> hostStatus = host->waitForExit(45s);
    ASSERT_TRUE(hostStatus.has_value()) << hostSays();
    EXPECT_EQ(*hostStatus, 0) << hostSays();
}

// Escape in the inspector's width field, with a width typed and not
// applied, throws the typing away: the window stays open with its built
// slots, and the field shows the group's width again, so that Return there
// changes nothing and the next Escape closes without a question.
TEST_F(EditorInXServer, EscapeInAFieldThrowsAwayTheTypingAndKeepsTheWindow) {
    ASSERT_NO_FATAL_FAILURE(startEditor());
    key("ctrl+b");
    key("alt+z");  // the width field, its text selected
    key("6");
    key("4");
    key("Escape");
    EXPECT_FALSE(WaitUntil([&] { return !host->running(); }, 3s)) << "Escape closed the window; " << hostSays();
    ASSERT_TRUE(host->running());
    ASSERT_FALSE(windows("^Glyphwright$").empty());

    // Typed 64 would change the width, modify the preset and empty the group.
    key("Return");
    // The built slots are there: Ctrl+S opens the save sheet, not the alert about nothing built.
    key("ctrl+s");
    std::string sheet;
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (const auto& id : windows("."))
                if (id != editor && xdo({"getwindowname", id}) == "Save As\n") sheet = id;
            return !sheet.empty() || !host->running();
        },
        30s))
        << "no save sheet; " << hostSays();
    if (!WaitUntil([&] { return xdo({"getwindowfocus"}) == sheet + "\n"; }, 10s)) xdo({"windowfocus", "--sync", sheet});
    key("Escape");
    ASSERT_TRUE(WaitUntil([&] { return xdo({"getwindowname", sheet}).empty(); }, 30s)) << hostSays();
    xdo({"windowfocus", "--sync", editor});

    // Nothing typed and nothing changed: Escape closes, without the question about the preset.
    key("Escape");
    const std::optional<int> hostStatus = host->waitForExit(45s);
    ASSERT_TRUE(hostStatus.has_value()) << "gwhost still runs 45 s after Escape (a question?); " << hostSays();
}

// A width past the largest size, typed and applied with Return, becomes the
// largest size (4096), never a number the user did not type: the preset
// saved afterwards (Actions > Save Preset As…, by keys) holds that width.
TEST_F(EditorInXServer, AWidthPastTheLargestSizeBecomesTheLargestSize) {
    ASSERT_NO_FATAL_FAILURE(startEditor());
    key("alt+z");  // the width of the selected group, the largest (512 by 512)
    for (const char* digit : {"4", "0", "9", "7"}) key(digit);
    key("Return");

    // Actions, right of the preset pop-up; its second command.
    const auto openCount = [&] {
        std::stringstream lines(xdo({"search", "--onlyvisible", "--class", "^Glyphwright$"}));
        std::size_t count = 0;
        for (std::string line; std::getline(lines, line);) count += line.empty() ? 0 : 1;
        return count;
    };
    xdo({"mousemove", "--window", editor, "299", "35", "click", "1"});
    ASSERT_TRUE(WaitUntil([&] { return openCount() > 1 || !host->running(); }, 30s) && host->running())
        << "the Actions menu did not open; " << hostSays();
    key("Down");
    key("Return");
    std::vector<std::string> panel;
    ASSERT_TRUE(WaitUntil([&] { return !(panel = windows("^Save Preset$")).empty() || !host->running(); }, 30s))
        << "no preset panel; " << hostSays();
    ASSERT_FALSE(panel.empty()) << hostSays();
    if (!WaitUntil([&] { return xdo({"getwindowfocus"}) == panel.front() + "\n"; }, 10s))
        xdo({"windowfocus", "--sync", panel.front()});
    for (const char* letter : {"W", "i", "d", "e"}) key(letter);
    key("Return");

    const fs::path preset = folder / "data" / "Glyphwright" / "Wide.gwp";
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(preset); }, 30s)) << "no preset saved; " << hostSays();
    std::ifstream file(preset);
    std::string first;  // the first group: the one whose width was typed
    for (std::string line; std::getline(file, line);)
        if (line.starts_with("0: ")) first = line;
    EXPECT_NE(first.find(" size:4096x512 "), std::string::npos) << first;

    // Saved, the preset has no changes: Escape closes at once.
    xdo({"windowfocus", "--sync", editor});
    key("Escape");
    EXPECT_TRUE(host->waitForExit(45s).has_value()) << hostSays();
}

}  // namespace
}  // namespace gw::editor::testing
