/*
 * Reads the value as a double and scales it in single precision: 0.375 gives 37.5.
 */
#include "glyphwright/documents/BQFractionToPercentageTransformer.hpp"

gw::platform::Value BQFractionToPercentageTransformer::transformedValue(const gw::platform::Value& value) const {
    const float fraction = static_cast<float>(value.toDouble(0.0));
    return gw::platform::Value(fraction * 100.0f);
}
