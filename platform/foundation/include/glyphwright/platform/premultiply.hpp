#pragma once
// Colour samples multiplied by their alpha, the two ways the system does it.
#include <cstdint>

namespace gw::platform {

// trunc(value / 255 * alpha) in single precision: the arithmetic of the
// platform's bitmaps, which drawn and decoded images must match exactly.
inline std::uint8_t premultiplyTruncating(std::uint8_t value, std::uint8_t alpha) {
    return static_cast<std::uint8_t>(static_cast<float>(value) / 255.0f * static_cast<float>(alpha));
}

// round(value * alpha / 255) in integers: for images the system draws itself.
inline std::uint8_t premultiplyRounding(std::uint8_t value, std::uint8_t alpha) {
    return static_cast<std::uint8_t>((unsigned{value} * alpha + 127) / 255);
}

}  // namespace gw::platform
