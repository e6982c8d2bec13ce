#pragma once

// Builds Windows icon files byte by byte for the viewer's tests.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace gw::viewer::testing {

using ByteVector = std::vector<std::uint8_t>;

inline void putU16(ByteVector& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

inline void putU32(ByteVector& out, std::uint32_t v) {
    putU16(out, v & 0xFFFF);
    putU16(out, v >> 16);
}

inline void append(ByteVector& out, const ByteVector& more) { out.insert(out.end(), more.begin(), more.end()); }

struct BgrQuad {
    std::uint8_t blue, green, red;
};

// Palette bytes: blue, green, red, reserved per entry.
inline ByteVector palette(std::initializer_list<BgrQuad> entries) {
    ByteVector out;
    for (const BgrQuad& q : entries) out.insert(out.end(), {q.blue, q.green, q.red, 0});
    return out;
}

// A DIB entry: 40-byte header (only width, doubled height, planes and bit
// count matter), palette, colour rows, mask rows, each given bottom row first.
inline ByteVector dib(std::int32_t width, std::int32_t doubledHeight, std::uint16_t planes, std::uint16_t bitCount,
                      const ByteVector& paletteBytes = {}, const ByteVector& colourRows = {},
                      const ByteVector& maskRows = {}) {
    ByteVector out;
    putU32(out, 40);
    putU32(out, static_cast<std::uint32_t>(width));
    putU32(out, static_cast<std::uint32_t>(doubledHeight));
    putU16(out, planes);
    putU16(out, bitCount);
    out.resize(40, 0);
    append(out, paletteBytes);
    append(out, colourRows);
    append(out, maskRows);
    return out;
}

// A palette of `count` entries, entry i = (blue i, green 0, red 255 - i).
inline ByteVector rampPalette(int count) {
    ByteVector out;
    for (int i = 0; i < count; ++i) {
        out.insert(out.end(), {static_cast<std::uint8_t>(i), 0, static_cast<std::uint8_t>(255 - i), 0});
    }
    return out;
}

struct IcoEntry {
    std::uint8_t widthByte = 0;
    std::uint8_t heightByte = 0;
    ByteVector image;
    // When set, replace the directory's size or offset words.
    std::int64_t sizeOverride = -1;
    std::int64_t offsetOverride = -1;
};

// A whole icon file: header (reserved, type, count), directory, image data.
inline ByteVector icoFile(const std::vector<IcoEntry>& entries, std::uint16_t type = 1, int countOverride = -1) {
    ByteVector out;
    putU16(out, 0);
    putU16(out, type);
    putU16(out, countOverride >= 0 ? static_cast<std::uint32_t>(countOverride) : entries.size());
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * entries.size());
    for (const IcoEntry& e : entries) {
        out.insert(out.end(), {e.widthByte, e.heightByte, 0, 0, 1, 0, 32, 0});
        putU32(out, e.sizeOverride >= 0 ? static_cast<std::uint32_t>(e.sizeOverride)
                                        : static_cast<std::uint32_t>(e.image.size()));
        putU32(out, e.offsetOverride >= 0 ? static_cast<std::uint32_t>(e.offsetOverride) : offset);
        offset += static_cast<std::uint32_t>(e.image.size());
    }
    for (const IcoEntry& e : entries) append(out, e.image);
    return out;
}

// A 32-bit DIB entry of one colour (b, g, r, a) of size w by h.
inline ByteVector solidDib32(int w, int h, BgrQuad colour, std::uint8_t alpha) {
    ByteVector rows;
    for (int i = 0; i < w * h; ++i) rows.insert(rows.end(), {colour.blue, colour.green, colour.red, alpha});
    return dib(w, 2 * h, 1, 32, {}, rows, ByteVector(static_cast<std::size_t>(((w + 31) / 32) * 4 * h), 0));
}

}  // namespace gw::viewer::testing
