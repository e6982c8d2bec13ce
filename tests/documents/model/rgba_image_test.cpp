/*
 * Checks the RGBAImage factories, which copy 8-bit, four-sample source pixels into an image that
 * stores premultiplied RGBA. The RGBA, RGBX and XXXA initializers read the same source in
 * different ways, and initWithRGBAX adds a source pixel stride. initWithRGBAWrittenBy hands the
 * image's own buffer to a callback and premultiplies it in place once the callback returns.
 * Premultiplication truncates v * a / 255 in single precision. The factories tested here return no
 * image for sizes, strides or sources they refuse.
 */
#include "glyphwright/documents/RGBAImage.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace gw::documents {
namespace {

using Pixel = std::array<std::uint8_t, 4>;
using Initializer = RGBAImageRef (*)(const std::uint8_t*, gw::platform::Size, std::int32_t);

// Copies the four bytes at (x, y) so that whole pixels compare in one EXPECT_EQ.
Pixel pixelOf(const RGBAImage& image, int x, int y) {
    const std::uint8_t* p = image.pixelAt(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// One straight source pixel, and what each of the three initializers must make of it.
struct ModeCase {
    Pixel source;
    Pixel rgba, rgbx, xxxa;
};

class InitializerModes : public testing::TestWithParam<ModeCase> {};

TEST_P(InitializerModes, PremultiplyInEachMode) {
    const auto& c = GetParam();
    const struct {
        Initializer initializer;
        Pixel expected;
    } modes[] = {
        {&RGBAImage::initWithRGBA, c.rgba}, {&RGBAImage::initWithRGBX, c.rgbx}, {&RGBAImage::initWithXXXA, c.xxxa}};
    for (const auto& mode : modes) {
        // A 1 x 1 image with 4 row bytes, so only the mode decides the result.
        auto image = mode.initializer(c.source.data(), {1, 1}, 4);
        ASSERT_TRUE(image);
        EXPECT_EQ(pixelOf(*image, 0, 0), mode.expected);
    }
}

// RGBX premultiplies the colour by the source alpha but stores alpha 255. XXXA keeps only the
// alpha and writes grey premultiply(a, a) with alpha 255, so alpha 128 gives 128 * 128 / 255 =
// 64.25, truncated to 64.
INSTANTIATE_TEST_SUITE_P(
    Pixels, InitializerModes,
    testing::Values(ModeCase{{200, 100, 50, 255}, {200, 100, 50, 255}, {200, 100, 50, 255}, {255, 255, 255, 255}},
                    ModeCase{{200, 100, 50, 128}, {100, 50, 25, 128}, {100, 50, 25, 255}, {64, 64, 64, 255}},
                    ModeCase{{9, 8, 7, 0}, {0, 0, 0, 0}, {0, 0, 0, 255}, {0, 0, 0, 255}},
                    // 200/255*191 = 149.8: truncated, not rounded.
                    ModeCase{{200, 254, 1, 191}, {149, 190, 0, 191}, {149, 190, 0, 255}, {143, 143, 143, 255}}));

TEST(RGBAImagePremultiply, SinglePrecisionArithmetic) {
    // v*a/255 is exactly 31, 55 and 49 here; double precision would land just
    // below and truncate to one less, single precision lands on the integer.
    const struct {
        int value, alpha, expected;
    } cases[] = {{155, 51, 31}, {187, 75, 55}, {147, 85, 49},   {255, 255, 255},
                 {0, 255, 0},   {255, 0, 0},   {254, 128, 127}, {1, 254, 0}};
    // The remaining cases pin the ends: 254 at alpha 128 is 127.5 and truncates to 127, and 1 at
    // alpha 254 falls to 0.
    for (const auto& c : cases)
        EXPECT_EQ(RGBAImage::premultiply(static_cast<std::uint8_t>(c.value), static_cast<std::uint8_t>(c.alpha)),
                  c.expected)
            << c.value << " at alpha " << c.alpha;
}

TEST(RGBAImage, BitmapParameters) {
    std::vector<std::uint8_t> pixels(3 * 4 * 2, 255);
    // Fractional sizes are truncated to whole pixels, so 3.9 x 2.2 becomes 3 x 2, while size()
    // keeps the floats. 12 row bytes is exactly 3 pixels of 4 bytes.
    auto image = RGBAImage::initWithRGBA(pixels.data(), {3.9f, 2.2f}, 12);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelsWide(), 3);
    EXPECT_EQ(image->pixelsHigh(), 2);
    EXPECT_EQ(image->size(), (gw::platform::Size{3.9f, 2.2f}));
    EXPECT_EQ(image->bytesPerRow(), 12);
    EXPECT_EQ(image->bitsPerSample(), 8);
    EXPECT_EQ(image->samplesPerPixel(), 4);
    EXPECT_TRUE(image->hasAlpha());
    EXPECT_FALSE(image->isPlanar());
    EXPECT_STREQ(image->colorSpaceName(), "NSDeviceRGBColorSpace");
}

TEST(RGBAImage, WiderRowsSkipTheExtraSourceBytesAndKeepTheRowBytes) {
    // Two pixels per row, 12 bytes per row: bytes 8..11 of each row are padding.
    const std::vector<std::uint8_t> source = {
        10, 20, 30, 255, 40, 50, 60, 255, 99, 99, 99, 99,  //
        70, 80, 90, 255, 1,  2,  3,  255, 99, 99, 99, 99,
    };
    auto image = RGBAImage::initWithRGBA(source.data(), {2, 2}, 12);
    ASSERT_TRUE(image);
    // Row bytes stay at the source's 12 rather than shrinking to the 8 that the pixels need.
    EXPECT_EQ(image->bytesPerRow(), 12);
    EXPECT_EQ(pixelOf(*image, 1, 0), (Pixel{40, 50, 60, 255}));
    EXPECT_EQ(pixelOf(*image, 0, 1), (Pixel{70, 80, 90, 255}));
    EXPECT_EQ(pixelOf(*image, 1, 1), (Pixel{1, 2, 3, 255}));
}

TEST(RGBAImage, WiderSourcePixelsReadTheirFirstFourBytes) {
    // Six bytes per source pixel: red, green, blue, alpha and two bytes to skip.
    const std::vector<std::uint8_t> source = {200, 100, 50, 128, 7, 7, 10, 20, 30, 255, 7, 7};
    // Row bytes 12 hold two 6-byte pixels. The first pixel is premultiplied at alpha 128: 200, 100
    // and 50 become 100, 50 and 25.
    auto image = RGBAImage::initWithRGBAX(source.data(), {2, 1}, 12, 6);
    ASSERT_TRUE(image);
    EXPECT_EQ(pixelOf(*image, 0, 0), (Pixel{100, 50, 25, 128}));
    EXPECT_EQ(pixelOf(*image, 1, 0), (Pixel{10, 20, 30, 255}));
}

TEST(RGBAImage, RefusesSizesAndStridesThatWouldLeaveTheBuffer) {
    std::vector<std::uint8_t> pixels(64, 0);
    const gw::platform::Size two{2, 2};
    EXPECT_FALSE(RGBAImage::initWithRGBA(pixels.data(), two, 7));                    // row bytes below width*4
    EXPECT_FALSE(RGBAImage::initWithRGBAX(pixels.data(), two, 8, 3));                // bytes per pixel below 4
    EXPECT_FALSE(RGBAImage::initWithRGBAX(pixels.data(), two, 8, 8));                // second pixel past the row
    EXPECT_FALSE(RGBAImage::initWithRGBA(pixels.data(), {0, 2}, 8));                 // empty
    EXPECT_FALSE(RGBAImage::initWithRGBA(pixels.data(), {-3, 2}, 8));                // negative
    EXPECT_FALSE(RGBAImage::initWithRGBA(pixels.data(), {NAN, 2}, 8));               // not a number
    EXPECT_FALSE(RGBAImage::initWithRGBA(pixels.data(), {1e9f, 1e9f}, 2000000000));  // far too large
    EXPECT_FALSE(RGBAImage::initWithRGBA(nullptr, two, 8));
    // Two 8-byte pixels fill a 16-byte row exactly, and two such rows fit in the 64-byte buffer.
    EXPECT_TRUE(RGBAImage::initWithRGBAX(pixels.data(), two, 16, 8));
}

TEST(RGBAImage, WrittenBySamplesArePremultipliedWhereTheyLie) {
    // Opaque, half, clear and truncated pixels side by side in a row, with
    // four bytes past the pixels that the image zeroes.
    const std::vector<std::uint8_t> straight = {
        10,  20,  30, 255, 200, 100, 50,  128, 9, 8, 7, 0, 200, 254, 1, 191, 77, 77, 77, 77,  //
        255, 254, 1,  255, 255, 255, 255, 1,   0, 0, 0, 0, 1,   2,   3, 4,   77, 77, 77, 77};
    std::uint8_t* written = nullptr;
    // The callback writes straight values into the image's own buffer, as the pointer check below
    // shows, and premultiplication happens after it returns.
    const auto image = RGBAImage::initWithRGBAWrittenBy({4, 2}, 20, [&](std::uint8_t* pixels) {
        written = pixels;
        std::copy(straight.begin(), straight.end(), pixels);
        return true;
    });
    ASSERT_TRUE(image);
    EXPECT_EQ(image->bitmapData(), written);
    // 20 row bytes leave 4 bytes past the 16 pixel bytes of each row.
    EXPECT_EQ(image->bytesPerRow(), 20);
    EXPECT_EQ(pixelOf(*image, 0, 0), (Pixel{10, 20, 30, 255}));
    EXPECT_EQ(pixelOf(*image, 1, 0), (Pixel{100, 50, 25, 128}));
    EXPECT_EQ(pixelOf(*image, 2, 0), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(pixelOf(*image, 3, 0), (Pixel{149, 190, 0, 191}));
    EXPECT_EQ(pixelOf(*image, 0, 1), (Pixel{255, 254, 1, 255}));
    EXPECT_EQ(pixelOf(*image, 1, 1), (Pixel{1, 1, 1, 1}));  // 255/255*1
    EXPECT_EQ(pixelOf(*image, 2, 1), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(pixelOf(*image, 3, 1), (Pixel{0, 0, 0, 4}));  // 3/255*4 = 0.05
    for (int y = 0; y < 2; ++y)
        for (int i = 16; i < 20; ++i) EXPECT_EQ(image->bitmapData()[y * 20 + i], 0) << y << " " << i;
}

TEST(RGBAImage, WrittenByRefusedSizeOrFailedFillGivesNoImage) {
    int calls = 0;
    // Always returns true, and counts how often the image calls it.
    const auto count = [&](std::uint8_t*) { return ++calls > 0; };
    EXPECT_FALSE(RGBAImage::initWithRGBAWrittenBy({2, 2}, 7, count));
    EXPECT_FALSE(RGBAImage::initWithRGBAWrittenBy({0, 2}, 8, count));
    EXPECT_FALSE(RGBAImage::initWithRGBAWrittenBy({1e9f, 1e9f}, 2000000000, count));
    // Refused sizes are rejected before the callback is ever called.
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(RGBAImage::initWithRGBAWrittenBy({2, 2}, 8, [](std::uint8_t*) { return false; }));
    EXPECT_TRUE(RGBAImage::initWithRGBAWrittenBy({2, 2}, 8, count));
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace gw::documents
