// PNG streams that always hold 8-bit RGBA. The image library stores an
// image without any transparent pixel as RGB, which icon readers that expect
// RGBA (ours among them) refuse; icon entries go through here instead.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "glyphwright/documents/images/freeimage_handles.hpp"

namespace gw::images {

// The colour type byte of a PNG stream's header chunk; -1 when there is none.
int PngColorType(std::span<const uint8_t> png);

// An 8-bit RGBA PNG of top-down RGBA rows; empty on failure.
std::vector<uint8_t> EncodeRgbaPng(const uint8_t* rgba, int32_t width, int32_t height);

// The RGBA rows as an RGBA PNG in a memory stream: the library's encoding
// when it kept the alpha channel, else EncodeRgbaPng's. Null on failure.
MemoryPtr EncodeRgbaPngStream(FIBITMAP* bitmap, const uint8_t* rgba, int32_t width, int32_t height);

}  // namespace gw::images
