// Image files as the layer: read with straight alpha from every accepted
// format, written so that another decoder reads the same pixels back.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "glyphwright/host/rgba_image.hpp"
#include "glyphwright/testing/hostile_images.hpp"
#include "image_fixtures.hpp"

namespace gw::host::testing {
namespace {

struct ReadCase {
    const char* format;
    bool withAlpha;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.format; }

class LayerFileReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(LayerFileReadTest, GivesStraightRgbaTopDown) {
    TemporaryFolder folder;
    // The file name ends in the case's format, such as "in.png", so a reader that goes by the
    // extension is given the right one.
    const auto path = folder.path() / (std::string("in.") + GetParam().format);
    // The fixture is written by a codec other than the one under test, so a pixel that matches
    // here was not just written and read back by the same code.
    ASSERT_TRUE(WriteWithIndependentCodec(GetParam().format, path, 5, 3));
    RgbaImage image;
    ASSERT_EQ(ReadRgbaImage(path, &image), "");
    ASSERT_EQ(image.width, 5);
    ASSERT_EQ(image.height, 3);
    for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 5; ++x) {
            // withAlpha is passed to PatternPixel to build the expected pixel; the bmp and gif
            // cases set it false.
            std::vector<uint8_t> expected = PatternPixel(x, y, GetParam().withAlpha);
            // Four bytes from pixel(x, y) are red, green, blue and alpha. With y = 0 as the first
            // row, a file stored bottom-up would fail here.
            std::vector<uint8_t> actual(image.pixel(x, y), image.pixel(x, y) + 4);
            // In the GIF fixture, pixel 0,0 uses the transparent index, so only its alpha is
            // checked (it must be 0) and its colour is not compared.
            if (std::string(GetParam().format) == "gif" && x == 0 && y == 0) {
                EXPECT_EQ(actual[3], 0) << "the transparent index";
                continue;
            }
            EXPECT_EQ(actual, expected) << "pixel " << x << "," << y;
        }
    }
}

// The name generator returns the bare format, so the tests run as
// Formats/LayerFileReadTest.GivesStraightRgbaTopDown/png and so on.
INSTANTIATE_TEST_SUITE_P(Formats, LayerFileReadTest,
                         ::testing::Values(ReadCase{"png", true}, ReadCase{"tiff", true}, ReadCase{"bmp", false},
                                           ReadCase{"gif", false}),
                         [](const auto& info) { return std::string(info.param.format); });

class LayerFileWriteTest : public ::testing::TestWithParam<const char*> {};

TEST_P(LayerFileWriteTest, IsReadBackByAnotherDecoder) {
    TemporaryFolder folder;
    // GetParam() keeps its dot, so the file is "out.png", "out.tif", "out.TIFF" or "out.bmp". The
    // ".TIFF" case requires that the extension is matched whatever its case.
    const auto path = folder.path() / (std::string("out") + GetParam());
    const RgbaImage image = PatternImage(6, 4, true);
    ASSERT_EQ(WriteRgbaImage(path, image), "");
    const RgbaImage decoded = ReadWithIndependentCodec(path);
    EXPECT_EQ(decoded.width, 6);
    EXPECT_EQ(decoded.height, 4);
    std::vector<uint8_t> expected = image.pixels;
    // Readers of BMP take a 32-bit pixel's fourth byte as unused.
    if (std::string(GetParam()) == ".bmp") {
        // Starting at 3 and stepping by 4 visits the alpha byte of every pixel. For 6 x 4 pixels
        // that is bytes 3, 7, ... 95, all set to opaque.
        for (std::size_t i = 3; i < expected.size(); i += 4) expected[i] = 255;
    }
    EXPECT_EQ(decoded.pixels, expected);
    // The folder must hold exactly the output file; a leftover temporary from the write would make
    // the count 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1) << "no temporary file left";
}

// info.param + 1 skips the leading dot, so the names are "png", "tif", "TIFF" and "bmp", all
// distinct.
INSTANTIATE_TEST_SUITE_P(Formats, LayerFileWriteTest, ::testing::Values(".png", ".tif", ".TIFF", ".bmp"),
                         [](const auto& info) { return std::string(info.param + 1); });

// What is at the output path before the write: the file there is replaced
// whole, in its place and with its permissions, and nothing else is written.
struct ReplaceCase {
    // The name is used both by PrintTo and as the test's name suffix.
    const char* name;
    // Lays out the folder; returns the output path.
    std::function<std::filesystem::path(const TemporaryFolder&)> arrange;
    // Checks the folder afterwards; the output path reads back as the image.
    std::function<void(const TemporaryFolder&, const std::filesystem::path&)> check;
};

void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }

