// The encoder's streams against libpng's: libpng decodes every one to the
// pixels encoded, and none is larger than libpng's own stream of the same
// pixels and colour type with libpng's default settings (zlib's default level).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "glyphwright/platform/codecs/png_encoder.hpp"
#include "glyphwright/testing/libpng_reference.hpp"

namespace gw::platform::codecs {
namespace {

using Bytes = std::vector<std::uint8_t>;

// True when every alpha is 255, and also for an empty buffer.
bool Opaque(const Bytes& rgba) {
    for (std::size_t i = 3; i < rgba.size(); i += 4) {
        if (rgba[i] != 255) return false;
    }
    return true;
}

enum class Kind { kRandom, kSmooth, kFlat };

// RGBA pixels of a kind; translucent images have some alpha below 255 (and some 0).
Bytes Image(std::uint32_t width, std::uint32_t height, Kind kind, bool translucent) {
    // Four bytes per pixel, rows top first.
    Bytes rgba(std::size_t{width} * height * 4);
    // The seed comes from the size, so each size gets its own noise and every run sees the same
    // pixels.
    std::uint32_t seed = width * 7919u + height;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            std::uint8_t* pixel = &rgba[(std::size_t{y} * width + x) * 4];
            for (int channel = 0; channel < 4; ++channel) {
                // A linear congruential step; only its top byte is used as noise.
                seed = seed * 1103515245u + 12345u;
                const auto noise = static_cast<std::uint8_t>(seed >> 24);
                switch (kind) {
                    case Kind::kRandom:
                        pixel[channel] = noise;
                        break;
                    case Kind::kSmooth:
                        // A gradient that changes with x and y at rates that differ per channel,
                        // plus 0 to 3 of noise.
                        pixel[channel] =
                            static_cast<std::uint8_t>(x * (channel + 1) + y * (3 - channel) + (noise >> 6));
                        break;
                    case Kind::kFlat:
                        pixel[channel] = static_cast<std::uint8_t>(60 * channel + 17);
                        break;
                }
            }
            // Opaque images force alpha to 255; translucent random images keep their noisy alpha.
            if (!translucent) {
                pixel[3] = 255;
            } else if (kind != Kind::kRandom) {
                // Every third diagonal is 0 and the rest run from 255 down to 192 as the low six
                // bits of x grow.
                pixel[3] = static_cast<std::uint8_t>((x + y) % 3 == 0 ? 0 : 255 - (x & 0x3f));
            }
        }
    }
    // Setting the first pixel's alpha below 255 keeps even a 1 x 1 translucent image from being
    // opaque.
    if (translucent) rgba[3] = 0x7f;  // at least one pixel transparent, even when 1 x 1
    return rgba;
}

struct Size {
    std::uint32_t width;
    std::uint32_t height;
};

// Byte 25 is the IHDR colour type: signature 8, chunk length 4, chunk type 4, width 4, height 4,
// bit depth 1. Type 6 carries alpha and 2 does not; alpha is expected when RGBA is forced or any
// pixel is below 255, and the libpng reference is made with that same choice.
void ExpectDecodedAndNoLargerThanLibpng(const Bytes& rgba, Size size, PngColour colour) {
    const auto png = EncodeRgbaAsPng(rgba, size.width, size.height, colour);
    ASSERT_TRUE(png);
    const bool alpha = colour == PngColour::kAlwaysRgba || !Opaque(rgba);
    ASSERT_GE(png->size(), 26u);
    EXPECT_EQ((*png)[25], alpha ? 6 : 2) << "colour type";
    EXPECT_EQ(gw::testing::DecodePngWithLibpng(*png), rgba);
    const Bytes reference = gw::testing::LibpngDefaultPng(rgba, size.width, size.height, alpha);
    ASSERT_FALSE(reference.empty());
    EXPECT_LE(png->size(), reference.size());
}

TEST(PngEncoderAgainstLibpng, EveryKindOfImageDecodesAsItWasAndIsNoLarger) {
    // Sizes include single rows and columns, odd and prime dimensions, and squares up to 512.
    const std::vector<Size> sizes = {{1, 1},    {2, 1},   {3, 2},     {1, 9},     {9, 1},     {5, 5},    {17, 3},
                                     {33, 1},   {1, 300}, {3, 700},   {64, 64},   {97, 61},   {128, 1},  {255, 2},
                                     {2, 1457}, {48, 48}, {128, 128}, {256, 256}, {300, 200}, {512, 512}};
    for (const Size size : sizes) {
        for (const Kind kind : {Kind::kRandom, Kind::kSmooth, Kind::kFlat}) {
            for (const bool translucent : {false, true}) {
                const Bytes rgba = Image(size.width, size.height, kind, translucent);
                for (const PngColour colour : {PngColour::kRgbWhenOpaque, PngColour::kAlwaysRgba}) {
                    SCOPED_TRACE(::testing::Message() << size.width << " x " << size.height << ", kind "
                                                      << static_cast<int>(kind) << ", translucent " << translucent
                                                      << ", always RGBA " << (colour == PngColour::kAlwaysRgba));
                    ExpectDecodedAndNoLargerThanLibpng(rgba, size, colour);
                }
            }
        }
    }
}

// Rows of 32768 bytes and more, and 32768 rows and more.
TEST(PngEncoderAgainstLibpng, WideAndTallImagesDecodeAsTheyWere) {
    // At 4 bytes a pixel, 8192 wide makes rows of exactly 32768 bytes, 8191 wide 32764 and 10923
    // wide 43692; the tall images reach 32768 rows.
    for (const Size size : {Size{8191, 2}, Size{8192, 2}, Size{10923, 1}, Size{1, 32767}, Size{1, 32768}}) {
        SCOPED_TRACE(::testing::Message() << size.width << " x " << size.height);
        ExpectDecodedAndNoLargerThanLibpng(Image(size.width, size.height, Kind::kSmooth, true), size,
                                           PngColour::kRgbWhenOpaque);
    }
}

TEST(PngEncoderAgainstLibpng, RefusesWhatLibpngRefuses) {
    // 1,000,001 white opaque pixels: one row past the 1,000,000 libpng accepts by default.
    const Bytes row(std::size_t{1'000'001} * 4, 255);
    EXPECT_TRUE(gw::testing::LibpngDefaultPng(row, 1'000'001, 1, false).empty());
    // The encoder must refuse both a width and a height over 1,000,000, and accept a width of
    // exactly 1,000,000.
    EXPECT_FALSE(EncodeRgbaAsPng(row, 1'000'001, 1, PngColour::kRgbWhenOpaque));
    EXPECT_FALSE(EncodeRgbaAsPng(row, 1, 1'000'001, PngColour::kRgbWhenOpaque));
    EXPECT_TRUE(EncodeRgbaAsPng(row, 1'000'000, 1, PngColour::kRgbWhenOpaque));
}

}  // namespace
}  // namespace gw::platform::codecs
