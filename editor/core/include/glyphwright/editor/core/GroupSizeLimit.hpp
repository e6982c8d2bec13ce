#pragma once
// The largest width and height a group takes in the editor: 4096 pixels,
// the largest side the ICO reader takes back. The PNG, BMP, GIF and TIFF
// writers hold it, and a group of that size with its four depths stays well
// inside the layer's memory budget. The formats that cannot hold a size
// leave it out, and the report says so, as for any size they lack.

#include <cstdint>

namespace gw::editor {

inline constexpr std::int32_t kLargestGroupSide = 4096;

}  // namespace gw::editor
