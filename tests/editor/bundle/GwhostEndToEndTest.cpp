// The editor through gwhost and the real plug-in, with a scripted window:
// the host loads the bundle from Glyphwright.plugin, the script runs the
// window's commands, and the layer is written back or left as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "glyphwright/testing/process.hpp"
#include "glyphwright/testing/temporary_folder.hpp"
#include "image_fixtures.hpp"

namespace gw::host::testing {
namespace {

class GwhostEditor : public ::testing::Test {
protected:
    TemporaryFolder folder{"gw-editor-e2e"};
    std::filesystem::path input = folder / "layer.png";
    std::filesystem::path output = folder / "result.png";
    std::filesystem::path plugin = GW_PLUGIN_BUNDLE;

    void SetUp() override { ASSERT_TRUE(WriteWithIndependentCodec("png", input, kWidth, kHeight)); }

    ProcessResult run(std::vector<std::string> environment) {
        environment.push_back("XDG_CONFIG_HOME=" + (folder / "config").string());
        // The editor keeps Qt running until the host exits, as it must; the
        // leak checker's end-of-process scan trips over Qt's threads then.
        environment.push_back("ASAN_OPTIONS=detect_leaks=0:abort_on_error=1");
        return RunProcess({GW_GWHOST, "--plugin", plugin.string(), "--output", output.string(), input.string()},
                          environment);
    }

