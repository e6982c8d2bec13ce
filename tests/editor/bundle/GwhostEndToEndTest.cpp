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

    void SetUp() override { ASSERT_TRUE(WriteWithIndependentCodec("png", input, kWidth, kHeight)); }

    ProcessResult run(std::vector<std::string> environment) {
        environment.push_back("XDG_CONFIG_HOME=" + (folder / "config").string());
        // The editor keeps Qt running until the host exits, as it must; the
        // leak checker's end-of-process scan trips over Qt's threads then.
        environment.push_back("ASAN_OPTIONS=detect_leaks=0:abort_on_error=1");
        return RunProcess({GW_GWHOST, "--plugin", GW_PLUGIN_BUNDLE, "--output", output.string(), input.string()},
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

TEST_F(GwhostEditor, WithoutADisplayTheHostLivesOnAndSaysWhy) {
    const ProcessResult result = run({"QT_QPA_PLATFORM=", "DISPLAY=", "WAYLAND_DISPLAY="});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("GlyphwrightBundle: ShowDialog: no display for the editor window (DISPLAY is not set)"),
              std::string::npos)
        << result.err;
    // Nothing was applied, so nothing is written.
    EXPECT_FALSE(std::filesystem::exists(output));
}

}  // namespace
}  // namespace gw::host::testing
