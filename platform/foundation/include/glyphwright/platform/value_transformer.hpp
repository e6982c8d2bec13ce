#pragma once
// Value transformers used by bindings, registered by name. The registry holds
// "NSNegateBoolean" (boolean negation), "NSIsNil", "NSIsNotNil" and
// "NSUnarchiveFromData" (colour text to Color and back) from the start.

#include <memory>
#include <string_view>

#include "glyphwright/platform/value.hpp"

namespace gw::platform {

class ValueTransformer {
public:
    virtual ~ValueTransformer() = default;
    virtual Value transformedValue(const Value& value) const = 0;
    virtual const char* transformedValueClass() const = 0;
    virtual bool allowsReverseTransformation() const { return false; }
    // Reverse transformation of a transformer that does not allow it gives none.
    virtual Value reverseTransformedValue(const Value&) const { return {}; }

    static void setValueTransformer(std::shared_ptr<ValueTransformer> transformer, std::string_view name);
    static std::shared_ptr<ValueTransformer> valueTransformerForName(std::string_view name);
};

}  // namespace gw::platform