// Keeps the permission, setuid, setgid and sticky bits (07777) of the file that stat reaches
// through any link. It returns 0 when stat fails, which matches no mode a case expects.
unsigned ModeOf(const std::filesystem::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

class LayerFileReplaceTest : public ::testing::TestWithParam<ReplaceCase> {};

// Each case lays out the folder, a 3 x 2 image with alpha is written and must read back unchanged,
// then the case checks the folder.
TEST_P(LayerFileReplaceTest, ReplacesTheOutputOnly) {
    TemporaryFolder folder;
    const auto path = GetParam().arrange(folder);
    const RgbaImage image = PatternImage(3, 2, true);
    ASSERT_EQ(WriteRgbaImage(path, image), "");
    RgbaImage decoded;
    ASSERT_EQ(ReadRgbaImage(path, &decoded), "");
    EXPECT_EQ(decoded.pixels, image.pixels);
    GetParam().check(folder, path);
}

const ReplaceCase kReplaceCases[] = {
    {"LinkPlantedAtAnOldTemporaryNameIsNotFollowed",
     [](const TemporaryFolder& f) {
         const auto victim = f.write("victim", "not an image");
         // The link's name is the output path plus ".gwhost-", this process's id and ".png". A
         // write that opened that name and followed the link would overwrite victim, which the
         // check rules out.
         std::filesystem::create_symlink(victim, f / ("out.png.gwhost-" + std::to_string(::getpid()) + ".png"));
         return f / "out.png";
     },
     [](const TemporaryFolder& f, const std::filesystem::path& path) {
         // victim keeps its text, and the output becomes a regular file, not a link to victim.
         EXPECT_EQ(gw::testing::ReadFileText(f / "victim"), "not an image");
         EXPECT_FALSE(std::filesystem::is_symlink(path));
     }},
    {"KeepsPermissions",
     [](const TemporaryFolder& f) {
         const auto path = f.write("out.tif", "old");
         // owner read and write (0600) plus others read (0004) give 0604. The check expects this
         // mode after the replacement, so the write must carry over the old file's mode.
         std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                                std::filesystem::perms::others_read);
         return path;
     },
     [](const TemporaryFolder&, const std::filesystem::path& path) { EXPECT_EQ(ModeOf(path), 0604u); }},
    {"LinkAtTheOutputWritesThroughToItsFile",
     [](const TemporaryFolder& f) {
         std::filesystem::create_directory(f / "art");
         f.write("art/layer.bmp", "old");
         // A relative link target is resolved from the link's folder, so f/out.bmp points to
         // f/art/layer.bmp.
         std::filesystem::create_symlink("art/layer.bmp", f / "out.bmp");
         return f / "out.bmp";
     },
     [](const TemporaryFolder& f, const std::filesystem::path& path) {
         // The link stays a link, its target's content changes, and art holds only layer.bmp
         // afterwards.
         EXPECT_TRUE(std::filesystem::is_symlink(path));
         EXPECT_NE(gw::testing::ReadFileText(f / "art/layer.bmp"), "old");
         EXPECT_EQ(std::distance(std::filesystem::directory_iterator(f / "art"), {}), 1) << "no temporary file left";
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, LayerFileReplaceTest, ::testing::ValuesIn(kReplaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LayerFileErrorsTest, NameTheFileAndTheReason) {
    TemporaryFolder folder;
    RgbaImage image;
    // A missing file gives the message naming the path, without a reason from the decoder.
    EXPECT_EQ(ReadRgbaImage(folder.path() / "none.png", &image),
              "cannot read image file '" + (folder.path() / "none.png").string() + "'");
    std::ofstream(folder.path() / "text.png") << "not an image";
    EXPECT_EQ(
        ReadRgbaImage(folder.path() / "text.png", &image),
        "unsupported image '" + (folder.path() / "text.png").string() + "' (PNG, TIFF, BMP and GIF files are read)");
    // A PNG cut short after its header.
    ASSERT_TRUE(WriteWithIndependentCodec("png", folder.path() / "whole.png", 8, 8));
    // Forty bytes keep the 8-byte PNG signature and the 25-byte IHDR chunk but lose the image
    // data. Only a non-empty message is required.
    std::filesystem::resize_file(folder.path() / "whole.png", 40);
    EXPECT_NE(ReadRgbaImage(folder.path() / "whole.png", &image), "");
    // By the expected message, kMaxImageSide + 1 is 32769, one over the limit of 32768.
    ASSERT_TRUE(WriteWithIndependentCodec("png", folder.path() / "wide.png", kMaxImageSide + 1, 1));
    EXPECT_EQ(ReadRgbaImage(folder.path() / "wide.png", &image),
              "unsupported image size in '" + (folder.path() / "wide.png").string() +
                  "': a layer of 32769 by 1 pixels is over the limit of 32768 pixels a side");
    // JPEG is not written; the message names the formats that are.
    EXPECT_NE(WriteRgbaImage(folder.path() / "out.jpg", PatternImage(1, 1, true)).find("PNG, TIFF or BMP"),
              std::string::npos);
    // The parent folder does not exist, so the write must report an error rather than create it.
    EXPECT_NE(WriteRgbaImage(folder.path() / "missing" / "out.png", PatternImage(1, 1, true)), "");
}

// FreeImage decodes a GIF before its size can be checked; the sizes are read
// from the header first, so the oversized ones are refused without allocating
// the frame.
TEST(LayerFileErrorsTest, GifSizesAreCheckedBeforeDecoding) {
    struct GifCase {
        const char* name;
        uint16_t screenWidth, screenHeight, frameWidth, frameHeight;
        const char* problem;
    };
    // In ScreenOverTheBudget, 16384 x 16384 is 268,435,456 pixels, and the 5120 MB in the message
    // is 20 bytes for each. HugeScreen has a frame of 1 x 1, so the screen size alone is refused.
    const GifCase cases[] = {
        {"HugeFrame", 16, 16, 65535, 65535,
         "a layer of 65535 by 65535 pixels is over the limit of 32768 pixels a side"},
        {"HugeScreen", 65535, 65535, 1, 1,
         "a logical screen of 65535 by 65535 pixels is over the limit of 32768 pixels a side"},
        {"ScreenOverTheBudget", 16384, 16384, 1, 1,
         "a logical screen of 16384 by 16384 pixels needs 5120 MB while the filter runs, over the limit of 1024 MB"},
        {"TooWideFrame", 16, 16, kMaxImageSide + 1, 1,
         "a layer of 32769 by 1 pixels is over the limit of 32768 pixels a side"},
        // A screen with a side of 0 allocates nothing; the frame alone is checked.
        {"ZeroWideScreen", 0, 16, 2, 2, ""},
        {"ZeroHighScreen", 16, 0, 2, 2, ""}};
    TemporaryFolder folder;
    for (const GifCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives a 16-bit value as two little-endian bytes; 65535 becomes two 0xFF bytes.
        auto le = [](uint16_t v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; };
        // After the "GIF89a" signature and the screen size comes the packed byte 0x80 (a global
        // colour table whose size field 0 means 2 entries), then a background index and aspect
        // byte of 0.
        std::string gif = "GIF89a" + le(c.screenWidth) + le(c.screenHeight) + std::string("\x80\0\0", 3);
        // Two entries of 3 bytes each make the 6 zero bytes.
        gif += std::string(6, '\0');                        // global colour table of 2 entries
        // The extension's packed byte 0x01 sets the transparency flag, with transparent index 0.
        gif += std::string("\x21\xF9\x04\x01\0\0\0\0", 8);  // graphic control extension before the frame
        // The image descriptor gives the frame's size, which appears nowhere else. One short block
        // of image data, a block terminator and the ';' trailer follow.
        gif += "\x2C" + le(0) + le(0) + le(c.frameWidth) + le(c.frameHeight) + std::string("\0\x02\x02\x44\x01\0;", 8);
        const auto path = folder.path() / (std::string(c.name) + ".gif");
        // Binary mode keeps every byte as built, including the zeros.
        std::ofstream(path, std::ios::binary) << gif;
        RgbaImage image;
        // An empty problem means the file must read without an error.
        const std::string problem = c.problem;
        EXPECT_EQ(ReadRgbaImage(path, &image),
                  problem.empty() ? "" : "unsupported image size in '" + path.string() + "': " + problem);
    }
}

// FreeImage allocates a TIFF file's tile as its header declares it, whatever
// the image's size; the tile is bounded before decoding.
TEST(LayerFileErrorsTest, TiffTilesAreCheckedBeforeDecoding) {
    TemporaryFolder folder;
    // TiffWithOneHugeTile comes from the shared hostile-image fixtures.
    const auto path = folder.write("tile.tif", gw::testing::TiffWithOneHugeTile());
    RgbaImage image;
    EXPECT_EQ(ReadRgbaImage(path, &image), "unsupported image size in '" + path.string() +
                                               "': its first page declares strips or tiles larger than it is");
    // A TIFF as other programs write it still reads.
    ASSERT_TRUE(WriteWithIndependentCodec("tiff", folder.path() / "plain.tif", 3, 2));
    // An ordinary TIFF must still pass the tile check, so the bound does not refuse common
    // layouts.
    EXPECT_EQ(ReadRgbaImage(folder.path() / "plain.tif", &image), "");
    EXPECT_EQ(image.width, 3);
}

TEST(SelectionFileTest, TakesTheGreyLevels) {
    TemporaryFolder folder;
    ASSERT_TRUE(WriteWithIndependentCodec("bmp", folder.path() / "g.bmp", 2, 2));
    GreyImage grey;
    ASSERT_EQ(ReadGreyImage(folder.path() / "g.bmp", &grey), "");
    ASSERT_EQ(grey.values.size(), 4u);
    // values are laid out by row, so index y * 2 + x gives 3 for pixel 1,1.
    EXPECT_EQ(grey.values[0], 0);  // black at 0,0
    // pixel (1,1) = 40, 40, 40
    EXPECT_EQ(grey.values[3], 40);
}

}  // namespace
}  // namespace gw::host::testing
