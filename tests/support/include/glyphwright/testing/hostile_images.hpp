#pragma once
// Small image files that declare huge decoding work, for the tests of every
// program that opens images from outside.

#include <cstdint>
#include <vector>

namespace gw::testing {

// A 1 by 1 RGBA TIFF (162 bytes) whose one tile is declared 65536 by 65536
// pixels: 16 GiB for a decoder that allocates the tile it is told.
std::vector<std::uint8_t> TiffWithOneHugeTile();

}  // namespace gw::testing
