#pragma once
// PNG streams in memory for the icns elements that hold them.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "glyphwright/platform/codecs/png_header.hpp"

namespace gw::platform::mac {

// Straight-alpha RGBA, rows top-down, 4 * width bytes per row.
struct RgbaPixels {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;
};

using platform::codecs::HasPngSignature;

// Width and height from the stream's header chunk, without decoding.
std::optional<std::pair<std::uint32_t, std::uint32_t>> PngDimensions(std::span<const std::uint8_t> data);

enum class PixelOrder { kRGBA, kARGB };

// The PNG stream an icns element holds for straight-alpha pixels: 8 bits a
// sample, RGB when every pixel is opaque; none when the pixels are short.
std::optional<std::vector<std::uint8_t>> EncodeIcnsElementPng(std::span<const std::uint8_t> pixels, std::uint32_t width,
                                                              std::uint32_t height,
                                                              PixelOrder order = PixelOrder::kRGBA);

// Decodes a PNG of at most maxDimension pixels a side into straight-alpha RGBA.
std::optional<RgbaPixels> DecodePng(std::span<const std::uint8_t> data, std::uint32_t maxDimension);

}  // namespace gw::platform::mac
