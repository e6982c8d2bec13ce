#pragma once
// The start of a PNG stream, read without decoding: the signature, then the
// header chunk (length, "IHDR", width, height, depth, colour type, ...).
#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace gw::platform::codecs {

inline constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

bool HasPngSignature(std::span<const std::uint8_t> data);

struct PngHeader {
    std::uint32_t chunkLength = 0;  // 13 in a valid stream
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::optional<std::uint8_t> colorType;  // none when the stream stops before it
};
// None unless the data start with the signature and an "IHDR" chunk that
// holds at least the width and height.
std::optional<PngHeader> ReadPngHeader(std::span<const std::uint8_t> data);

}  // namespace gw::platform::codecs
