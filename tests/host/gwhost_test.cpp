// gwhost end to end: the real plug-in in fixture bundles, run on image files
// written and checked by an independent codec.
#include <gtest/gtest.h>

#include <fstream>

#include "image_fixtures.hpp"
#include "glyphwright/testing/file_size_limit.hpp"
#include "glyphwright/testing/process.hpp"

namespace gw::host::testing {
namespace {

// Builds the path of the plug-in inside a named fixture bundle folder, such as "complete" or
// "no-get-image", under the directory the build passes in as GW_FIXTURE_BUNDLES_DIR.
std::string bundle(const char* name) {
    return std::string(GW_FIXTURE_BUNDLES_DIR) + "/" + name + "/Glyphwright.plugin";
}

// Takes the image by value and returns the changed copy: R, G and B become 255 minus their value,
// and alpha is kept. This is what the tests expect the fixture editor to apply. For example, the
// pixel 40, 80, 60, 22 becomes 215, 175, 195, 22.
RgbaImage Inverted(RgbaImage image) {
    // pixels.size() / 4 counts whole RGBA pixels, and c runs only from 0 to 2, so index i * 4 + 3,
    // the alpha, is never touched.
    for (std::size_t i = 0; i < image.pixels.size() / 4; ++i) {
        for (std::size_t c = 0; c < 3; ++c)
            image.pixels[i * 4 + c] = static_cast<uint8_t>(255 - image.pixels[i * 4 + c]);
    }
    return image;
}

// Gives each test a temporary folder holding a 5 by 4 PNG layer written by the independent codec,
// a path for the output, and a way to start gwhost on them.
class GwhostTest : public ::testing::Test {
protected:
    void SetUp() override {
        input_ = folder_.path() / "layer.png";
        output_ = folder_.path() / "result.png";
        // The layer is written by the Python tool rather than by gwhost's own code, so any fault
        // in the host's reading shows as a mismatch with original_. The assertion stops the test
        // when the tool fails.
        ASSERT_TRUE(WriteWithIndependentCodec("png", input_, kWidth, kHeight));
    }
    // Puts the gwhost executable, GW_GWHOST, in front of the arguments as the program to run. It
    // starts it with the extra environment entries and returns the exit code and both captured
    // streams.
    ProcessResult run(std::vector<std::string> arguments, std::vector<std::string> environment = {}) {
        arguments.insert(arguments.begin(), GW_GWHOST);
        return RunProcess(arguments, environment);
    }
    // A failed decode gives width 0, which the tests' width assertions catch before any pixels are
    // compared.
    RgbaImage output() const { return ReadWithIndependentCodec(output_); }

