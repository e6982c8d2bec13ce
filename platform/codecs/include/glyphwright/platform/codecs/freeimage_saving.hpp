#pragma once
// Encoding a bitmap into bytes through the codec library. Its own memory
// streams leave the gap of a seek past the end (libtiff's word alignment)
// uninitialised, so encoders write into a MemoryFile instead.
#include <FreeImage.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace gw::platform::codecs {

// The encoded file, or none when the library fails.
std::optional<std::vector<std::uint8_t>> SaveToBytes(FREE_IMAGE_FORMAT format, FIBITMAP* bitmap, int flags);

}  // namespace gw::platform::codecs
