/*
 * Maps a fraction to a byte: NaN and values up to 0 give 0, values of 1 and above give 255, and
 * others give value×255 truncated, so 0.5 gives 127.
 */
#include "glyphwright/documents/images/SettingBytes.hpp"

#include <cmath>

namespace gw::documents {

uint8_t FractionToByte(double value) {
    if (std::isnan(value) || value <= 0.0) return 0;
    if (value >= 1.0) return 255;
    return static_cast<uint8_t>(std::trunc(value * 255.0));
}

}  // namespace gw::documents
