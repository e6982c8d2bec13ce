// Gathering the host's layer and writing the composed image back.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "glyphwright/editor/core/WriteBack.hpp"

namespace gw::editor {
namespace {

// One premultiplied pixel as an image of 1 by 1.
documents::RGBAImageRef onePixel(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    auto image = std::make_shared<documents::RGBAImage>(platform::Size{1, 1}, 1, 1, 4);
    std::uint8_t* p = image->bitmapData();
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
    return image;
}

TEST(WriteBack, UnpremultipliesInSinglePrecisionAndTruncates) {
    struct Case {
        std::uint8_t premultiplied, alpha, expected;
    };
    // Worked by hand: f = 255f / a in float, then trunc(value * f).
    const std::array<Case, 8> cases{{
        {7, 7, 254},      // 255f/7 = 36.428570f; 7 * f = 254.99998
        {5, 25, 51},      // 255f/25 = 10.2f rounds up in float: 5 * f = 51.0f (50 in double)
        {64, 128, 127},   // 64 * 1.9921875 = 127.5
        {0, 0, 0},        // transparent
        {200, 0, 0},      // alpha 0 gives colour 0 whatever the sample
        {255, 255, 255},  // opaque white stays
        {1, 255, 1},      // opaque keeps the value
        {1, 2, 127},      // 255f/2 = 127.5: 127.5 truncates to 127
    }};
    for (const auto& c : cases)
        EXPECT_EQ(unpremultiply(c.premultiplied, c.alpha), c.expected)
            << int(c.premultiplied) << " at alpha " << int(c.alpha);
}

TEST(WriteBack, WritesEachPixelWhereTheRecordSaysAndKeepsTheRest) {
    // 2 by 2 image into a 3 by 3 buffer of five bytes a pixel, rows of 16 bytes.
    auto image = std::make_shared<documents::RGBAImage>(platform::Size{2, 2}, 2, 2, 8);
    const std::array<std::uint8_t, 16> premultiplied{64, 32, 0, 128, 0, 0, 0, 0, 7, 7, 7, 7, 5, 10, 25, 25};
    std::copy(premultiplied.begin(), premultiplied.end(), image->bitmapData());
    std::vector<std::uint8_t> out(3 * 16, 0xEE);
    unloadImage(PixelBufferLayout{3, 3, 16, 5}, *image, out.data());

    const std::vector<std::uint8_t> expected{127,  63,   0,    128,  0xEE, 0,    0,    0,    0,    0xEE, 0xEE, 0xEE,
                                             0xEE, 0xEE, 0xEE, 0xEE, 254,  254,  254,  7,    0xEE, 51,   102,  255,
                                             25,   0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE,
                                             0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(out, expected);
}

TEST(WriteBack, WritesNoFurtherThanTheSmallerImage) {
    auto image = onePixel(10, 20, 30, 255);
    std::vector<std::uint8_t> out(2 * 4, 0xAB);
    unloadImage(PixelBufferLayout{2, 1, 8, 4}, *image, out.data());
    EXPECT_EQ(out, (std::vector<std::uint8_t>{10, 20, 30, 255, 0xAB, 0xAB, 0xAB, 0xAB}));
}

TEST(WriteBack, GathersTheFirstFourBytesOfWidePixels) {
    // 2 by 2 with eight bytes a pixel and a padded row of 20 bytes.
    std::vector<std::uint8_t> layer(2 * 20);
    for (std::size_t i = 0; i < layer.size(); ++i) layer[i] = static_cast<std::uint8_t>(i);
    const auto tight = gatherPixels(PixelBufferLayout{2, 2, 20, 8}, layer.data());
    EXPECT_EQ(tight, (std::vector<std::uint8_t>{0, 1, 2, 3, 8, 9, 10, 11, 20, 21, 22, 23, 28, 29, 30, 31}));
}

TEST(WriteBack, RefusesLayoutsThatDescribeNoBuffer) {
    struct Case {
        PixelBufferLayout layout;
        bool usable;
    };
    const std::array<Case, 7> cases{{
        {{2, 2, 8, 4}, true},
        {{2, 2, 7, 4}, false},  // a row shorter than its pixels
        {{2, 2, 8, 3}, false},  // fewer than four bytes a pixel
        {{0, 2, 8, 4}, false},
        {{2, -1, 8, 4}, false},
        {{2, 1, 0, 4}, true},  // one row needs no row bytes
        {{1, 2, 4, 8}, true},  // the last pixel needs only its four bytes
    }};
    for (const auto& c : cases)
        EXPECT_EQ(isUsableLayout(c.layout), c.usable) << c.layout.width << "x" << c.layout.height << " row "
                                                      << c.layout.rowBytes << " col " << c.layout.columnBytes;
    std::vector<std::uint8_t> out(8, 0x11);
    unloadImage(PixelBufferLayout{2, 2, 7, 4}, *onePixel(1, 1, 1, 255), out.data());
    EXPECT_EQ(out, std::vector<std::uint8_t>(8, 0x11));
}

}  // namespace
}  // namespace gw::editor
