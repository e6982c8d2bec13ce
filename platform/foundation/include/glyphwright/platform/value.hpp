#pragma once
// A dynamically typed value: what settings, key-value coding, notification
// user info and value transformers pass around.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace gw::platform {

class Object;
using ObjectRef = std::shared_ptr<Object>;
using ObjectList = std::vector<ObjectRef>;

// Colour with components 0..1 (alpha included); stored as plain text in settings.
struct Color {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    double alpha = 1.0;
    friend bool operator==(const Color&, const Color&) = default;
};

class Value {
public:
    Value() = default;
    Value(bool v) : data_(v) {}
    template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) Value(T v) : data_(toStoredInteger(v)) {}
    Value(double v) : data_(v) {}
    Value(float v) : data_(static_cast<double>(v)) {}
    Value(const char* v) : data_(std::string(v ? v : "")) {}
    Value(std::string v) : data_(std::move(v)) {}
    Value(Color v) : data_(v) {}
    Value(ObjectRef v) : data_(std::move(v)) {}
    Value(ObjectList v) : data_(std::move(v)) {}

    bool isNone() const { return std::holds_alternative<std::monostate>(data_); }
    bool isBool() const { return std::holds_alternative<bool>(data_); }
    bool isInteger() const { return std::holds_alternative<std::int64_t>(data_); }
    bool isReal() const { return std::holds_alternative<double>(data_); }
    bool isNumber() const { return isBool() || isInteger() || isReal(); }
    bool isString() const { return std::holds_alternative<std::string>(data_); }
    bool isColor() const { return std::holds_alternative<Color>(data_); }
    bool isObject() const { return std::holds_alternative<ObjectRef>(data_); }
    bool isObjectList() const { return std::holds_alternative<ObjectList>(data_); }

    // Numbers convert among themselves like platform number objects do;
    // anything else (none included) gives the fallback.
    bool toBool(bool fallback = false) const;
    std::int64_t toInt64(std::int64_t fallback = 0) const;
    // Saturates to the int32 range; NaN gives the fallback.
    std::int32_t toInt32(std::int32_t fallback = 0) const;
    double toDouble(double fallback = 0.0) const;
    std::string toString(std::string fallback = {}) const;  // strings only
    std::optional<Color> toColor() const;
    ObjectRef toObject() const;
    ObjectList toObjectList() const;

    friend bool operator==(const Value& a, const Value& b) { return a.data_ == b.data_; }

private:
    // Unsigned values beyond the int64 range saturate.
    template <typename T>
    static std::int64_t toStoredInteger(T v) {
        if constexpr (std::is_unsigned_v<T>) {
            if (v > static_cast<std::make_unsigned_t<std::int64_t>>(INT64_MAX)) return INT64_MAX;
        }
        return static_cast<std::int64_t>(v);
    }

    std::variant<std::monostate, bool, std::int64_t, double, std::string, Color, ObjectRef, ObjectList> data_;
};

using Dictionary = std::map<std::string, Value, std::less<>>;

}  // namespace gw::platform
