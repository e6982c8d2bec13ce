// Little-endian fields and directory entries of icon files, written and read here by hand
// instead of with the format's own helpers: a fault shared by the writer and the reader
// must not be able to build the very bytes a test expects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "glyphwright/documents/windows/IcoFormat.hpp"

namespace gw::icotest {

inline void PutLe16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

inline void PutLe32(std::vector<uint8_t>& out, uint32_t value) {
    PutLe16(out, value & 0xffff);
    PutLe16(out, value >> 16);
}

inline uint16_t Le16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }

inline uint32_t Le32(const uint8_t* bytes) { return Le16(bytes) | static_cast<uint32_t>(Le16(bytes + 2)) << 16; }

// File header: reserved 0, type 1 (icon), image count.
inline void PutIconHeader(std::vector<uint8_t>& out, uint16_t imageCount) {
    PutLe16(out, 0);
    PutLe16(out, 1);
    PutLe16(out, imageCount);
}

// 16 bytes: width, height, colour count, reserved; planes, bit count; data size, data offset.
inline void PutDirectoryEntry(std::vector<uint8_t>& out, const gw::documents::IcoDirectoryEntry& entry) {
    out.insert(out.end(), {entry.width, entry.height, entry.colorCount, entry.reserved});
    PutLe16(out, entry.planes);
    PutLe16(out, entry.bitCount);
    PutLe32(out, entry.dataSize);
    PutLe32(out, entry.dataOffset);
}

// Entry index of the directory, which starts after the 6-byte file header.
inline gw::documents::IcoDirectoryEntry DirectoryEntryAt(const std::vector<uint8_t>& file, std::size_t index) {
    const uint8_t* bytes = file.data() + 6 + 16 * index;
    gw::documents::IcoDirectoryEntry entry;
    entry.width = bytes[0];
    entry.height = bytes[1];
    entry.colorCount = bytes[2];
    entry.reserved = bytes[3];
    entry.planes = Le16(bytes + 4);
    entry.bitCount = Le16(bytes + 6);
    entry.dataSize = Le32(bytes + 8);
    entry.dataOffset = Le32(bytes + 12);
    return entry;
}

}  // namespace gw::icotest
