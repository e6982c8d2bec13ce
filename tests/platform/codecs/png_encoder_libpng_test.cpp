// The encoder's streams against libpng's own with the settings the codec library
// uses, and against zlib's compress2 for an opaque image kept RGBA: byte for byte.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "glyphwright/platform/byte_order.hpp"
#include "glyphwright/platform/codecs/png_encoder.hpp"
#include "glyphwright/platform/codecs/png_header.hpp"

namespace gw::codecs {
namespace {

using Bytes = std::vector<std::uint8_t>;

void AppendToBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void FlushNothing(png_structp) {}

bool Opaque(const Bytes& rgba) {
    for (std::size_t i = 3; i < rgba.size(); i += 4) {
        if (rgba[i] != 255) return false;
    }
    return true;
}

// libpng with the codec library's settings: the none, sub and Paeth filters and the
// filtered strategy. Empty when libpng fails.
Bytes LibpngStreamOfRows(const Bytes& rows, std::uint32_t width, std::uint32_t height, bool alpha, bool resolution,
                         int level) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, AppendToBytes, FlushNothing);
    if (resolution) png_set_pHYs(png, info, 2835, 2835, PNG_RESOLUTION_METER);
    if (level != Z_DEFAULT_COMPRESSION) png_set_compression_level(png, level);
    png_set_compression_strategy(png, Z_FILTERED);
    png_set_filter(png, 0, PNG_FILTER_NONE | PNG_FILTER_SUB | PNG_FILTER_PAETH);
    png_set_IHDR(png, info, width, height, 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    for (std::uint32_t y = 0; y < height; ++y)
        png_write_row(png, rows.data() + std::size_t{y} * width * (alpha ? 4 : 3));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// RGB when no pixel is transparent, as the codec library stores it.
Bytes LibpngStream(const Bytes& rgba, std::uint32_t width, std::uint32_t height, bool resolution, int level) {
    const bool alpha = !Opaque(rgba);
    Bytes rows;
    for (std::size_t i = 0; i < rgba.size(); ++i) {
        if (alpha || i % 4 != 3) rows.push_back(rgba[i]);
    }
    return LibpngStreamOfRows(rows, width, height, alpha, resolution, level);
}

void AppendChunk(Bytes& out, const char* type, const Bytes& data) {
    platform::AppendU32BE(out, static_cast<std::uint32_t>(data.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    platform::AppendU32BE(out, static_cast<std::uint32_t>(crc32(0L, typed.data(), static_cast<uInt>(typed.size()))));
}

// An opaque image kept RGBA: unfiltered rows through compress2, one IDAT chunk.
Bytes PlainStream(const Bytes& rgba, std::uint32_t width, std::uint32_t height, bool resolution, int level) {
    Bytes raw;
    for (std::uint32_t y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), rgba.begin() + y * width * 4, rgba.begin() + (y + 1) * width * 4);
    }
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes compressed(size);
    EXPECT_EQ(compress2(compressed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), level), Z_OK);
    compressed.resize(size);
    Bytes png(kPngSignature.begin(), kPngSignature.end());
    Bytes header;
    platform::AppendU32BE(header, width);
    platform::AppendU32BE(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0});
    AppendChunk(png, "IHDR", header);
    if (resolution) AppendChunk(png, "pHYs", {0, 0, 0x0B, 0x13, 0, 0, 0x0B, 0x13, 1});
    AppendChunk(png, "IDAT", compressed);
    AppendChunk(png, "IEND", {});
    return png;
}

enum class Kind { kRandom, kSmooth, kFlat };

// RGBA pixels of a kind; translucent images have some alpha below 255 (and some 0).
Bytes Image(std::uint32_t width, std::uint32_t height, Kind kind, bool translucent) {
    Bytes rgba(std::size_t{width} * height * 4);
    std::uint32_t seed = width * 7919u + height;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            std::uint8_t* pixel = &rgba[(std::size_t{y} * width + x) * 4];
            for (int channel = 0; channel < 4; ++channel) {
                seed = seed * 1103515245u + 12345u;
                const auto noise = static_cast<std::uint8_t>(seed >> 24);
                switch (kind) {
                    case Kind::kRandom:
                        pixel[channel] = noise;
                        break;
                    case Kind::kSmooth:
                        pixel[channel] =
                            static_cast<std::uint8_t>(x * (channel + 1) + y * (3 - channel) + (noise >> 6));
                        break;
                    case Kind::kFlat:
                        pixel[channel] = static_cast<std::uint8_t>(60 * channel + 17);
                        break;
                }
            }
            if (!translucent) {
                pixel[3] = 255;
            } else if (kind != Kind::kRandom) {
                pixel[3] = static_cast<std::uint8_t>((x + y) % 3 == 0 ? 0 : 255 - (x & 0x3f));
            }
        }
    }
    if (translucent) rgba[3] = 0x7f;  // at least one pixel transparent, even when 1 x 1
    return rgba;
}

struct Size {
    std::uint32_t width;
    std::uint32_t height;
};

