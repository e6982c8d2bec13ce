/*
 * Copies pixels between packed RGBA images and strided buffers described by PixelBufferLayout,
 * where a pixel starts every columnBytes and a row every rowBytes and only a pixel's first four
 * bytes are used. isUsableLayout is checked before any buffer is touched. gatherPixels packs a
 * buffer into a new vector of width times 4 times height bytes, and unloadImage writes an image's
 * premultiplied pixels into a buffer as unpremultiplied colour.
 */
#include "glyphwright/editor/core/WriteBack.hpp"

#include <algorithm>
#include <limits>
#include <new>

namespace gw::editor {
namespace {

std::size_t at(const PixelBufferLayout& layout, std::int32_t x, std::int32_t y) {
    // The offset is computed in size_t so large rows and heights do not overflow int arithmetic.
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(layout.rowBytes) +
           static_cast<std::size_t>(x) * static_cast<std::size_t>(layout.columnBytes);
}

}  // namespace

bool isUsableLayout(const PixelBufferLayout& layout) {
    if (layout.width <= 0 || layout.height <= 0 || layout.columnBytes < 4) return false;
    // The last pixel of a row needs only its four bytes: width 3 with columnBytes 8 needs 2*8+4 =
    // 20.
    const std::int64_t rowNeeds = static_cast<std::int64_t>(layout.width - 1) * layout.columnBytes + 4;
    // A single row never checks rowBytes, and a negative rowBytes then counts as 0 in the total.
    if (layout.height > 1 && layout.rowBytes < rowNeeds) return false;
    const std::int64_t rowBytes = std::max<std::int64_t>(layout.rowBytes, 0);
    const std::int64_t total = static_cast<std::int64_t>(layout.height - 1) * rowBytes + rowNeeds;
    // Height 2, rowBytes 24 and rowNeeds 20 give a total of 44 bytes, which must be positive and
    // no more than half the size_t range.
    return total > 0 && static_cast<std::uint64_t>(total) <= std::numeric_limits<std::size_t>::max() / 2;
}

void copyFirstFourBytes(const PixelBufferLayout& source, const std::uint8_t* pixels, std::uint8_t* destination) {
    if (!isUsableLayout(source) || pixels == nullptr || destination == nullptr) return;
    const std::size_t destinationRow = static_cast<std::size_t>(source.width) * 4;
    for (std::int32_t y = 0; y < source.height; ++y) {
        std::uint8_t* out = destination + static_cast<std::size_t>(y) * destinationRow;
        for (std::int32_t x = 0; x < source.width; ++x) std::copy_n(pixels + at(source, x, y), 4, out + x * 4);
    }
}

std::vector<std::uint8_t> gatherPixels(const PixelBufferLayout& source, const std::uint8_t* pixels) {
    std::vector<std::uint8_t> copy;
    if (!isUsableLayout(source) || pixels == nullptr) return copy;
    try {
        // A failed allocation gives an empty vector, the same result as an unusable layout.
        copy.resize(static_cast<std::size_t>(source.width) * 4 * static_cast<std::size_t>(source.height));
    } catch (const std::bad_alloc&) {
        return {};
    }
    copyFirstFourBytes(source, pixels, copy.data());
    return copy;
}

std::uint8_t unpremultiply(std::uint8_t value, std::uint8_t alpha) {
    // A fully transparent pixel gets colour 0 whatever its stored value.
    if (alpha == 0) return 0;
    // Single precision on purpose: hosts rely on these exact results
    // (premultiplied 5 at alpha 25 gives 51, not the 50 of double precision).
    const float factor = 255.0f / static_cast<float>(alpha);
    const float result = static_cast<float>(value) * factor;
    // Premultiplied colour never exceeds its alpha; the cap keeps a bad
    // sample from becoming an undefined conversion.
    return result >= 255.0f ? std::uint8_t{255} : static_cast<std::uint8_t>(result);
}

void unloadImage(const PixelBufferLayout& destination, const documents::RGBAImage& image, std::uint8_t* pixels) {
    if (!isUsableLayout(destination) || pixels == nullptr) return;
    // Only the overlap of buffer and image is written; buffer pixels outside it are left as they
    // were.
    const std::int32_t width = std::min(destination.width, image.pixelsWide());
    const std::int32_t height = std::min(destination.height, image.pixelsHigh());
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            const std::uint8_t* in = image.pixelAt(x, y);
            std::uint8_t* out = pixels + at(destination, x, y);
            const std::uint8_t alpha = in[3];
            out[0] = unpremultiply(in[0], alpha);
            out[1] = unpremultiply(in[1], alpha);
            out[2] = unpremultiply(in[2], alpha);
            out[3] = alpha;
        }
    }
}

}  // namespace gw::editor
