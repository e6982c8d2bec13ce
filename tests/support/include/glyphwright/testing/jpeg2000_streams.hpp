#pragma once
// JPEG 2000 streams made from our own pixels with the codec library's
// encoder, as older icon tools stored their large images.
#include <cstdint>
#include <span>
#include <vector>

namespace gw::testing {

enum class Jpeg2000Container { kJp2File, kCodestream };
enum class Jpeg2000Quality { kLossless, kLossy };

// Straight RGBA (rows top-down) as a 4-component stream; the lossy one at the
// encoder's default rate of 16:1. Sides below 32 are refused by the encoder:
// empty then.
std::vector<std::uint8_t> EncodeJpeg2000(std::span<const std::uint8_t> rgba, std::uint32_t width, std::uint32_t height,
                                         Jpeg2000Container container,
                                         Jpeg2000Quality quality = Jpeg2000Quality::kLossless);

}  // namespace gw::testing
