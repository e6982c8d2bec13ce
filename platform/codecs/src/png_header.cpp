/*
 * Recognises a PNG by its eight-byte signature. It reads the first chunk's length, type, width and
 * height from fixed offsets, plus the colour type when the data reach that far.
 */
#include "glyphwright/platform/codecs/png_header.hpp"

#include <algorithm>

#include "glyphwright/platform/byte_order.hpp"

namespace gw::platform::codecs {

bool HasPngSignature(std::span<const std::uint8_t> data) {
    return data.size() >= kPngSignature.size() && std::equal(kPngSignature.begin(), kPngSignature.end(), data.begin());
}

std::optional<PngHeader> ReadPngHeader(std::span<const std::uint8_t> data) {
    constexpr std::uint32_t kIhdr = 0x49484452;  // "IHDR"
    if (!HasPngSignature(data)) return std::nullopt;
    // After the 8-byte signature come length at 8, type at 12, width at 16 and height at 20. Each
    // read is none if the data stop short.
    const auto length = platform::ReadU32BE(data, 8);
    const auto type = platform::ReadU32BE(data, 12);
    const auto width = platform::ReadU32BE(data, 16);
    const auto height = platform::ReadU32BE(data, 20);
    if (!length || type != kIhdr || !width || !height) return std::nullopt;
    PngHeader header{*length, *width, *height, std::nullopt};
    // Byte 24 is the bit depth and 25 the colour type, so the data need 26 bytes for it.
    if (data.size() > 25) header.colorType = data[25];
    return header;
}

}  // namespace gw::platform::codecs
