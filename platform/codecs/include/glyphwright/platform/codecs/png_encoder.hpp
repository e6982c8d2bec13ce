#pragma once
// The one PNG encoder: top-down straight-alpha RGBA rows in, a PNG stream
// out. The writers that use it want different bytes (icon readers that
// expect RGBA, files that carry a resolution or not), so those differences
// are options; everything else is the same for all of them.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "glyphwright/platform/codecs/freeimage_handles.hpp"

namespace gw::codecs {

enum class PngColour {
    kRgbWhenOpaque,  // the library's choice: RGB when no pixel is transparent, else RGBA
    kAlwaysRgba,     // 8-bit RGBA even when every pixel is opaque
};

enum class PngCompression { kFastest, kDefault };

struct PngOptions {
    PngColour colour = PngColour::kRgbWhenOpaque;
    bool resolution = false;  // a resolution chunk with the library's 72 pixels per inch
    PngCompression compression = PngCompression::kDefault;
};

// 4 * width bytes per row, at least height rows; any further bytes are
// ignored. Null when a size is 0 or too large, the rows are short or the
// codec fails.
MemoryPtr EncodePngStream(std::span<const std::uint8_t> rgba, std::uint32_t width, std::uint32_t height,
                          const PngOptions& options);

// The same bytes in a vector; none on failure.
std::optional<std::vector<std::uint8_t>> EncodePng(std::span<const std::uint8_t> rgba, std::uint32_t width,
                                                   std::uint32_t height, const PngOptions& options);

}  // namespace gw::codecs
