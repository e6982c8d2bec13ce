#pragma once
// The byte layout of Windows icon files that the icon reader and the viewer
// share: the file header, the directory, the DIB header and where a DIB
// image's palette and rows lie. Every read is checked against the data and
// all sizes are 64-bit; what a reader accepts (sides, depths, how much of a
// row must be present) stays with the reader.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace gw::platform {

inline constexpr std::size_t kIcoFileHeaderSize = 6;
inline constexpr std::size_t kIcoDirectoryEntrySize = 16;
inline constexpr std::size_t kDibHeaderSize = 40;

struct IcoDirectoryEntry {
    std::uint8_t width = 0;
    std::uint8_t height = 0;
    std::uint8_t colorCount = 0;
    std::uint8_t reserved = 0;
    std::uint16_t planes = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t dataSize = 0;
    std::uint32_t dataOffset = 0;
};

// The header's image count; none unless the file starts with a reserved 0
// and the icon type 1.
std::optional<std::uint16_t> IcoImageCount(std::span<const std::uint8_t> file);

// The 16 bytes of a directory entry; none when fewer are given.
std::optional<IcoDirectoryEntry> DecodeIcoDirectoryEntry(std::span<const std::uint8_t> bytes);
// The index-th entry of the directory; none when it lies past the file's end.
std::optional<IcoDirectoryEntry> ReadIcoDirectoryEntry(std::span<const std::uint8_t> file, std::uint64_t index);

// The entry's data when offset + size lies within the file.
std::optional<std::span<const std::uint8_t>> IcoEntryData(std::span<const std::uint8_t> file,
                                                          const IcoDirectoryEntry& entry);

void AppendIcoFileHeader(std::vector<std::uint8_t>& out, std::uint16_t imageCount);
void AppendIcoDirectoryEntry(std::vector<std::uint8_t>& out, const IcoDirectoryEntry& entry);

// Row sizes of a DIB image, padded to 4 bytes.
std::uint64_t DibColorStride(std::uint64_t width, std::uint64_t bitCount);
std::uint64_t DibMaskStride(std::uint64_t width);

// Palette entries of a DIB image: 2, 16 or 256 at 1, 4 or 8 bits, else none.
std::uint64_t DibPaletteEntries(std::uint64_t bitCount);

struct DibHeader {
    std::int32_t width = 0;
    std::int32_t height = 0;    // half the header's height: colour rows only
    std::int64_t bitCount = 0;  // planes x bit count
};
// The header fields the readers use; none when the data are shorter than the header.
std::optional<DibHeader> ReadDibHeader(std::span<const std::uint8_t> data);

// Where the parts of a DIB image start, from the start of its header: the
// palette right after the header, then the bottom-up colour rows, then the
// bottom-up mask rows (1 = transparent).
struct DibRows {
    std::uint64_t paletteEntries = 0;
    std::uint64_t colorStart = 0;
    std::uint64_t colorStride = 0;
    std::uint64_t maskStart = 0;
    std::uint64_t maskStride = 0;
    std::uint64_t maskEnd = 0;
};
// None when a side is below 1 or an offset does not fit 64 bits.
std::optional<DibRows> LayoutDibRows(const DibHeader& header);

}  // namespace gw::platform
