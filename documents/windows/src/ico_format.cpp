/*
 * Byte-level helpers for icon files: host and little-endian byte order conversion, image sizes,
 * the mapping between bit counts and depth indices, directory entry decoding, and the writing of
 * one DIB image from a reduced image. AppendDibImage writes the bitmap header, the palette, the
 * colour rows from the bottom row up, and then the mask rows from the bottom row up, with each row
 * padded to its stride. It does no bounds checks of its own and reads exactly the extents that
 * ReducedImageIsComplete verifies, so an image should pass that check before it is appended.
 */
#include "glyphwright/documents/windows/ico_format.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

#include "glyphwright/platform/byte_order.hpp"

namespace gw::ico {

// A no-op on little-endian hosts; on big-endian hosts 0x11223344 becomes 0x44332211.
uint32_t SwapDWORD(uint32_t value) {
    if constexpr (std::endian::native == std::endian::little) return value;
    return ((value & 0xffu) << 24) | ((value & 0xff00u) << 8) | ((value >> 8) & 0xff00u) | (value >> 24);
}

// On big-endian hosts 0x1234 becomes 0x3412.
uint16_t SwapWORD(uint16_t value) {
    if constexpr (std::endian::native == std::endian::little) return value;
    return static_cast<uint16_t>((value << 8) | (value >> 8));
}

// Header, then four bytes per palette colour, then both row sets at their padded strides; for
// example, an 8-bit image with 256 colours takes kBitmapHeaderSize + 1024 + height × (colour
// stride + mask stride).
int64_t BytesInImage(int64_t width, int64_t height, int64_t colorsUsed, int64_t bitCount) {
    const auto colorStride =
        static_cast<int64_t>(platform::ico::ColorStride(static_cast<uint64_t>(width), static_cast<uint64_t>(bitCount)));
    const auto maskStride = static_cast<int64_t>(platform::ico::MaskStride(static_cast<uint64_t>(width)));
    return static_cast<int64_t>(kBitmapHeaderSize) + 4 * colorsUsed + height * colorStride + height * maskStride;
}

void Invert(std::size_t count, uint8_t* bytes) {
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(~bytes[i]);
}

// The values 1, 4 and 8 map to 0, 1 and 2, and both 24 and 32 map to 3; any other value gives -1,
// which LayoutDib rejects.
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

// Inverse of DepthForBitCount, except that depth 3 always gives 32, so a 24-bit entry comes back
// as 32; an unknown depth gives 0.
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

// bytes must hold kDirectoryEntrySize readable bytes; ParseDirectory checks that the whole
// directory fits before it calls this.
DirectoryEntry DecodeDirectoryEntry(const uint8_t* bytes) {
    return *platform::ico::DecodeDirectoryEntry(std::span(bytes, kDirectoryEntrySize));
}

namespace {

bool IsPaletted(int32_t bitCount) { return bitCount == 1 || bitCount == 4 || bitCount == 8; }

// Unpadded row length rounded up to whole bytes: a width of 10 takes 2 bytes at 1 bit and 5 bytes
// at 4 bits.
uint64_t ReducedRowBytes(uint64_t width, uint64_t bits) { return (width * bits + 7) / 8; }

// A reduced 32-bit pixel (0, red, green, blue) with its alpha as the DIB stores it (blue, green,
// red, alpha), as the four bytes in memory order: the colour bytes reversed in one swap.
uint32_t BgraPixel(const uint8_t* pixel, uint8_t alpha) {
    uint32_t value;
    std::memcpy(&value, pixel, 4);
    constexpr bool kLittle = std::endian::native == std::endian::little;
    // On a little-endian host the bytes 0,R,G,B load as B<<24|G<<16|R<<8, and the swap gives
    // R<<16|G<<8|B, which is stored as B,G,R with the top byte cleared for alpha; on a big-endian
    // host the cleared byte is the low one.
    const uint32_t colour = __builtin_bswap32(value) & (kLittle ? 0x00ffffffu : 0xffffff00u);
    return colour | (kLittle ? uint32_t{alpha} << 24 : uint32_t{alpha});
}

}  // namespace

// Only 1, 4, 8 or 32 bits are accepted, so 24-bit images fail; the mask has one bit per pixel when
// paletted and one alpha byte per pixel at 32 bits.
bool ReducedImageIsComplete(const ReducedImage& image) {
    if (image.width < 1 || image.height < 1) return false;
    const bool paletted = IsPaletted(image.bitCount);
    if (!paletted && image.bitCount != 32) return false;
    const uint64_t width = static_cast<uint64_t>(image.width);
    const uint64_t height = static_cast<uint64_t>(image.height);
    const uint64_t dataBits = static_cast<uint64_t>(image.bitCount);
    const uint64_t maskBits = paletted ? 1 : 8;
    if (image.dataRowBytes < ReducedRowBytes(width, dataBits)) return false;
    if (image.maskRowBytes < ReducedRowBytes(width, maskBits)) return false;
    // Division avoids computing height × row bytes; it cannot divide by zero, because a width of
    // at least 1 makes both row lengths at least 1.
    if (image.data.size() / image.dataRowBytes < height) return false;
    if (image.mask.size() / image.maskRowBytes < height) return false;
    const uint64_t expectedColors = paletted ? (uint64_t{1} << image.bitCount) : 0;
    // The palette must have exactly 2^bitCount RGB triples, for example 16 colours and at least 48
    // bytes at 4 bits, and a 32-bit image must have none.
    if (static_cast<uint64_t>(image.numColors) != expectedColors) return false;
    return image.colors.size() >= expectedColors * 3;
}

void AppendDibImage(std::vector<uint8_t>& out, const ReducedImage& image) {
    const int32_t w = image.width;
    const int32_t h = image.height;
    const int32_t b = image.bitCount;
    const std::size_t colorStride =
        static_cast<std::size_t>(ColorStride(static_cast<uint64_t>(w), static_cast<uint64_t>(b)));
    const std::size_t maskStride = static_cast<std::size_t>(MaskStride(static_cast<uint64_t>(w)));
    const bool paletted = IsPaletted(b);

    out.reserve(out.size() + static_cast<std::size_t>(BytesInImage(w, h, image.numColors, b)));
    platform::AppendU32LE(out, static_cast<uint32_t>(kBitmapHeaderSize));
    platform::AppendU32LE(out, static_cast<uint32_t>(w));
    // The stored height covers the colour rows and the mask rows together, so 32 rows are written
    // as 64.
    platform::AppendU32LE(out, static_cast<uint32_t>(2 * h));
    platform::AppendU16LE(out, 1);
    platform::AppendU16LE(out, static_cast<uint16_t>(b));
    for (int i = 0; i < 4; ++i) platform::AppendU32LE(out, 0);  // compression, image size, both resolutions
    platform::AppendU32LE(out, static_cast<uint32_t>(image.numColors));
    platform::AppendU32LE(out, 0);

    // Palette triples are stored as R,G,B and written as B,G,R followed by a zero byte.
    for (int32_t i = 0; i < image.numColors; ++i) {
        const uint8_t* rgb = image.colors.data() + 3 * i;
        out.push_back(rgb[2]);
        out.push_back(rgb[1]);
        out.push_back(rgb[0]);
        out.push_back(0);
    }

    // Rows and their padding are appended in file order, so every byte is written once.
    const std::size_t dataBytes =
        static_cast<std::size_t>(ReducedRowBytes(static_cast<uint64_t>(w), static_cast<uint64_t>(b)));
    const std::size_t maskBytes = static_cast<std::size_t>(ReducedRowBytes(static_cast<uint64_t>(w), 1));
    // Only the first 4 × w bytes are rewritten for each row, so any stride padding after them
    // stays zero from construction.
    std::vector<uint8_t> row(paletted ? 0 : colorStride);
    // The rows go from the last reduced row to the first, because the DIB stores its rows
    // bottom-up.
    for (int32_t r = h - 1; r >= 0; --r) {
        const uint8_t* data = image.data.data() + static_cast<std::size_t>(r) * image.dataRowBytes;
        if (paletted) {
            out.insert(out.end(), data, data + dataBytes);
            out.insert(out.end(), colorStride - dataBytes, 0);
            continue;
        }
        const uint8_t* mask = image.mask.data() + static_cast<std::size_t>(r) * image.maskRowBytes;
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t pixel = BgraPixel(data + 4 * static_cast<std::size_t>(x), mask[x]);
            std::memcpy(row.data() + 4 * static_cast<std::size_t>(x), &pixel, 4);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    for (int32_t r = h - 1; r >= 0; --r) {
        const uint8_t* mask = image.mask.data() + static_cast<std::size_t>(r) * image.maskRowBytes;
        const std::size_t maskStart = out.size();
        if (paletted) {
            // The reduced mask says 1 = opaque; the file wants 1 = transparent, and
            // nothing past the width.
            out.insert(out.end(), mask, mask + maskBytes);
            Invert(maskBytes, out.data() + maskStart);
            if (const int32_t usedBits = w % 8; usedBits != 0) {
                // For w = 10, two bits are used in the last byte, and 0xff << 6 truncates to 0xC0,
                // which keeps only those two bits.
                out.back() &= static_cast<uint8_t>(0xff << (8 - usedBits));
            }
        } else {
            // One bit per pixel, set where the alpha is 0.
            for (int32_t x = 0; x < w; x += 8) {
                uint8_t bits = 0;
                for (int32_t bit = 0; bit < 8 && x + bit < w; ++bit) {
                    if (mask[x + bit] == 0) bits |= static_cast<uint8_t>(0x80 >> bit);
                }
                out.push_back(bits);
            }
        }
        // Both branches leave exactly maskBytes bytes in the row, so this pads the row up to
        // maskStride.
        out.insert(out.end(), maskStride - maskBytes, 0);
    }
}

}  // namespace gw::ico
