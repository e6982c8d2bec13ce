#include "glyphwright/platform/codecs/png_encoder.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "glyphwright/platform/codecs/png_header.hpp"
#include "glyphwright/platform/codecs/rgba_pixels.hpp"

namespace gw::codecs {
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

Bytes Idat(const std::vector<Chunk>& chunks) {
    Bytes all;
    for (const Chunk& chunk : chunks) {
        if (chunk.type == "IDAT") all.insert(all.end(), chunk.data.begin(), chunk.data.end());
    }
    return all;
}

// Top-down RGBA as the library decodes the stream, RGB given full alpha.
Bytes Decoded(const Bytes& png) {
    MemoryPtr stream = OpenMemoryReading(png);
    BitmapPtr bitmap(FreeImage_LoadFromMemory(FIF_PNG, stream.get(), 0));
    if (!bitmap) return {};
    BitmapPtr rgba(FreeImage_ConvertTo32Bits(bitmap.get()));
    return RgbaFromBitmap(rgba.get());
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

TEST(PngEncoder, EachOptionShapesTheStreamAndThePixelsSurvive) {
    const Bytes resolution = {0, 0, 0x0B, 0x13, 0, 0, 0x0B, 0x13, 1};  // 2835 dots per metre both ways, unit metre
    for (const PngColour colour : {PngColour::kRgbWhenOpaque, PngColour::kAlwaysRgba}) {
        for (const bool withResolution : {false, true}) {
            for (const PngCompression compression : {PngCompression::kFastest, PngCompression::kDefault}) {
                for (const bool opaque : {true, false}) {
                    SCOPED_TRACE(testing::Message()
                                 << "always RGBA " << (colour == PngColour::kAlwaysRgba) << ", resolution "
                                 << withResolution << ", fastest " << (compression == PngCompression::kFastest)
                                 << ", opaque " << opaque);
                    const Bytes pixels = Pixels(opaque);
                    const auto png = EncodePng(pixels, 3, 2, {colour, withResolution, compression});
                    ASSERT_TRUE(png);
                    const std::vector<Chunk> chunks = Chunks(*png);
                    ASSERT_GE(chunks.size(), 3u);
                    ASSERT_EQ(chunks.front().type, "IHDR");
                    ASSERT_EQ(chunks.front().data.size(), 13u);
                    EXPECT_EQ(U32At(chunks.front().data, 0), 3u);
                    EXPECT_EQ(U32At(chunks.front().data, 4), 2u);
                    EXPECT_EQ(chunks.front().data[8], 8) << "bits per channel";
                    const bool rgb = opaque && colour == PngColour::kRgbWhenOpaque;
                    EXPECT_EQ(chunks.front().data[9], rgb ? 2 : 6) << "colour type";
                    EXPECT_EQ(chunks.back().type, "IEND");

                    const Chunk* phys = nullptr;
                    for (const Chunk& chunk : chunks) {
                        if (chunk.type == "pHYs") phys = &chunk;
                    }
                    if (withResolution) {
                        ASSERT_NE(phys, nullptr);
                        EXPECT_EQ(phys->data, resolution);
                    } else {
                        EXPECT_EQ(phys, nullptr);
                    }

                    // The level shows in the deflate header: 0 for the fastest, 2 for the default.
                    const Bytes idat = Idat(chunks);
                    ASSERT_GE(idat.size(), 2u);
                    EXPECT_EQ(idat[1] >> 6, compression == PngCompression::kFastest ? 0 : 2);

                    EXPECT_EQ(Decoded(*png), pixels);
                    const MemoryPtr stream = EncodePngStream(pixels, 3, 2, {colour, withResolution, compression});
                    const std::span<const std::uint8_t> streamed = StreamBytes(stream.get());
                    EXPECT_EQ(Bytes(streamed.begin(), streamed.end()), *png) << "the stream holds the same bytes";
                }
            }
        }
    }
}

// An opaque image that must stay RGBA is written without the library: the
// exact layout, unfiltered rows included.
TEST(PngEncoder, OpaqueImageKeptRgbaHasPlainRowsAndOnlyTheChunksAsked) {
    const Bytes pixels = {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255};  // two by two
    for (const bool withResolution : {false, true}) {
        SCOPED_TRACE(withResolution);
        const auto png = EncodePng(pixels, 2, 2, {PngColour::kAlwaysRgba, withResolution, PngCompression::kFastest});
        ASSERT_TRUE(png);
        const std::vector<Chunk> chunks = Chunks(*png);
        const std::vector<std::string> expectedTypes = withResolution
                                                           ? std::vector<std::string>{"IHDR", "pHYs", "IDAT", "IEND"}
                                                           : std::vector<std::string>{"IHDR", "IDAT", "IEND"};
        ASSERT_EQ(Types(chunks), expectedTypes);
        EXPECT_EQ(chunks[0].data, (Bytes{0, 0, 0, 2, 0, 0, 0, 2, 8, 6, 0, 0, 0}));
        EXPECT_TRUE(chunks.back().data.empty());

        const Bytes idat = Idat(chunks);
        Bytes rows(32);
        uLongf rowsSize = rows.size();
        ASSERT_EQ(uncompress(rows.data(), &rowsSize, idat.data(), static_cast<uLong>(idat.size())), Z_OK);
        rows.resize(rowsSize);
        EXPECT_EQ(rows, (Bytes{0, 1, 2, 3, 255, 4, 5, 6, 255, 0, 7, 8, 9, 255, 10, 11, 12, 255}));
    }
}

TEST(PngEncoder, RefusesEmptySizesAndShortRowsAndIgnoresExtraBytes) {
    const Bytes pixels = Pixels(false);
    const PngOptions options;
    EXPECT_FALSE(EncodePng(pixels, 0, 2, options));
    EXPECT_FALSE(EncodePng(pixels, 3, 0, options));
    EXPECT_FALSE(EncodePng(std::span(pixels).first(pixels.size() - 1), 3, 2, options)) << "one byte short";
    EXPECT_FALSE(EncodePng(pixels, 3, 3, options)) << "a row short";
    EXPECT_FALSE(EncodePngStream(pixels, 4, 2, options));
    EXPECT_FALSE(EncodePng({}, 1, 1, {PngColour::kAlwaysRgba, false, PngCompression::kFastest}));

    Bytes longer = pixels;
    longer.insert(longer.end(), {9, 9, 9, 9});
    EXPECT_EQ(EncodePng(longer, 3, 2, options), EncodePng(pixels, 3, 2, options));
}

}  // namespace
}  // namespace gw::codecs
