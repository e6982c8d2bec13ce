// Moving pixels between our top-down RGBA rows and FreeImage bitmaps, whose
// rows are bottom-up and whose 32-bit pixels follow the library's channel
// order; the channel positions are taken from FreeImage's own macros.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "glyphwright/documents/images/FreeImageHandles.hpp"
#include "glyphwright/platform/codecs/rgba_pixels.hpp"

namespace gw::documents {

// An 8-bit bitmap of palette indices (top row first); the palette is zeroed.
BitmapPtr BitmapFromIndices(const uint8_t* indices, int width, int height, std::size_t rowBytes);

// Top-down RGBA rows of a 32-bit bitmap; empty for any other kind.
using platform::codecs::RgbaFromBitmap;

struct DecodedImage {
    int width = 0;  // 0, 0, 0 when the stream could not be decoded
    int height = 0;
    int bitsPerPixel = 0;
    std::vector<uint8_t> rgba;  // top-down RGBA, only for 32-bit images
};
DecodedImage DecodeImage(FREE_IMAGE_FORMAT format, std::span<const uint8_t> bytes);

// The encoded file, or none when the library fails.
std::optional<std::vector<uint8_t>> EncodeImage(FREE_IMAGE_FORMAT format, FIBITMAP* bitmap, int flags);

// The encoded file in a new growing memory stream, or null when the library fails.
MemoryPtr SaveToMemoryStream(FREE_IMAGE_FORMAT format, FIBITMAP* bitmap, int flags);

// The bytes held by a memory stream (valid while the stream lives).
using platform::codecs::StreamBytes;

}  // namespace gw::documents
