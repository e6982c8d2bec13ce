#include "glyphwright/platform/codecs/rgba_pixels.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "glyphwright/platform/codecs/freeimage_handles.hpp"

namespace gw::platform::codecs {
namespace {

TEST(RgbaPixels, TopRowFirstBecomesTheLibrarysBottomRowInItsChannelOrder) {
    EnsureFreeImageStarted();
    // Two by two pixels, rows 12 bytes apart (4 bytes of padding, 0xEE).
    const std::vector<std::uint8_t> rgba = {1,  2,  3,  4,  5,  6,  7,  8,  0xEE, 0xEE, 0xEE, 0xEE,
                                            11, 12, 13, 14, 15, 16, 17, 18, 0xEE, 0xEE, 0xEE, 0xEE};
    const BitmapPtr bitmap(FreeImage_Allocate(2, 2, 32));
    ASSERT_TRUE(bitmap);
    // A stride of 12 skips each row's four padding bytes, so no 0xEE reaches the bitmap.
    CopyRgbaToBitmap(rgba.data(), 12, bitmap.get());
    const BYTE* bottom = FreeImage_GetScanLine(bitmap.get(), 0);
    EXPECT_EQ(bottom[FI_RGBA_RED], 11);
    EXPECT_EQ(bottom[FI_RGBA_GREEN], 12);
    EXPECT_EQ(bottom[FI_RGBA_BLUE], 13);
    EXPECT_EQ(bottom[FI_RGBA_ALPHA], 14);
    EXPECT_EQ(bottom[4 + FI_RGBA_RED], 15);
    EXPECT_EQ(FreeImage_GetScanLine(bitmap.get(), 1)[4 + FI_RGBA_ALPHA], 8);

    const std::vector<std::uint8_t> back = {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16, 17, 18};
    // Reading back restores the top-first order and drops the padding: 2 by 2 pixels of 4 bytes
    // give 16.
    EXPECT_EQ(RgbaFromBitmap(bitmap.get()), back);
}

TEST(RgbaPixels, OnlyThirtyTwoBitBitmapsAreRead) {
    EnsureFreeImageStarted();
    const BitmapPtr grey(FreeImage_Allocate(2, 2, 8));
    ASSERT_TRUE(grey);
    // An 8-bit bitmap and a null pointer both give an empty vector.
    EXPECT_TRUE(RgbaFromBitmap(grey.get()).empty());
    EXPECT_TRUE(RgbaFromBitmap(nullptr).empty());
}

}  // namespace
}  // namespace gw::platform::codecs
