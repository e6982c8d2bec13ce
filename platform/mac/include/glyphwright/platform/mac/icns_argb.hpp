#pragma once
// The packed form of the small 32-bit elements 'ic04' and 'ic05': the tag
// "ARGB", then the alpha, red, green and blue channels, each packed on its own
// with the run-length packing of 'is32'.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace gw::platform::mac {

bool HasPackedArgbTag(std::span<const std::uint8_t> data);

// Unpacks a tagged element into `pixelCount` pixels of alpha, red, green,
// blue. Fails without the tag, when the data ends early or when a run would
// write past a channel's end; bytes after the last channel are ignored.
std::optional<std::vector<std::uint8_t>> UnpackPackedArgb(std::span<const std::uint8_t> data, std::size_t pixelCount);

// Alpha, red, green, blue per pixel to red, green, blue, alpha; a partial
// pixel at the end is dropped.
std::vector<std::uint8_t> ArgbToRgba(std::span<const std::uint8_t> argb);

}  // namespace gw::platform::mac
