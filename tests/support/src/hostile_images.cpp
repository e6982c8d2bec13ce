/*
 * Builds a little-endian TIFF with one image directory of twelve single-value LONG entries and
 * then one four-byte tile, whose offset is filled in once the directory's size is known.
 */
#include "glyphwright/testing/hostile_images.hpp"

#include <iterator>
#include <utility>

namespace gw::testing {
namespace {

// Writes the low BYTES bytes of VALUE, least significant first.
void putLittle(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

std::vector<std::uint8_t> TiffWithOneHugeTile() {
    constexpr std::uint16_t kTileOffsets = 324;
    const std::pair<std::uint16_t, std::uint32_t> fields[] = {{256, 1},     {257, 1},          {258, 8}, {259, 1},
                                                              {262, 2},     {277, 4},          {284, 1}, {322, 65536},
                                                              {323, 65536}, {kTileOffsets, 0}, {325, 4}, {338, 2}};
    std::vector<std::uint8_t> out = {'I', 'I', 42, 0};
    putLittle(out, 8, 4);
    putLittle(out, static_cast<std::uint32_t>(std::size(fields)), 2);
    // The tile follows the 8-byte header, the 2-byte entry count, twelve 12-byte entries and the
    // 4-byte next-directory offset: 8 + 2 + 144 + 4 = 158.
    const auto tileAt = static_cast<std::uint32_t>(8 + 2 + 12 * std::size(fields) + 4);
    for (auto [tag, value] : fields) {
        putLittle(out, tag, 2);
        putLittle(out, 4, 2);  // LONG
        putLittle(out, 1, 4);
        putLittle(out, tag == kTileOffsets ? tileAt : value, 4);
    }
    putLittle(out, 0, 4);           // no further directory
    putLittle(out, 0x11223344, 4);  // the tile's four bytes
    return out;
}

}  // namespace gw::testing
