#pragma once
// Moving pixels between the host's buffers and the editor: gathering a layer
// whose pixels are wider than four bytes, and writing the composed image back
// un-premultiplied.

#include <cstdint>
#include <vector>

#include "glyphwright/documents/RGBAImage.hpp"

namespace gw::editor {

// How a host buffer is laid out: pixel (x, y) begins at
// base + y * rowBytes + x * columnBytes; its first four bytes are RGBA.
struct PixelBufferLayout {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t rowBytes = 0;
    std::int32_t columnBytes = 0;
};

// Whether the layout can describe a buffer at all: positive sizes, at least
// four bytes a pixel, rows that hold their pixels, and a size that fits the
// address space.
bool isUsableLayout(const PixelBufferLayout& layout);

// Copies the first four bytes of every source pixel into a tightly packed
// destination of width * 4 bytes a row. Nothing for an unusable layout.
void copyFirstFourBytes(const PixelBufferLayout& source, const std::uint8_t* pixels, std::uint8_t* destination);

// The tight copy of a layer as copyFirstFourBytes makes it; empty when the
// layout is unusable or the memory cannot be had.
std::vector<std::uint8_t> gatherPixels(const PixelBufferLayout& source, const std::uint8_t* pixels);

// One un-premultiplied channel: trunc(value * (255 / alpha)) computed in
// single precision; 0 for alpha 0.
std::uint8_t unpremultiply(std::uint8_t value, std::uint8_t alpha);

// Writes the premultiplied image into the destination as the layout
// describes it, up to the smaller of the two widths and heights: straight
// red, green, blue and the alpha. Bytes after the fourth of every pixel, and
// pixels outside the written area, are left as they were.
void unloadImage(const PixelBufferLayout& destination, const documents::RGBAImage& image, std::uint8_t* pixels);

}  // namespace gw::editor
