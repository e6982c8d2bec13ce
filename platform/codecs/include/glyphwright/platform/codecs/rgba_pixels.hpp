#pragma once
// Moving pixels between top-down RGBA rows and the codec library's 32-bit
// bitmaps, whose rows are bottom-up and whose channel order is the library's
// own (its FI_RGBA_* positions).
#include <FreeImage.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "glyphwright/platform/codecs/freeimage_handles.hpp"

namespace gw::platform::codecs {

// Fills every row of a 32-bit bitmap from RGBA rows (top row first) that
// lie rowBytes apart.
void CopyRgbaToBitmap(const std::uint8_t* rgba, std::size_t rowBytes, FIBITMAP* bitmap);

// Top-down RGBA rows (4 * width bytes each) of a 32-bit bitmap; empty for any
// other kind.
std::vector<std::uint8_t> RgbaFromBitmap(FIBITMAP* bitmap);

// A 32-bit copy of any bitmap the library decodes (16-bit samples and grey
// scaled to 8-bit colour); none when it has no pixels or cannot be converted.
BitmapPtr ConvertTo32BitRgba(FIBITMAP* bitmap);

// Decodes a whole stream of the given format into straight-alpha RGBA (rows
// top-down); empty when it does not decode to exactly width by height.
// Callers check the size its header declares before they call this.
std::vector<std::uint8_t> DecodeRgba(FREE_IMAGE_FORMAT format, std::span<const std::uint8_t> data, std::uint32_t width,
                                     std::uint32_t height);

}  // namespace gw::platform::codecs
