#include "glyphwright/platform/codecs/png_encoder.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "glyphwright/platform/codecs/png_header.hpp"
#include "glyphwright/testing/libpng_reference.hpp"

namespace gw::platform::codecs {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Chunk {
    std::string type;
    Bytes data;
};

std::uint32_t U32At(const Bytes& bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
           bytes[at + 3];
}

// The chunks after the signature; a fault (short chunk, wrong checksum) fails the test.
std::vector<Chunk> Chunks(const Bytes& png) {
    std::vector<Chunk> chunks;
    EXPECT_GE(png.size(), 8u);
    EXPECT_EQ(Bytes(png.begin(), png.begin() + 8), Bytes(kPngSignature.begin(), kPngSignature.end()));
    std::size_t at = 8;
    while (at + 12 <= png.size()) {
        const std::uint32_t length = U32At(png, at);
        if (at + 12 + length > png.size()) break;
        const std::uint8_t* typeStart = png.data() + at + 4;
        EXPECT_EQ(U32At(png, at + 8 + length), crc32(0L, typeStart, 4 + length)) << "checksum of chunk at " << at;
        chunks.push_back({std::string(typeStart, typeStart + 4), Bytes(typeStart + 4, typeStart + 4 + length)});
        at += 12 + length;
    }
    EXPECT_EQ(at, png.size()) << "bytes after the last whole chunk";
    return chunks;
}

std::vector<std::string> Types(const std::vector<Chunk>& chunks) {
    std::vector<std::string> types;
    for (const Chunk& chunk : chunks) types.push_back(chunk.type);
    return types;
}

// Three by two pixels, all different; alpha 255 unless translucent.
Bytes Pixels(bool opaque) {
    Bytes pixels;
    for (std::uint8_t i = 0; i < 6; ++i) {
        pixels.insert(pixels.end(), {static_cast<std::uint8_t>(10 + i), static_cast<std::uint8_t>(100 + i),
                                     static_cast<std::uint8_t>(200 + i), 255});
    }
    if (!opaque) pixels[4 * 4 + 3] = 0x80;
    return pixels;
}

TEST(PngEncoder, TheColourTypeFollowsTheAskAndThePixelsSurvive) {
    for (const PngColour colour : {PngColour::kRgbWhenOpaque, PngColour::kAlwaysRgba}) {
        for (const bool opaque : {true, false}) {
            SCOPED_TRACE(::testing::Message()
                         << "always RGBA " << (colour == PngColour::kAlwaysRgba) << ", opaque " << opaque);
            const Bytes pixels = Pixels(opaque);
            const bool rgb = opaque && colour == PngColour::kRgbWhenOpaque;
            EXPECT_EQ(PngStoresAlpha(pixels, colour), !rgb);
            const auto png = EncodeRgbaAsPng(pixels, 3, 2, colour);
            ASSERT_TRUE(png);
            const std::vector<Chunk> chunks = Chunks(*png);
            ASSERT_EQ(Types(chunks), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
            // width 3, height 2, 8 bits, colour type, compression, filter and interlace 0
            EXPECT_EQ(chunks[0].data,
                      (Bytes{0, 0, 0, 3, 0, 0, 0, 2, 8, static_cast<std::uint8_t>(rgb ? 2 : 6), 0, 0, 0}));
            EXPECT_TRUE(chunks[2].data.empty());
            // zlib's default level shows in the stream's header.
            ASSERT_GE(chunks[1].data.size(), 2u);
            EXPECT_EQ(chunks[1].data[1] >> 6, 2) << "deflate level field";
            EXPECT_EQ(gw::testing::DecodePngWithLibpng(*png), pixels);
        }
    }
}

// The rows as stored, each after its filter type byte.
Bytes InflatedRows(const Bytes& png, std::size_t size) {
    const std::vector<Chunk> chunks = Chunks(png);
    Bytes rows(size);
    uLongf rowsSize = rows.size();
    EXPECT_EQ(chunks.size(), 3u);
    if (chunks.size() != 3) return {};
    EXPECT_EQ(uncompress(rows.data(), &rowsSize, chunks[1].data.data(), static_cast<uLong>(chunks[1].data.size())),
              Z_OK);
    rows.resize(rowsSize);
    return rows;
}

// Each row goes as its cheapest filter, the first of equal costs in the order
// none, sub, up, average, Paeth. Worked out by hand for an image two pixels
// wide whose two pixels of a row are given; a byte v costs v up to 128 and
// 256 - v above, the row above the first is zero.
TEST(PngEncoder, EachRowTakesTheFilterThatCostsLeast) {
    const Bytes pixels = {
        8,  8,  8,  255, 8,  8,  8,  255,  // none 50, sub 25, up 50, average 165, Paeth 25: sub
        8,  8,  8,  255, 8,  8,  8,  255,  // the row above again: up 0 (and Paeth 0)
        12, 16, 20, 255, 12, 16, 20, 255,  // none 98, sub 49, up 48, average 176, Paeth 24
        16, 16, 16, 255, 16, 16, 16, 255,  // none 98, sub 49, up 16, average 156, Paeth 8
        8,  8,  8,  127, 12, 12, 12, 191,  // each half of the one above, then halfway: average 0
        0,  0,  0,  0,   0,  0,  0,  0,    // none 0 and sub 0: none
    };
    const auto png = EncodeRgbaAsPng(pixels, 2, 6, PngColour::kAlwaysRgba);
    ASSERT_TRUE(png);
    const Bytes rows = InflatedRows(*png, 6 * 9);
    ASSERT_EQ(rows.size(), 6u * 9);
    const std::vector<Bytes> expected = {
        {1, 8, 8, 8, 255, 0, 0, 0, 0},  // the first pixel as it is, the second less the first
        {2, 0, 0, 0, 0, 0, 0, 0, 0},   {4, 4, 8, 12, 0, 0, 0, 0, 0},  // the first pixel less the one above, the second as its left one
        {4, 4, 0, 252, 0, 0, 0, 0, 0}, {3, 0, 0, 0, 0, 0, 0, 0, 0},  {0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (std::size_t row = 0; row < expected.size(); ++row) {
        const auto start = rows.begin() + static_cast<std::ptrdiff_t>(row * 9);
        EXPECT_EQ(Bytes(start, start + 9), expected[row]) << "row " << row;
    }
    EXPECT_EQ(gw::testing::DecodePngWithLibpng(*png), pixels);
}

TEST(PngEncoder, RefusesEmptySizesAndShortRowsAndIgnoresExtraBytes) {
    const Bytes pixels = Pixels(false);
    EXPECT_FALSE(EncodeRgbaAsPng(pixels, 0, 2, PngColour::kRgbWhenOpaque));
    EXPECT_FALSE(EncodeRgbaAsPng(pixels, 3, 0, PngColour::kRgbWhenOpaque));
    EXPECT_FALSE(EncodeRgbaAsPng(std::span(pixels).first(pixels.size() - 1), 3, 2, PngColour::kRgbWhenOpaque))
        << "one byte short";
    EXPECT_FALSE(EncodeRgbaAsPng(pixels, 3, 3, PngColour::kRgbWhenOpaque)) << "a row short";
    EXPECT_FALSE(EncodeRgbaAsPng({}, 1, 1, PngColour::kAlwaysRgba));

    Bytes longer = pixels;
    longer.insert(longer.end(), {9, 9, 9, 9});
    EXPECT_EQ(EncodeRgbaAsPng(longer, 3, 2, PngColour::kRgbWhenOpaque),
              EncodeRgbaAsPng(pixels, 3, 2, PngColour::kRgbWhenOpaque));
    EXPECT_FALSE(PngStoresAlpha(std::span(longer).first(pixels.size() - 8), PngColour::kRgbWhenOpaque))
        << "the translucent pixel lies in the last two";
}

}  // namespace
}  // namespace gw::platform::codecs
