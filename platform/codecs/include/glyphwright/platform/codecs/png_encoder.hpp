#pragma once
// The one PNG encoder: top-down straight-alpha RGBA rows in, a PNG stream
// out, 8 bits a sample. Each row is filtered as libpng chooses by default and
// the rows are deflated at zlib's default level, so a stream is no larger
// than libpng's default one; it holds no chunk but IHDR, one IDAT and IEND.
// Writers differ only in the colour type they want.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace gw::platform::codecs {

enum class PngColour {
    kRgbWhenOpaque,  // RGB when no pixel is transparent, else RGBA
    kAlwaysRgba,     // RGBA even when every pixel is opaque, for readers that take nothing else
};

// 4 * width bytes per row, at least height rows; any further bytes are
// ignored. None when a size is 0 or too large, or the rows are short.
std::optional<std::vector<std::uint8_t>> EncodeRgbaAsPng(std::span<const std::uint8_t> rgba, std::uint32_t width,
                                                         std::uint32_t height, PngColour colour);

// Whether the stream of these pixels stores alpha: some pixel is not opaque, or RGBA is asked for.
bool PngStoresAlpha(std::span<const std::uint8_t> rgba, PngColour colour);

}  // namespace gw::platform::codecs
