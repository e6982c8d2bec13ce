// Checks of untrusted Windows icon files: header, directory, entry bounds,
// the PNG test and the DIB layout. All size arithmetic is in 64 bits and
// every span handed out lies inside the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "glyphwright/documents/windows/IcoFormat.hpp"

namespace gw::documents {

// Largest width or height the reader decodes; a small file cannot demand
// more than this per image (PNG streams declare their size up front).
inline constexpr int64_t kMaxImageSide = 4096;
// Decoded RGBA bytes one file may produce in all; entries can share data, so
// a per-image cap alone does not bound the whole read.
inline constexpr int64_t kMaxDecodedBytesPerFile = int64_t{256} << 20;
// The shortest file the reader accepts.
inline constexpr std::size_t kMinimumFileSize = 24;

// 0, kIcoErrTooShort or kIcoErrNotIcon; fills entries in directory order.
int32_t ParseDirectory(std::span<const uint8_t> file, std::vector<IcoDirectoryEntry>& entries);

// The entry's data when offset + size lies within the file.
using platform::IcoEntryData;

// Data starting with the whole 8-byte PNG signature, whatever the size
// bytes; or size bytes both 0 and data starting with its first four bytes.
bool IsPngEntry(const IcoDirectoryEntry& entry, std::span<const uint8_t> data);

struct PngSize {
    uint32_t width = 0;
    uint32_t height = 0;
};
// The size a PNG stream declares in its leading IHDR chunk, read without
// decoding; none when the stream does not start with one.
std::optional<PngSize> ReadPngSize(std::span<const uint8_t> data);

// The fields the reader uses; none when the data are shorter than the header.
using platform::DibHeader;
using platform::ReadDibHeader;

struct DibLayout {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitCount = 0;
    std::size_t paletteEntries = 0;
    std::span<const uint8_t> palette;  // 4 bytes per entry: blue, green, red, unused
    std::span<const uint8_t> colorRows;
    std::size_t colorStride = 0;
    std::span<const uint8_t> maskRows;  // empty for 32-bit images
    std::size_t maskStride = 0;
};

enum class DibStatus {
    kOk,
    kInvalidDepth,   // bit count other than 1, 4, 8, 24, 32
    kOutsideLimits,  // header or rows past the entry's data
    kNoPixels,       // a side below 1
    kTooLarge,       // a side above kMaxImageSide
};

// Checks the header's sides, then the bit count, and only then computes the
// sizes of palette and rows and that they lie in data.
DibStatus LayoutDib(std::span<const uint8_t> data, const DibHeader& header, DibLayout& layout);

}  // namespace gw::documents
