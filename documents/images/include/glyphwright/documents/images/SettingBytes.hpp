// Settings that become bytes: a fraction of 0 to 1 times 255, truncated.
// Values out of range are clamped and values that are not finite count as 0,
// so a damaged setting never wraps around.
#pragma once

#include <cstdint>

namespace gw::documents {

// trunc(clamp(value, 0, 1) x 255.0); a NaN gives 0.
uint8_t FractionToByte(double value);

}  // namespace gw::documents