    static constexpr int32_t kWidth = 5;
    static constexpr int32_t kHeight = 4;
    // The pixels the layer file should hold: the same pattern, with alpha, that the tool writes
    // for 5 by 4. It is the expected result whenever the layer is left unchanged.
    const RgbaImage original_ = PatternImage(kWidth, kHeight, true);
    TemporaryFolder folder_;
    std::filesystem::path input_;
    std::filesystem::path output_;
};

// Where a run leaves the output file, and so what the test checks. kFailed means exit code 3 and
// an unchanged file. kNothing means the cancel message and an unchanged file. The other two mean a
// decoded image, compared with the inverted or the original layer.
enum class Written {
    kApplied,  // the editor's image
    kLayer,    // the layer as it was: the run ended without an image
    kNothing,  // the output file is left as it was: the user cancelled
    kFailed,   // the output file is left as it was: the run failed, and gwhost with it
};

// One run of gwhost: the fixture bundle, command-line options placed before the input path, extra
// environment entries such as GW_FIXTURE_EDITOR_APPLY, and the outcome expected.
struct RunCase {
    const char* name;
    const char* bundle;
    std::vector<std::string> options;
    std::vector<std::string> environment;
    Written written;
    const char* alertTitle;  // nullptr: no alert
    int failedResult = 0;    // the plug-in's result when start failed
};

// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class GwhostRunTest : public GwhostTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(GwhostRunTest, WritesTheAppliedImageOrLeavesTheLayer) {
    const RunCase& c = GetParam();
    // An earlier run's result, which only a run that ends with an image replaces.
    const std::vector<uint8_t> earlier{0x89, 'P', 'N', 'G', 1, 2, 3};
    // Writes those bytes under output_'s own file name, so the kFailed and kNothing cases can
    // check that the file is still byte for byte the same.
    folder_.write(output_.filename().string(), earlier);
    // The case's options go after --output, and the input path is always the last argument.
    std::vector<std::string> arguments{"--plugin", bundle(c.bundle), "--output", output_.string()};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    arguments.push_back(input_.string());
    const ProcessResult result = run(arguments, c.environment);
    // Only a failed start exits with 3; every other outcome, cancel and kLayer included, exits
    // with 0.
    EXPECT_EQ(result.exitCode, c.written == Written::kFailed ? 3 : 0) << result.err;
    // Without an alert, standard error must be empty, except on failure, where gwhost still prints
    // its own line. With an alert, the title is the first line of standard error.
    if (c.alertTitle == nullptr) {
        if (c.written != Written::kFailed) {
            EXPECT_EQ(result.err, "");
        }
    } else {
        EXPECT_TRUE(result.err.starts_with(std::string(c.alertTitle) + "\n")) << result.err;
    }
    if (c.written == Written::kFailed) {
        EXPECT_EQ(result.out, "");
        // The failure line ends standard error. It names the plug-in's result, -30100 in every
        // failing case here, and the output path.
        const std::string line = "gwhost: the plug-in's start failed with result " + std::to_string(c.failedResult) +
                                 "; '" + output_.string() + "' is not written\n";
        EXPECT_TRUE(result.err.ends_with(line)) << result.err;
        EXPECT_EQ(ReadFileBytes(output_), earlier);
        return;
    }
    if (c.written == Written::kNothing) {
        EXPECT_EQ(result.out, "gwhost: the filter was cancelled; '" + output_.string() + "' is not written\n");
        EXPECT_EQ(ReadFileBytes(output_), earlier);
        return;
    }
    // Only kApplied and kLayer reach this point; both write a decodable image and print nothing on
    // standard output.
    EXPECT_EQ(result.out, "");
    const RgbaImage written = output();
    // Checking the width first means a failed decode (width 0) stops the test before the pixels
    // are compared.
    ASSERT_EQ(written.width, kWidth);
    // kLayer expects the layer unchanged; kApplied expects the inverted layer.
    EXPECT_EQ(written.pixels, (c.written == Written::kApplied ? Inverted(original_) : original_).pixels);
}

// Each case's name becomes its test name. The options --host-version and --dialog, and the
// variables GW_FIXTURE_EDITOR_APPLY and GW_SYSTEM_VERSION, pick the path through the plug-in, and
// each case lists the outcome that path must give.
INSTANTIATE_TEST_SUITE_P(
    Runs, GwhostRunTest,
    ::testing::Values(
        RunCase{"Applied", "complete", {}, {}, Written::kApplied, nullptr},
        RunCase{"Cancelled", "complete", {}, {"GW_FIXTURE_EDITOR_APPLY=0"}, Written::kNothing, nullptr},
        RunCase{"OldHostFetchesInContinue", "complete", {"--host-version", "6.0"}, {}, Written::kApplied, nullptr},
        RunCase{"OldHostCancelled",
                "complete",
                {"--host-version", "6.0"},
                {"GW_FIXTURE_EDITOR_APPLY=0"},
                Written::kNothing,
                nullptr},
        RunCase{"OldHostWithoutDialogHasNothingToFetch",
                "complete",
                {"--host-version", "5", "--dialog", "hide"},
                {},
                Written::kLayer,
                nullptr},
        RunCase{"OldHostWithoutDescriptorShowsEditor",
                "complete",
                {"--host-version", "6", "--dialog", "none"},
                {},
                Written::kApplied,
                nullptr},
        RunCase{"MissingEditor", "missing-editor", {}, {}, Written::kFailed, "Cannot find Glyphwright bundle", -30100},
        RunCase{"EditorWithoutGetImage",
                "no-get-image",
                {},
                {},
                Written::kFailed,
                "Cannot load Glyphwright bundle",
                -30100},
        RunCase{
            "FailedEditingRun", "complete", {}, {"GW_FIXTURE_EDITOR_APPLY=failed"}, Written::kFailed, nullptr, -30100},
        RunCase{"OldSystem",
                "complete",
                {},
                {"GW_SYSTEM_VERSION=10.3.9"},
                Written::kFailed,
                "Unsupported version of Mac OS X",
                -30100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GwhostTest, SelectionBlendsTheChangeOnce) {
    // Left two columns selected, the middle one half; the rest unselected.
    // A newer host's plug-in writes during start and an older one's during
    // continue: both must blend the applied pixels over the layer once.
    const auto selectionPath = folder_.path() / "selection.bmp";
    RgbaImage selection = PatternImage(kWidth, kHeight, false);
    RgbaImage expected = original_;
    const RgbaImage applied = Inverted(original_);
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            // Columns 0 and 1 get selection value 255, column 2 gets 128, and columns 3 and 4 get
            // 0.
            const int v = x < 2 ? 255 : x == 2 ? 128 : 0;
            // Only R, G and B of the selection are set to v; its alpha stays 255 from the pattern
            // without alpha.
            std::fill(selection.pixel(x, y), selection.pixel(x, y) + 3, static_cast<uint8_t>(v));
            for (int c = 0; c < 4; ++c) {
                // Rounds applied * v + original * (255 - v) over 255 to the nearest value. Take
                // column 2 with original 80 and applied 175: (22400 + 10160 + 127) / 255 = 128.
                // For alpha, applied and original are equal, so the result is alpha unchanged.
                expected.pixel(x, y)[c] = static_cast<uint8_t>(
                    (applied.pixel(x, y)[c] * v + original_.pixel(x, y)[c] * (255 - v) + 127) / 255);
            }
        }
    }
    // The assertion requires WriteRgbaImage to return an empty message.
    ASSERT_EQ(WriteRgbaImage(selectionPath, selection), "");
    // Both host versions write to the same output path in turn, and each run must produce the same
    // blended image.
    for (const char* hostVersion : {"12", "6"}) {
        SCOPED_TRACE(hostVersion);
        const ProcessResult result = run({"--plugin", bundle("complete"), "--host-version", hostVersion, "--selection",
                                          selectionPath.string(), "--output", output_.string(), input_.string()});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(output().pixels, expected.pixels);
    }
}

// libtiff reports every tag it does not know, and the codec library asks it
// about dozens: none of that reaches the host's standard error.
TEST_F(GwhostTest, TiffLayersAddNothingToStandardError) {
    const auto layer = folder_.path() / "layer.tif";
    const auto written = folder_.path() / "result.tif";
    // The .tif layer and the .tif output name make this run read and write TIFF instead of PNG.
    ASSERT_TRUE(WriteWithIndependentCodec("tiff", layer, kWidth, kHeight));
    const ProcessResult result = run({"--plugin", bundle("complete"), "--output", written.string(), layer.string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(ReadWithIndependentCodec(written).pixels, Inverted(original_).pixels);
}

TEST_F(GwhostTest, AboutShowsTheAboutAlert) {
    // With --about there is no layer or output: the about alert's title and text go to standard
    // error, and gwhost exits with 0.
    const ProcessResult result = run({"--plugin", bundle("complete"), "--about"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err,
              "About Glyphwright\nFor information about Glyphwright, click on the logo in the upper-left corner while "
              "running the filter.\n");
}

TEST_F(GwhostTest, FailedOutputWriteExitsOneAndKeepsTheOldFile) {
    // Large enough that every format's file is far above the limit, which
    // still leaves room for the host's message on standard error.
    const auto input = folder_.path() / "large.png";
    ASSERT_TRUE(WriteWithIndependentCodec("png", input, 64, 64));
    for (const char* name : {"result.png", "result.tif", "result.bmp"}) {
        SCOPED_TRACE(name);
        const auto output = folder_.path() / name;
        // The old file is 3000 bytes, ten times the limit. It is written before the limit takes
        // effect, so only gwhost's write is cut short.
        const std::vector<uint8_t> old(3000, 0x5A);
        folder_.write(name, old);
        const std::vector<std::string> arguments{"--plugin", bundle("complete"), "--output", output.string(),
                                                 input.string()};
        ProcessResult result;
        {
            // The limit lasts only for this block, so it covers the first run and not the later
            // one. The test is skipped where the limit cannot be set.
            const gw::testing::ScopedFileSizeLimit limit(300);
            if (!limit.active()) GTEST_SKIP() << "cannot limit file sizes here";
            result = run(arguments);
        }
        EXPECT_EQ(result.exitCode, 1);
        // "File too large" is the system's message for a write over the file size limit; gwhost
        // must exit with 1 and name the output.
        EXPECT_EQ(result.err, "gwhost: cannot write '" + output.string() + "': File too large\n");
        EXPECT_EQ(ReadFileBytes(output), old);
        // No name containing ".gw-" may remain in the folder after the failed write.
        for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
            EXPECT_EQ(entry.path().filename().string().find(".gw-"), std::string::npos) << entry.path();
        }
        // The same arguments without the limit must succeed, so the failure came from the limit
        // alone.
        result = run(arguments);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(ReadWithIndependentCodec(output).width, 64);
    }
}

// The case name chooses, in the test body, which argument is replaced. Plug-in problems expect
// exit code 2; input, output and selection problems expect 1.
struct RefusalCase {
    const char* name;
    int exitCode;
    const char* message;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class GwhostRefusalTest : public GwhostTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(GwhostRefusalTest, RefusesWithAClearMessage) {
    const RefusalCase& c = GetParam();
    // A text file, used as the layer by the UnsupportedImage case.
    std::ofstream(folder_.path() / "notes.txt") << "not an image";
    const std::string name = c.name;
    std::vector<std::string> arguments{"--plugin", bundle("complete"), "--output", output_.string(), input_.string()};
    // arguments[1] is the plug-in path, arguments[3] the output path and the last one the input;
    // each case replaces one of them.
    if (name == "UnreadableFile") arguments.back() = (folder_.path() / "absent.png").string();
    if (name == "UnsupportedImage") arguments.back() = (folder_.path() / "notes.txt").string();
    if (name == "PluginMissing") arguments[1] = (folder_.path() / "None.plugin").string();
    if (name == "NotAPluginBundle") arguments[1] = folder_.path().string();
    if (name == "NoEntryPoint") {
        // Points at a bundle inside the no-get-image fixture, which the case expects not to export
        // PluginMain.
        arguments[1] = bundle("no-get-image") + "/Contents/Resources/GlyphwrightBundle.bundle";
    }
    // Output refusals come before the run: the plug-in would show its alert first.
    if (name == "UnwritableOutput" || name == "OutputFolderMissing" || name == "OutputIsAFolder" ||
        name == "OutputFolderIsAFile") {
        arguments[1] = bundle("missing-editor");
    }
    if (name == "UnwritableOutput") arguments[3] = (folder_.path() / "result.jpg").string();
    if (name == "OutputFolderMissing") arguments[3] = (folder_.path() / "absent" / "result.png").string();
    if (name == "OutputFolderIsAFile") {
        // A plain file named "plain" stands where the output's folder should be.
        folder_.write("plain", std::vector<uint8_t>{1});
        arguments[3] = (folder_.path() / "plain" / "result.png").string();
    }
    if (name == "OutputIsAFolder") {
        std::filesystem::create_directory(folder_.path() / "folder.png");
        arguments[3] = (folder_.path() / "folder.png").string();
    }
    if (name == "EmptySelection") {
        const auto selection = folder_.path() / "selection.png";
        // Every channel 0, then alpha set to 255: an opaque black selection, which selects no
        // pixel.
        RgbaImage black{kWidth, kHeight, std::vector<uint8_t>(kWidth * kHeight * 4, 0)};
        for (std::size_t i = 3; i < black.pixels.size(); i += 4) black.pixels[i] = 255;
        ASSERT_EQ(WriteRgbaImage(selection, black), "");
        // Putting --selection first happens after the index-based replacements above, so those
        // indices still held when they were used.
        arguments.insert(arguments.begin(), {"--selection", selection.string()});
    }
    const ProcessResult result = run(arguments);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_TRUE(result.err.starts_with("gwhost: ")) << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    // output_ is never created in this test, so after any refusal it must still be absent.
    EXPECT_FALSE(std::filesystem::exists(output_));
}

INSTANTIATE_TEST_SUITE_P(Refusals, GwhostRefusalTest,
                         ::testing::Values(RefusalCase{"UnreadableFile", 1, "gwhost: cannot read image file"},
                                           RefusalCase{"UnsupportedImage", 1, "gwhost: unsupported image"},
                                           RefusalCase{"PluginMissing", 2, "gwhost: cannot load plug-in"},
                                           RefusalCase{"NotAPluginBundle", 2, "not a plug-in bundle"},
                                           RefusalCase{"NoEntryPoint", 2, "does not export PluginMain"},
                                           RefusalCase{"UnwritableOutput", 1, "PNG, TIFF or BMP"},
                                           RefusalCase{"OutputFolderMissing", 1, "its folder does not exist"},
                                           RefusalCase{"OutputIsAFolder", 1, "it is a folder"},
                                           RefusalCase{"OutputFolderIsAFile", 1, "/plain' is not a folder"},
                                           RefusalCase{"EmptySelection", 1, "selects no pixel"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gw::host::testing