    static constexpr std::int32_t kWidth = 6;
    static constexpr std::int32_t kHeight = 5;
};

TEST_F(GwhostEditor, ClosingWithoutApplyingLeavesTheOutputFileAsItWas) {
    // The result of an earlier apply, which a close without applying keeps.
    const std::vector<std::uint8_t> earlier = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 7};
    folder.write(output.filename().string(), earlier);
    const ProcessResult result = run({"QT_QPA_PLATFORM=offscreen", "GW_EDITOR_SCRIPT=closeFilter"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(ReadFileBytes(output), earlier);
    EXPECT_EQ(result.out, "gwhost: the filter was cancelled; '" + output.string() + "' is not written\n");
    // The first run greets the user; the script answers the alert.
    EXPECT_NE(result.err.find("GlyphwrightBundle: alert: Welcome to Glyphwright"), std::string::npos) << result.err;
    // The settings were saved when the window closed.
    EXPECT_TRUE(std::filesystem::exists(folder / "config" / "gwhost.plist"));
}

TEST_F(GwhostEditor, ApplyingAllWithNothingBuiltWritesATransparentLayer) {
    const ProcessResult result = run({"QT_QPA_PLATFORM=offscreen", "GW_EDITOR_SCRIPT=applyResourceAll"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const RgbaImage written = ReadWithIndependentCodec(output);
    ASSERT_EQ(written.width, kWidth) << result.err;
    ASSERT_EQ(written.height, kHeight);
    // Every byte of every pixel: no colour left behind under alpha 0.
    EXPECT_EQ(written.pixels, std::vector<uint8_t>(std::size_t(kWidth) * kHeight * 4, 0)) << result.err;
}

// A script that cannot run as written fails gwhost through the plug-in's
// result, and the layer is not written: a misspelt command, and a command
// that would wait for a user.
TEST_F(GwhostEditor, AFailingScriptFailsTheHostAndWritesNothing) {
    for (const auto& [script, line] : std::vector<std::pair<std::string, std::string>>{
             {"applyPresett", "GlyphwrightBundle: script: applyPresett: no such command"},
             {"showOptions,applyResourceAll", "GlyphwrightBundle: script: showOptions: it opened a panel"}}) {
        std::filesystem::remove(output);
        const ProcessResult result = run({"QT_QPA_PLATFORM=offscreen", "GW_EDITOR_SCRIPT=" + script});
        EXPECT_EQ(result.exitCode, 3) << script << "\n" << result.err;
        EXPECT_NE(result.err.find(line), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("start failed with result -30100"), std::string::npos) << result.err;
        EXPECT_FALSE(std::filesystem::exists(output)) << script;
    }
}

// Every way a run ends without the user's apply or close is a failure of the
// host, never a cancel: the editor's console line says why, gwhost says the
// output is not written, and an earlier output file stays as it was.
struct FailedRun {
    const char* name;
    std::vector<std::string> environment;
    bool withoutInterfaceFile;  // a copy of the plug-in bundle whose editor lacks Glyphwright.ui
    const char* reason;         // the editor's line
};

void PrintTo(const FailedRun& c, std::ostream* os) { *os << c.name; }

class GwhostFailedRun : public GwhostEditor, public ::testing::WithParamInterface<FailedRun> {};

TEST_P(GwhostFailedRun, FailsTheHostAndKeepsTheOutputFile) {
    const FailedRun& c = GetParam();
    const std::vector<std::uint8_t> earlier = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 9};
    folder.write(output.filename().string(), earlier);
    if (c.withoutInterfaceFile) {
        std::filesystem::copy(GW_PLUGIN_BUNDLE, folder / "Glyphwright.plugin",
                              std::filesystem::copy_options::recursive);
        ASSERT_TRUE(std::filesystem::remove(folder / "Glyphwright.plugin/Contents/Resources/GlyphwrightBundle.bundle/"
                                                     "Contents/Resources/Glyphwright.ui"));
        plugin = folder / "Glyphwright.plugin";
    }
    const ProcessResult result = run(c.environment);
    EXPECT_EQ(result.exitCode, 3) << result.err;
    EXPECT_NE(result.err.find(std::string(c.reason) + "\n"), std::string::npos) << result.err;
    EXPECT_TRUE(result.err.ends_with("gwhost: the plug-in's start failed with result -30100; '" + output.string() +
                                     "' is not written\n"))
        << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(ReadFileBytes(output), earlier);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, GwhostFailedRun,
    ::testing::Values(
        FailedRun{"NoDisplay",
                  {"QT_QPA_PLATFORM=", "DISPLAY=", "WAYLAND_DISPLAY="},
                  false,
                  "GlyphwrightBundle: ShowDialog: no display for the editor window (DISPLAY is not set); set DISPLAY "
                  "or WAYLAND_DISPLAY, or QT_QPA_PLATFORM=offscreen"},
        FailedRun{
            "NoDisplayForAScript",
            {"QT_QPA_PLATFORM=", "DISPLAY=", "WAYLAND_DISPLAY=", "GW_EDITOR_SCRIPT=buildResourceAll,applyResourceAll"},
            false,
            "GlyphwrightBundle: ShowDialog: no display for the editor window (DISPLAY is not set); set DISPLAY "
            "or WAYLAND_DISPLAY, or QT_QPA_PLATFORM=offscreen"},
        FailedRun{"BundleWithoutInterfaceFile",
                  {"QT_QPA_PLATFORM=offscreen", "GW_EDITOR_SCRIPT=applyResourceAll"},
                  true,
                  "GlyphwrightBundle: ShowDialog: the editor window could not be loaded"},
        // The unsaved-preset alert's default answer, Continue Editing, keeps the window open.
        FailedRun{"ApplyAfterAnEdit",
                  {"QT_QPA_PLATFORM=offscreen", "GW_EDITOR_SCRIPT=nudgeMarqueeRight,applyResourceAll"},
                  false,
                  "GlyphwrightBundle: script: applyResourceAll: the alert \"The preset has unsaved changes.\" kept "
                  "the window open"},
        FailedRun{"CloseAfterAnEdit",
                  {"QT_QPA_PLATFORM=offscreen", "GW_EDITOR_SCRIPT=addResourceGroup,closeFilter"},
                  false,
                  "GlyphwrightBundle: script: closeFilter: the alert \"The preset has unsaved changes.\" kept the "
                  "window open"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gw::host::testing
