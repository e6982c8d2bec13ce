// Layer files of a few bytes whose headers declare images the run could not
// hold: refused from the header with the size and the limit, before a pixel
// is decoded; and the largest layer the budget allows still opens.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "glyphwright/host/rgba_image.hpp"
#include "image_fixtures.hpp"

namespace gw::host::testing {
namespace {

using Bytes = std::vector<uint8_t>;

void putLittle(Bytes& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void putBig(Bytes& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// A two-colour GIF whose screen and one frame are width by height, with a
// few bytes of image data.
Bytes Gif(uint16_t width, uint16_t height) {
    Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
    putLittle(out, width, 2);
    putLittle(out, height, 2);
    out.insert(out.end(), {0x80, 0, 0, 0, 0, 0, 255, 255, 255});  // global table: black, white
    out.push_back(0x2C);
    putLittle(out, 0, 4);
    putLittle(out, width, 2);
    putLittle(out, height, 2);
    out.insert(out.end(), {0, 2, 2, 0x44, 0x01, 0, ';'});
    return out;
}

// A BMP with an info header and a palette: bits 1 uncompressed, or 8 with
// RLE8 data that ends the image at once.
Bytes Bmp(uint32_t width, uint32_t height, bool rle) {
    const uint16_t bits = rle ? 8 : 1;
    const Bytes data = rle ? Bytes{0, 1} : Bytes{};
    const uint32_t offset = 14 + 40 + 8;
    Bytes out = {'B', 'M'};
    putLittle(out, offset + static_cast<uint32_t>(data.size()), 4);
    putLittle(out, 0, 4);
    putLittle(out, offset, 4);
    putLittle(out, 40, 4);
    putLittle(out, width, 4);
    putLittle(out, height, 4);
    putLittle(out, 1, 2);
    putLittle(out, bits, 2);
    putLittle(out, rle ? 1 : 0, 4);
    putLittle(out, static_cast<uint32_t>(data.size()), 4);
    putLittle(out, 2835, 4);
    putLittle(out, 2835, 4);
    putLittle(out, 2, 4);  // colours used
    putLittle(out, 0, 4);
    out.insert(out.end(), {0, 0, 0, 0, 255, 255, 255, 0});
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// A bilevel TIFF of one uncompressed strip, which the file does not hold.
Bytes Tiff(uint32_t width, uint32_t height) {
    const std::vector<std::pair<uint16_t, uint32_t>> fields = {{256, width}, {257, height}, {258, 1},
                                                               {259, 1},     {262, 1},      {273, 8},
                                                               {277, 1},     {278, height}, {279, width / 8 * height}};
    Bytes out = {'I', 'I', 42, 0};
    putLittle(out, 8, 4);
    putLittle(out, static_cast<uint32_t>(fields.size()), 2);
    for (const auto& [tag, value] : fields) {
        putLittle(out, tag, 2);
        putLittle(out, 4, 2);  // LONG
        putLittle(out, 1, 4);
        putLittle(out, value, 4);
    }
    putLittle(out, 0, 4);
    return out;
}

void putChunk(Bytes& out, const char* type, const Bytes& data) {
    putBig(out, static_cast<uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBig(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// A bilevel PNG whose first pixel is white and every other one black; with
// no rows at all when `rows` is false.
Bytes BilevelPng(uint32_t width, uint32_t height, bool rows) {
    Bytes out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes header;
    putBig(header, width);
    putBig(header, height);
    header.insert(header.end(), {1, 0, 0, 0, 0});  // depth 1, grey
    putChunk(out, "IHDR", header);
    Bytes raw;
    if (rows) {
        const std::size_t rowBytes = 1 + (width + 7) / 8;
        raw.assign(rowBytes * height, 0);
        raw[1] = 0x80;
    }
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes compressed(size);
    EXPECT_EQ(compress(compressed.data(), &size, raw.data(), static_cast<uLong>(raw.size())), Z_OK);
    compressed.resize(size);
    putChunk(out, "IDAT", compressed);
    putChunk(out, "IEND", {});
    return out;
}

struct BombCase {
    const char* name;
    Bytes file;
    const char* size;
};

void PrintTo(const BombCase& c, std::ostream* os) { *os << c.name; }

class LayerBombTest : public ::testing::TestWithParam<BombCase> {};

// 16384 by 16384 and 32768 by 8192 are 1024 MB as RGBA, 5120 MB for the
// five copies of a run.
TEST_P(LayerBombTest, IsRefusedFromItsHeaderWithTheSizeAndTheLimit) {
    const BombCase& c = GetParam();
    const std::string problem = std::string("': a layer of ") + c.size +
                                " pixels needs 5120 MB while the filter runs, over the limit of 1024 MB";
    TemporaryFolder folder;
    const auto path = folder.write(c.name, c.file);
    RgbaImage image;
    EXPECT_EQ(ReadRgbaImage(path, &image), "unsupported image size in '" + path.string() + problem);
    EXPECT_EQ(ReadRgbaImage(c.file, "bomb", &image), "unsupported image size in 'bomb" + problem);
    EXPECT_TRUE(image.pixels.empty());
}

INSTANTIATE_TEST_SUITE_P(Bombs, LayerBombTest,
                         ::testing::Values(BombCase{"square.gif", Gif(16384, 16384), "16384 by 16384"},
                                           BombCase{"wide.gif", Gif(32768, 8192), "32768 by 8192"},
                                           BombCase{"square.bmp", Bmp(16384, 16384, false), "16384 by 16384"},
                                           BombCase{"wide.bmp", Bmp(32768, 8192, false), "32768 by 8192"},
                                           BombCase{"square-rle.bmp", Bmp(16384, 16384, true), "16384 by 16384"},
                                           BombCase{"wide-rle.bmp", Bmp(32768, 8192, true), "32768 by 8192"},
                                           BombCase{"square.tif", Tiff(16384, 16384), "16384 by 16384"},
                                           BombCase{"wide.tif", Tiff(32768, 8192), "32768 by 8192"},
                                           BombCase{"square.png", BilevelPng(16384, 16384, false), "16384 by 16384"},
                                           BombCase{"wide.png", BilevelPng(32768, 8192, false), "32768 by 8192"}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == '.' || c == '-') c = '_';
                             return name;
                         });

// A selection is held beside the layer under the same budget, and its
// refusal names it.
TEST(LayerBudgetTest, ASelectionOverTheBudgetIsRefusedAsTheSelection) {
    TemporaryFolder folder;
    const auto over = folder.write("mask.png", BilevelPng(8192, 6554, false));
    GreyImage selection;
    EXPECT_EQ(
        ReadGreyImage(over, &selection),
        "unsupported image size in '" + over.string() +
            "': a selection of 8192 by 6554 pixels needs 1025 MB while the filter runs, over the limit of 1024 MB");
    EXPECT_TRUE(selection.values.empty());
}

// The budget holds 2^30 / (5 * 4) = 53687091 pixels: 8192 by 6553 is
// 53682176 of them, a row more is 53690368.
TEST(LayerBudgetTest, TheLargestLayerInsideTheBudgetOpens) {
    TemporaryFolder folder;
    RgbaImage image;
    const auto over = folder.write("over.png", BilevelPng(8192, 6554, false));
    EXPECT_EQ(ReadRgbaImage(over, &image),
              "unsupported image size in '" + over.string() +
                  "': a layer of 8192 by 6554 pixels needs 1025 MB while the filter runs, over the limit of 1024 MB");
    const auto inside = folder.write("inside.png", BilevelPng(8192, 6553, true));
    ASSERT_EQ(ReadRgbaImage(inside, &image), "");
    ASSERT_EQ(image.width, 8192);
    ASSERT_EQ(image.height, 6553);
    EXPECT_EQ(std::vector<uint8_t>(image.pixel(0, 0), image.pixel(0, 0) + 8),
              (std::vector<uint8_t>{255, 255, 255, 255, 0, 0, 0, 255}));
    EXPECT_EQ(std::vector<uint8_t>(image.pixel(8191, 6552), image.pixel(8191, 6552) + 4),
              (std::vector<uint8_t>{0, 0, 0, 255}));
}

}  // namespace
}  // namespace gw::host::testing
