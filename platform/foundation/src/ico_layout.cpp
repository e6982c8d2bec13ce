/*
 * Reads and writes the parts of an ICO container and works out where the bitmap parts of one
 * embedded DIB image lie. Reading runs IcoImageCount on the file header, ReadIcoDirectoryEntry for
 * each index, and IcoEntryData to slice the bytes an entry points at. For a DIB image,
 * ReadDibHeader then feeds LayoutDibRows, which returns the palette, color and mask offsets. The
 * Append functions write the same fields in the order and byte order the readers expect.
 */
#include "glyphwright/platform/ico_layout.hpp"

#include <limits>

#include "glyphwright/platform/byte_order.hpp"

namespace gw::platform {

std::optional<std::uint16_t> IcoImageCount(std::span<const std::uint8_t> file) {
    if (ReadU16LE(file, 0) != 0 || ReadU16LE(file, 2) != 1) return std::nullopt;
    return ReadU16LE(file, 4);
}

std::optional<IcoDirectoryEntry> DecodeIcoDirectoryEntry(std::span<const std::uint8_t> bytes) {
    // The size check is what keeps the dereferenced reads below inside the span.
    if (bytes.size() < kIcoDirectoryEntrySize) return std::nullopt;
    IcoDirectoryEntry entry;
    entry.width = bytes[0];
    entry.height = bytes[1];
    entry.colorCount = bytes[2];
    entry.reserved = bytes[3];
    entry.planes = *ReadU16LE(bytes, 4);
    entry.bitCount = *ReadU16LE(bytes, 6);
    entry.dataSize = *ReadU32LE(bytes, 8);
    entry.dataOffset = *ReadU32LE(bytes, 12);
    return entry;
}

std::optional<IcoDirectoryEntry> ReadIcoDirectoryEntry(std::span<const std::uint8_t> file, std::uint64_t index) {
    // index is at most 65535 from a header, but any value must stay in range.
    if (index > (std::numeric_limits<std::uint64_t>::max() - kIcoFileHeaderSize) / kIcoDirectoryEntrySize)
        return std::nullopt;
    const std::uint64_t start = kIcoFileHeaderSize + kIcoDirectoryEntrySize * index;
    // A start equal to the size passes here and gives an empty span, which DecodeIcoDirectoryEntry
    // then rejects.
    if (start > file.size()) return std::nullopt;
    return DecodeIcoDirectoryEntry(file.subspan(static_cast<std::size_t>(start)));
}

std::optional<std::span<const std::uint8_t>> IcoEntryData(std::span<const std::uint8_t> file,
                                                          const IcoDirectoryEntry& entry) {
    // Summed in 64 bits so two 32-bit fields cannot wrap: offset 0xFFFFFFF0 plus size 0x20 gives
    // 0x100000010, which exceeds the file, not 0x10.
    const std::uint64_t end = std::uint64_t{entry.dataOffset} + std::uint64_t{entry.dataSize};
    if (end > file.size()) return std::nullopt;
    return file.subspan(entry.dataOffset, entry.dataSize);
}

void AppendIcoFileHeader(std::vector<std::uint8_t>& out, std::uint16_t imageCount) {
    AppendU16LE(out, 0);
    AppendU16LE(out, 1);
    AppendU16LE(out, imageCount);
}

void AppendIcoDirectoryEntry(std::vector<std::uint8_t>& out, const IcoDirectoryEntry& entry) {
    out.push_back(entry.width);
    out.push_back(entry.height);
    out.push_back(entry.colorCount);
    out.push_back(entry.reserved);
    AppendU16LE(out, entry.planes);
    AppendU16LE(out, entry.bitCount);
    AppendU32LE(out, entry.dataSize);
    AppendU32LE(out, entry.dataOffset);
}

// Rows are padded to whole 32-bit words: width 3 at 24 bits is 72 bits, (72 + 31) / 32 = 3 words,
// so 12 bytes.
std::uint64_t DibColorStride(std::uint64_t width, std::uint64_t bitCount) { return ((width * bitCount + 31) / 32) * 4; }

// One bit per pixel, padded the same way: width 33 gives 2 words, so 8 bytes.
std::uint64_t DibMaskStride(std::uint64_t width) { return ((width + 31) / 32) * 4; }

std::uint64_t DibPaletteEntries(std::uint64_t bitCount) {
    switch (bitCount) {
        case 1:
            return 2;
        case 4:
            return 16;
        case 8:
            return 256;
        default:
            return 0;
    }
}

std::optional<DibHeader> ReadDibHeader(std::span<const std::uint8_t> data) {
    if (data.size() < kDibHeaderSize) return std::nullopt;
    DibHeader header;
    header.width = static_cast<std::int32_t>(*ReadU32LE(data, 4));
    // Halved because the stored height counts color rows and mask rows together; a stored height
    // of 1 becomes 0, which LayoutDibRows refuses.
    header.height = static_cast<std::int32_t>(*ReadU32LE(data, 8)) / 2;
    header.bitCount = std::int64_t{*ReadU16LE(data, 12)} * std::int64_t{*ReadU16LE(data, 14)};
    return header;
}

std::optional<DibRows> LayoutDibRows(const DibHeader& header) {
    // Widths above INT32_MAX turn negative in the cast in ReadDibHeader and are refused here.
    if (header.width < 1 || header.height < 1 || header.bitCount < 0) return std::nullopt;
    using Wide = unsigned __int128;
    const Wide width = static_cast<std::uint64_t>(header.width);
    const Wide height = static_cast<std::uint64_t>(header.height);
    const Wide bits = static_cast<std::uint64_t>(header.bitCount);
    const Wide entries = DibPaletteEntries(static_cast<std::uint64_t>(header.bitCount));
    // Sides below 2^31 and at most 32 bits of depth: every figure below fits 128 bits.
    const Wide colorStride = (width * bits + 31) / 32 * 4;
    const Wide maskStride = (width + 31) / 32 * 4;
    // Example: width 16, height 16, 4 bits gives 16 palette entries and color stride 8. Color rows
    // start 64 bytes after the header, the mask starts 128 bytes later with stride 4, and it ends
    // 64 bytes after that.
    const Wide colorStart = kDibHeaderSize + 4 * entries;
    const Wide maskStart = colorStart + height * colorStride;
    const Wide maskEnd = maskStart + height * maskStride;
    // maskEnd is the largest figure, so checking it alone keeps every narrowing cast below exact.
    if (maskEnd > std::numeric_limits<std::uint64_t>::max()) return std::nullopt;
    return DibRows{static_cast<std::uint64_t>(entries),     static_cast<std::uint64_t>(colorStart),
                   static_cast<std::uint64_t>(colorStride), static_cast<std::uint64_t>(maskStart),
                   static_cast<std::uint64_t>(maskStride),  static_cast<std::uint64_t>(maskEnd)};
}

}  // namespace gw::platform
