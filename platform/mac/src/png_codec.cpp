/*
 * Moves images between PNG data and raw pixel buffers. It reads the size from the PNG header,
 * encodes icns element pixels as PNG (converting ARGB to RGBA first), and decodes PNG to RGBA
 * after a size check. The decode is given the size taken from the header.
 */
#include "glyphwright/platform/mac/png_codec.hpp"

#include "glyphwright/platform/codecs/png_encoder.hpp"
#include "glyphwright/platform/codecs/png_header.hpp"
#include "glyphwright/platform/codecs/rgba_pixels.hpp"
#include "glyphwright/platform/mac/icns_argb.hpp"

namespace gw::platform::mac {

namespace codecs = platform::codecs;

std::optional<std::pair<std::uint32_t, std::uint32_t>> PngDimensions(std::span<const std::uint8_t> data) {
    const std::optional<codecs::PngHeader> header = codecs::ReadPngHeader(data);
    if (!header) return std::nullopt;
    return std::make_pair(header->width, header->height);
}

std::optional<std::vector<std::uint8_t>> EncodeIcnsElementPng(std::span<const std::uint8_t> pixels, std::uint32_t width,
                                                              std::uint32_t height, PixelOrder order) {
    // Dividing instead of multiplying avoids overflow. For example, width 16 and height 16 need
    // 1024 bytes, and 1023 bytes gives 1023/4/16 = 15 < 16, so it is refused. Bytes past the image
    // are dropped by first().
    if (width == 0 || height == 0 || pixels.size() / 4 / width < height) return std::nullopt;
    const std::span<const std::uint8_t> used = pixels.first(std::size_t{width} * height * 4);
    // The converted buffer must outlive the encode call below, so it is held here. It stays empty
    // when the pixels are already RGBA.
    const std::vector<std::uint8_t> rgba = order == PixelOrder::kARGB ? ArgbToRgba(used) : std::vector<std::uint8_t>{};
    return codecs::EncodeRgbaAsPng(order == PixelOrder::kARGB ? std::span<const std::uint8_t>(rgba) : used, width,
                                   height, codecs::PngColour::kRgbWhenOpaque);
}

std::optional<RgbaPixels> DecodePng(std::span<const std::uint8_t> data, std::uint32_t maxDimension) {
    auto dimensions = PngDimensions(data);
    // Zero-sized or oversize images are refused before any pixels are decoded.
    if (!dimensions || dimensions->first == 0 || dimensions->second == 0 || dimensions->first > maxDimension ||
        dimensions->second > maxDimension) {
        return std::nullopt;
    }
    auto rgba = codecs::DecodeRgba(FIF_PNG, data, dimensions->first, dimensions->second);
    // An empty pixel buffer is treated as a failed decode.
    if (rgba.empty()) return std::nullopt;
    return RgbaPixels{dimensions->first, dimensions->second, std::move(rgba)};
}

}  // namespace gw::platform::mac
