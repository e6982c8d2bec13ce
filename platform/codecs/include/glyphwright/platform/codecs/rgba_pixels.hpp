#pragma once
// Moving pixels between top-down RGBA rows and the codec library's 32-bit
// bitmaps, whose rows are bottom-up and whose channel order is the library's
// own (its FI_RGBA_* positions).
#include <FreeImage.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gw::codecs {

// Fills every row of a 32-bit bitmap from RGBA rows (top row first) that
// lie rowBytes apart.
void CopyRgbaToBitmap(const std::uint8_t* rgba, std::size_t rowBytes, FIBITMAP* bitmap);

// Top-down RGBA rows (4 * width bytes each) of a 32-bit bitmap; empty for any
// other kind.
std::vector<std::uint8_t> RgbaFromBitmap(FIBITMAP* bitmap);

}  // namespace gw::codecs
