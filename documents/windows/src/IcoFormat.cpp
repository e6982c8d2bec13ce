/*
 * Provides the byte-level helpers for icon images. These convert little-endian words, size a DIB,
 * and map between bit counts and the engine's four depth levels. They also check that a reduced
 * paletted image or an RGBA image has all the data it claims, and serialise it as an icon DIB. The
 * serialised DIB is a header with the height doubled, a palette, colour rows and AND-mask rows,
 * all bottom row first. AppendDibImage expects an image that has passed the matching completeness
 * check: it reads rows by the image's own strides without bounds checks.
 */
#include "glyphwright/documents/windows/IcoFormat.hpp"

#include <bit>

#include "glyphwright/platform/byte_order.hpp"

namespace gw::documents {

// Reads a little-endian value into host order. It returns the value unchanged on a little-endian
// host and reverses the bytes otherwise, so 0x11223344 becomes 0x44332211.
uint32_t SwapDWORD(uint32_t value) {
    if constexpr (std::endian::native == std::endian::little) return value;
    return ((value & 0xffu) << 24) | ((value & 0xff00u) << 8) | ((value >> 8) & 0xff00u) | (value >> 24);
}

uint16_t SwapWORD(uint16_t value) {
    if constexpr (std::endian::native == std::endian::little) return value;
    return static_cast<uint16_t>((value << 8) | (value >> 8));
}

// Total bytes of a DIB: the header, 4 bytes per palette colour, then height rows each of colour
// and of mask at their padded strides.
int64_t BytesInImage(int64_t width, int64_t height, int64_t colorsUsed, int64_t bitCount) {
    const auto colorStride =
        static_cast<int64_t>(platform::DibColorStride(static_cast<uint64_t>(width), static_cast<uint64_t>(bitCount)));
    const auto maskStride = static_cast<int64_t>(platform::DibMaskStride(static_cast<uint64_t>(width)));
    return static_cast<int64_t>(kBitmapHeaderSize) + 4 * colorsUsed + height * colorStride + height * maskStride;
}

void Invert(std::size_t count, uint8_t* bytes) {
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(~bytes[i]);
}

// Depths 0 to 3 stand for 1, 4, 8 and 24/32 bits. Any other bit count gives -1.
int32_t DepthForBitCount(int64_t bitCount) {
    switch (bitCount) {
        case 1:
            return 0;
        case 4:
            return 1;
        case 8:
            return 2;
        case 24:
        case 32:
            return 3;
        default:
            return -1;
    }
}

// Depth 3 maps back to 32, so a 24-bit image does not round-trip its bit count.
int32_t BitCountForDepth(int32_t depth) {
    switch (depth) {
        case 0:
            return 1;
        case 1:
            return 4;
        case 2:
            return 8;
        case 3:
            return 32;
        default:
            return 0;
    }
}

// The caller must supply at least kIcoDirectoryEntrySize readable bytes.
IcoDirectoryEntry DecodeDirectoryEntry(const uint8_t* bytes) {
    return *platform::DecodeIcoDirectoryEntry(std::span(bytes, kIcoDirectoryEntrySize));
}

namespace {

bool IsPaletted(int32_t bitCount) { return bitCount == 1 || bitCount == 4 || bitCount == 8; }

// Bytes for a row with no padding, rounded up. Example: width 10 at 4 bits gives (40 + 7) / 8 = 5.
uint64_t PackedRowBytes(uint64_t width, uint64_t bits) { return (width * bits + 7) / 8; }

// The header and the palette (blue, green, red, 0 per entry), with room reserved for the rows.
void AppendDibHeader(std::vector<uint8_t>& out, int32_t w, int32_t h, int32_t bitCount, std::span<const uint8_t> colors,
                     int32_t numColors) {
    out.reserve(out.size() + static_cast<std::size_t>(BytesInImage(w, h, numColors, bitCount)));
    platform::AppendU32LE(out, static_cast<uint32_t>(kBitmapHeaderSize));
    platform::AppendU32LE(out, static_cast<uint32_t>(w));
    // The stored height is doubled because the DIB carries both the colour rows and the mask rows.
    platform::AppendU32LE(out, static_cast<uint32_t>(2 * h));
    platform::AppendU16LE(out, 1);
    platform::AppendU16LE(out, static_cast<uint16_t>(bitCount));
    for (int i = 0; i < 4; ++i) platform::AppendU32LE(out, 0);  // compression, image size, both resolutions
    platform::AppendU32LE(out, static_cast<uint32_t>(numColors));
    // The count of important colours is 0.
    platform::AppendU32LE(out, 0);
    for (int32_t i = 0; i < numColors; ++i) {
        const uint8_t* rgb = colors.data() + 3 * i;
        out.insert(out.end(), {rgb[2], rgb[1], rgb[0], 0});
    }
}

}  // namespace

// Checks a paletted image for sizes and buffers that AppendDibImage can read in full. Row widths
// must cover the packed row, both buffers must hold height rows, and the table must hold exactly
// 2^bitCount colours.
bool ReducedImageIsComplete(const ReducedImage& image) {
    if (image.width < 1 || image.height < 1 || !IsPaletted(image.bitCount)) return false;
    const uint64_t width = static_cast<uint64_t>(image.width);
    const uint64_t height = static_cast<uint64_t>(image.height);
    if (image.dataRowBytes < PackedRowBytes(width, static_cast<uint64_t>(image.bitCount))) return false;
    if (image.maskRowBytes < PackedRowBytes(width, 1)) return false;
    // The division is safe because the row-width check above makes dataRowBytes at least 1 when
    // width ≥ 1.
    if (image.data.size() / image.dataRowBytes < height) return false;
    if (image.mask.size() / image.maskRowBytes < height) return false;
    // Example: 8 bits needs numColors equal to 256 and at least 768 table bytes.
    const uint64_t expectedColors = uint64_t{1} << image.bitCount;
    if (static_cast<uint64_t>(image.numColors) != expectedColors) return false;
    return image.colors.size() >= expectedColors * 3;
}

bool RgbaImageIsComplete(const RgbaImage& image) {
    if (image.width < 1 || image.height < 1) return false;
    // Example: a 16 × 16 image needs at least 1,024 bytes.
    return image.rgba.size() / 4 / static_cast<uint64_t>(image.width) >= static_cast<uint64_t>(image.height);
}

// Rows and their padding are appended in file order, so every byte is written once.
void AppendDibImage(std::vector<uint8_t>& out, const ReducedImage& image) {
    const int32_t w = image.width;
    const int32_t h = image.height;
    const std::size_t colorStride =
        static_cast<std::size_t>(DibColorStride(static_cast<uint64_t>(w), static_cast<uint64_t>(image.bitCount)));
    const std::size_t maskStride = static_cast<std::size_t>(DibMaskStride(static_cast<uint64_t>(w)));
    const std::size_t dataBytes =
        static_cast<std::size_t>(PackedRowBytes(static_cast<uint64_t>(w), static_cast<uint64_t>(image.bitCount)));
    const std::size_t maskBytes = static_cast<std::size_t>(PackedRowBytes(static_cast<uint64_t>(w), 1));

    AppendDibHeader(out, w, h, image.bitCount, image.colors, image.numColors);
    // DIB rows are written bottom row first, each padded with zeros to colorStride.
    for (int32_t r = h - 1; r >= 0; --r) {
        const uint8_t* data = image.data.data() + static_cast<std::size_t>(r) * image.dataRowBytes;
        out.insert(out.end(), data, data + dataBytes);
        out.insert(out.end(), colorStride - dataBytes, 0);
    }
    for (int32_t r = h - 1; r >= 0; --r) {
        // The reduced mask says 1 = opaque; the file wants 1 = transparent, and
        // nothing past the width.
        const uint8_t* mask = image.mask.data() + static_cast<std::size_t>(r) * image.maskRowBytes;
        const std::size_t maskStart = out.size();
        out.insert(out.end(), mask, mask + maskBytes);
        Invert(maskBytes, out.data() + maskStart);
        // The mask's last byte keeps only the bits inside the width. Example: width 10 gives
        // usedBits 2 and the mask 0xC0.
        if (const int32_t usedBits = w % 8; usedBits != 0) {
            out.back() &= static_cast<uint8_t>(0xff << (8 - usedBits));
        }
        out.insert(out.end(), maskStride - maskBytes, 0);
    }
}

// Writes a 32-bit DIB with no palette. Its rows hold pixels in blue, green, red, alpha order,
// followed by a 1-bit mask.
void AppendDibImage(std::vector<uint8_t>& out, const RgbaImage& image) {
    const int32_t w = image.width;
    const int32_t h = image.height;
    // At 4 bytes per pixel a row is always a multiple of 4, so colour rows need no padding.
    const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
    const std::size_t maskStride = static_cast<std::size_t>(DibMaskStride(static_cast<uint64_t>(w)));
    const std::size_t maskBytes = static_cast<std::size_t>(PackedRowBytes(static_cast<uint64_t>(w), 1));

    AppendDibHeader(out, w, h, 32, {}, 0);
    std::vector<uint8_t> row(rowBytes);
    for (int32_t r = h - 1; r >= 0; --r) {
        const uint8_t* pixel = image.rgba.data() + static_cast<std::size_t>(r) * rowBytes;
        for (std::size_t x = 0; x < rowBytes; x += 4) {
            // A clear pixel has no colour, as the engine's reduction gives it.
            const uint8_t keep = pixel[x + 3] == 0 ? 0 : 0xff;
            row[x] = pixel[x + 2] & keep;
            row[x + 1] = pixel[x + 1] & keep;
            row[x + 2] = pixel[x] & keep;
            row[x + 3] = pixel[x + 3];
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    for (int32_t r = h - 1; r >= 0; --r) {
        // One bit per pixel, set where the alpha is 0.
        const uint8_t* alpha = image.rgba.data() + static_cast<std::size_t>(r) * rowBytes + 3;
        // Each pass packs up to 8 pixels, most significant bit first, giving maskBytes bytes per
        // row before the padding.
        for (int32_t x = 0; x < w; x += 8) {
            uint8_t bits = 0;
            for (int32_t bit = 0; bit < 8 && x + bit < w; ++bit) {
                if (alpha[4 * static_cast<std::size_t>(x + bit)] == 0) bits |= static_cast<uint8_t>(0x80 >> bit);
            }
            out.push_back(bits);
        }
        out.insert(out.end(), maskStride - maskBytes, 0);
    }
}

}  // namespace gw::documents
