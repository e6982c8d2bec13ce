#pragma once
// The run-length packing of 24-bit icns elements: each colour channel packed
// on its own, one after the other (red, green, blue).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace gw::platform::mac {

// Packs `pixels` (0, R, G, B per pixel) into the per-channel packed form.
std::vector<std::uint8_t> PackIcns24(std::span<const std::uint8_t> pixels);

// Unpacks `packed` into `pixelCount` pixels of 0, R, G, B. Fails when the
// data ends early or a run would write past a channel's end.
std::optional<std::vector<std::uint8_t>> UnpackIcns24(std::span<const std::uint8_t> packed, std::size_t pixelCount);

}  // namespace gw::platform::mac
