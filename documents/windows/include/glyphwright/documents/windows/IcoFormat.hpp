// Byte layout of Windows icon files: header, directory, DIB images, strides
// and masks. Pure functions over packed data; no file, engine or codec access.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "glyphwright/platform/ico_layout.hpp"

namespace gw::documents {

// Error codes of Windows icon files (0 is success).
inline constexpr int32_t kIcoErrNoData = -2000;
inline constexpr int32_t kIcoErrWrite = -2010;
inline constexpr int32_t kIcoErrTooShort = -2020;
inline constexpr int32_t kIcoErrNotIcon = -2021;
// Read, not written: an image of the file declares a size the reader does not
// take (a side below 1 or above its limit, or beyond the file's decoding budget).
inline constexpr int32_t kIcoErrImageSize = -2022;

// File order of a 32-bit or 16-bit field (little-endian); identity on
// little-endian hosts.
uint32_t SwapDWORD(uint32_t value);
uint16_t SwapWORD(uint16_t value);

// Size in bytes of a DIB image: header, palette, colour rows and mask rows.
int64_t BytesInImage(int64_t width, int64_t height, int64_t colorsUsed, int64_t bitCount);

// Inverts every bit of count bytes in place.
void Invert(std::size_t count, uint8_t* bytes);

// 1 -> 0, 4 -> 1, 8 -> 2, 24 and 32 -> 3, other -> -1.
int32_t DepthForBitCount(int64_t bitCount);
// 0 -> 1, 1 -> 4, 2 -> 8, 3 -> 32, other -> 0.
int32_t BitCountForDepth(int32_t depth);

// The file header, directory and row strides are the shared layout's.
using platform::AppendIcoDirectoryEntry;
using platform::AppendIcoFileHeader;
using platform::DibColorStride;
using platform::DibMaskStride;
using platform::IcoDirectoryEntry;
using platform::kIcoDirectoryEntrySize;
using platform::kIcoFileHeaderSize;
inline constexpr std::size_t kBitmapHeaderSize = platform::kDibHeaderSize;

// The entry of 16 bytes at `bytes`.
IcoDirectoryEntry DecodeDirectoryEntry(const uint8_t* bytes);

// One palette slot's reduced image as the engine's reduction gives it, top row
// first: packed palette indices with a 1-bit mask (1 = opaque).
struct ReducedImage {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitCount = 0;             // 1, 4 or 8
    int32_t numColors = 0;            // 2, 16 or 256
    std::span<const uint8_t> colors;  // numColors x (red, green, blue)
    std::span<const uint8_t> data;
    std::size_t dataRowBytes = 0;
    std::span<const uint8_t> mask;
    std::size_t maskRowBytes = 0;
};

// A 32-bit slot's image: its straight red, green, blue, alpha pixels, top row
// first, 4 * width bytes a row.
struct RgbaImage {
    int32_t width = 0;
    int32_t height = 0;
    std::span<const uint8_t> rgba;
};

// True when the spans hold every row the image's sizes name.
bool ReducedImageIsComplete(const ReducedImage& image);
bool RgbaImageIsComplete(const RgbaImage& image);

// Appends the DIB image (header, palette, bottom-up colour rows, bottom-up
// mask rows with 1 = transparent). The image must be complete. A 32-bit one
// holds blue, green, red, alpha, with no colour where the alpha is 0.
void AppendDibImage(std::vector<uint8_t>& out, const ReducedImage& image);
void AppendDibImage(std::vector<uint8_t>& out, const RgbaImage& image);

}  // namespace gw::documents