void ExpectSameAsReference(const Bytes& rgba, Size size, PngColour colour, bool resolution,
                           PngCompression compression) {
    const int level = compression == PngCompression::kFastest ? Z_BEST_SPEED : Z_DEFAULT_COMPRESSION;
    const Bytes expected = colour == PngColour::kAlwaysRgba && Opaque(rgba)
                               ? PlainStream(rgba, size.width, size.height, resolution, level)
                               : LibpngStream(rgba, size.width, size.height, resolution, level);
    ASSERT_FALSE(expected.empty());
    const auto png = EncodePng(rgba, size.width, size.height, {colour, resolution, compression});
    ASSERT_TRUE(png);
    ASSERT_EQ(png->size(), expected.size());
    const auto firstDifference = std::mismatch(png->begin(), png->end(), expected.begin()).first;
    EXPECT_EQ(firstDifference, png->end()) << "first difference at byte " << (firstDifference - png->begin());
}

TEST(PngEncoderAgainstLibpng, EveryKindOfImageGivesTheSameBytes) {
    // 2 x 1457 and 2 x 1667: random opaque rows whose second IDAT chunk starts with a
    // byte that reads like the zlib header, which only the first chunk may have narrowed.
    const std::vector<Size> sizes = {{1, 1},   {2, 1},   {3, 2},    {1, 9},    {9, 1},     {5, 5},
                                     {17, 3},  {33, 1},  {1, 300},  {3, 700},  {64, 64},   {97, 61},
                                     {128, 1}, {255, 2}, {2, 1457}, {2, 1667}, {256, 256}, {300, 200}};
    for (const Size size : sizes) {
        for (const Kind kind : {Kind::kRandom, Kind::kSmooth, Kind::kFlat}) {
            for (const bool translucent : {false, true}) {
                const Bytes rgba = Image(size.width, size.height, kind, translucent);
                for (const PngColour colour : {PngColour::kRgbWhenOpaque, PngColour::kAlwaysRgba}) {
                    for (const PngCompression compression : {PngCompression::kFastest, PngCompression::kDefault}) {
                        for (const bool resolution : {false, true}) {
                            SCOPED_TRACE(testing::Message()
                                         << size.width << " x " << size.height << ", kind " << static_cast<int>(kind)
                                         << ", translucent " << translucent << ", always RGBA "
                                         << (colour == PngColour::kAlwaysRgba) << ", fastest "
                                         << (compression == PngCompression::kFastest) << ", resolution " << resolution);
                            ExpectSameAsReference(rgba, size, colour, resolution, compression);
                        }
                    }
                }
            }
        }
    }
}

// libpng narrows the window for small images and writes the narrower size in the zlib
// header: one-pixel-wide images whose data sit on either side of each step.
TEST(PngEncoderAgainstLibpng, WindowSizeStepsGiveTheSameBytes) {
    const std::vector<std::size_t> steps = {250, 256, 512, 762, 1024, 1786, 2048, 3834, 4096, 7930, 8192, 16122, 16384};
    for (const bool translucent : {false, true}) {
        const std::size_t rowBytes = translucent ? 5 : 4;
        for (std::uint32_t height = 1; height <= 16384 / rowBytes + 2; ++height) {
            const std::size_t bytes = height * rowBytes;
            const bool nearStep = std::any_of(steps.begin(), steps.end(), [&](std::size_t step) {
                return bytes + rowBytes >= step && bytes <= step + rowBytes;
            });
            if (!nearStep && height > 4) continue;
            SCOPED_TRACE(testing::Message() << "1 x " << height << ", translucent " << translucent);
            const Bytes rgba = Image(1, height, Kind::kSmooth, translucent);
            ExpectSameAsReference(rgba, {1, height}, PngColour::kRgbWhenOpaque, false, PngCompression::kDefault);
        }
    }
}

// Rows of 32768 bytes and more, and 32768 rows and more, are measured differently.
TEST(PngEncoderAgainstLibpng, WideAndTallImagesGiveTheSameBytes) {
    for (const Size size : {Size{8191, 2}, Size{8192, 2}, Size{10923, 1}, Size{1, 32767}, Size{1, 32768}}) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        ExpectSameAsReference(Image(size.width, size.height, Kind::kSmooth, true), size, PngColour::kRgbWhenOpaque,
                              true, PngCompression::kFastest);
    }
}

TEST(PngEncoderAgainstLibpng, RefusesWhatLibpngRefuses) {
    const Bytes row(std::size_t{1'000'001} * 4, 255);
    EXPECT_TRUE(LibpngStream(row, 1'000'001, 1, false, Z_BEST_SPEED).empty());
    EXPECT_FALSE(EncodePng(row, 1'000'001, 1, {}));
    EXPECT_FALSE(EncodePng(row, 1, 1'000'001, {}));
    EXPECT_TRUE(EncodePng(row, 1'000'000, 1, {}));
}

}  // namespace
}  // namespace gw::codecs
