#pragma once
// What a TIFF file's directories ask a decoder to hold before it decodes a
// single pixel. An image may be 1 by 1 pixel and still declare a tile of
// 65536 by 65536 pixels, which the decoder allocates whole; the header checks
// of the programs that open images from outside read these sizes first.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace gw::platform {

// Reads `out.size()` bytes at `offset`; false when the source has fewer.
using ByteSource = std::function<bool(std::uint64_t offset, std::span<std::uint8_t> out)>;

// Largest strip or tile accepted whatever the image's size; a bigger one is
// accepted only when it is no bigger than the whole image.
inline constexpr std::uint64_t kTiffBlockBytesAlwaysAccepted = 16u << 20;
// Bits of one pixel a decoder is asked to hold (16 samples of 32 bits).
inline constexpr std::uint64_t kTiffMaxBitsPerPixel = 512;
// Directories looked at; a decoder is never asked for more pages.
inline constexpr std::size_t kTiffMaxDirectories = 1024;

// For each directory of a classic or BigTIFF file, in order: whether its
// strips or tiles fit the limits above. None when the data is no TIFF file
// or its first directory cannot be read; a later directory that cannot be
// read ends the list.
std::optional<std::vector<bool>> tiffDirectoryBlocksAccepted(const ByteSource& source);
std::optional<std::vector<bool>> tiffDirectoryBlocksAccepted(std::span<const std::uint8_t> data);

// What the first directory declares: its size, its samples and the strip or
// tile buffer the decoder holds while it decodes (whole, however many pages
// follow).
struct TiffFirstPage {
    std::uint64_t width = 0;
    std::uint64_t length = 0;
    std::uint64_t bitsPerSample = 1;
    std::uint64_t samplesPerPixel = 1;
    std::uint64_t sampleFormat = 1;  // 1 unsigned, 2 signed, 3 floating point, 4 undefined
    std::uint64_t blockBytes = 0;    // the largest strip or tile
    bool blocksAccepted = false;     // as tiffDirectoryBlocksAccepted says
};
// None as for tiffDirectoryBlocksAccepted.
std::optional<TiffFirstPage> tiffFirstPage(const ByteSource& source);

}  // namespace gw::platform
