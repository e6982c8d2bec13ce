/*
 * Keeps named value transformers in a process-wide registry seeded with four built-ins: boolean
 * negation, a nil test, a not-nil test, and conversion between colour text and Color.
 * setValueTransformer adds or replaces a name, or removes it when given null;
 * valueTransformerForName returns null for an unknown name. The registry is a function-local
 * static, created on first use.
 */
#include "glyphwright/platform/value_transformer.hpp"

#include <map>
#include <string>

#include "glyphwright/platform/color_text.hpp"

namespace gw::platform {

namespace {

class NegateBoolean : public ValueTransformer {
public:
    Value transformedValue(const Value& value) const override { return !value.toBool(); }
    const char* transformedValueClass() const override { return "NSNumber"; }
    bool allowsReverseTransformation() const override { return true; }
    // Negation is its own inverse, so reversing applies the same step.
    Value reverseTransformedValue(const Value& value) const override { return !value.toBool(); }
};

class IsNil : public ValueTransformer {
public:
    explicit IsNil(bool negate) : negate_(negate) {}
    // With negate false the result is true for a none value; with negate true it is true for any
    // other value.
    Value transformedValue(const Value& value) const override { return value.isNone() != negate_; }
    const char* transformedValueClass() const override { return "NSNumber"; }

private:
    bool negate_;
};

// Stands in for unarchiving colour data: colour text to a Color.
class UnarchiveColor : public ValueTransformer {
public:
    Value transformedValue(const Value& value) const override {
        if (value.isColor()) return value;
        // Text that colorFromText cannot parse gives an empty Value.
        if (auto color = colorFromText(value.toString())) return *color;
        return {};
    }
    const char* transformedValueClass() const override { return "NSColor"; }
    bool allowsReverseTransformation() const override { return true; }
    Value reverseTransformedValue(const Value& value) const override {
        // Any value that is not a colour reverses to an empty Value.
        if (auto color = value.toColor()) return colorToText(*color);
        return {};
    }
};

// std::less<> allows find with a string_view without building a std::string.
std::map<std::string, std::shared_ptr<ValueTransformer>, std::less<>>& registry() {
    static std::map<std::string, std::shared_ptr<ValueTransformer>, std::less<>> transformers{
        {"NSNegateBoolean", std::make_shared<NegateBoolean>()},
        {"NSIsNil", std::make_shared<IsNil>(false)},
        {"NSIsNotNil", std::make_shared<IsNil>(true)},
        {"NSUnarchiveFromData", std::make_shared<UnarchiveColor>()},
    };
    return transformers;
}

}  // namespace

void ValueTransformer::setValueTransformer(std::shared_ptr<ValueTransformer> transformer, std::string_view name) {
    auto& transformers = registry();
    if (!transformer) {
        // Removing a name that is not registered does nothing.
        if (auto it = transformers.find(name); it != transformers.end()) transformers.erase(it);
        return;
    }
    transformers.insert_or_assign(std::string(name), std::move(transformer));
}

std::shared_ptr<ValueTransformer> ValueTransformer::valueTransformerForName(std::string_view name) {
    auto& transformers = registry();
    auto it = transformers.find(name);
    return it == transformers.end() ? nullptr : it->second;
}

}  // namespace gw::platform
