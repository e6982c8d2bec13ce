/*
 * Converts a variant Value to a requested kind and returns the fallback when the held kind does
 * not convert. Bool, int64 and double convert among one another; string, colour, object and object
 * list each convert only to their own kind.
 */
#include "glyphwright/platform/value.hpp"

#include <cmath>
#include <limits>

namespace gw::platform {

bool Value::toBool(bool fallback) const {
    if (auto* b = std::get_if<bool>(&data_)) return *b;
    if (auto* i = std::get_if<std::int64_t>(&data_)) return *i != 0;
    // NaN converts to false.
    if (auto* d = std::get_if<double>(&data_)) return !std::isnan(*d) && *d != 0.0;
    return fallback;
}

std::int64_t Value::toInt64(std::int64_t fallback) const {
    if (auto* b = std::get_if<bool>(&data_)) return *b ? 1 : 0;
    if (auto* i = std::get_if<std::int64_t>(&data_)) return *i;
    if (auto* d = std::get_if<double>(&data_)) {
        if (std::isnan(*d)) return fallback;
        // 2^63 as a double; anything at or beyond saturates.
        constexpr double limit = 9223372036854775808.0;
        if (*d >= limit) return std::numeric_limits<std::int64_t>::max();
        if (*d < -limit) return std::numeric_limits<std::int64_t>::min();
        // Truncates toward zero: -2.7 becomes -2.
        return static_cast<std::int64_t>(*d);
    }
    return fallback;
}

std::int32_t Value::toInt32(std::int32_t fallback) const {
    // Non-numbers and NaN are caught here, so this int32 fallback is returned as given instead of
    // going through toInt64 and being clamped.
    if (!isNumber()) return fallback;
    if (isReal() && std::isnan(std::get<double>(data_))) return fallback;
    std::int64_t v = toInt64(fallback);
    // Saturates: 3e9 gives INT32_MAX.
    if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

double Value::toDouble(double fallback) const {
    if (auto* b = std::get_if<bool>(&data_)) return *b ? 1.0 : 0.0;
    // An int64 with magnitude above 2^53 may be rounded.
    if (auto* i = std::get_if<std::int64_t>(&data_)) return static_cast<double>(*i);
    if (auto* d = std::get_if<double>(&data_)) return *d;
    return fallback;
}

std::string Value::toString(std::string fallback) const {
    if (auto* s = std::get_if<std::string>(&data_)) return *s;
    return fallback;
}

std::optional<Color> Value::toColor() const {
    if (auto* c = std::get_if<Color>(&data_)) return *c;
    return std::nullopt;
}

ObjectRef Value::toObject() const {
    if (auto* o = std::get_if<ObjectRef>(&data_)) return *o;
    return nullptr;
}

ObjectList Value::toObjectList() const {
    if (auto* l = std::get_if<ObjectList>(&data_)) return *l;
    return {};
}

}  // namespace gw::platform
