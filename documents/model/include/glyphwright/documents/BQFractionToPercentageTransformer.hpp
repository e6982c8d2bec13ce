#pragma once
// Shows fractional settings in percent: a number v becomes the
// single-precision number v*100 (none counts as 0). Not reversible.

#include "glyphwright/platform/value_transformer.hpp"

class BQFractionToPercentageTransformer : public gw::platform::ValueTransformer {
public:
    static constexpr const char* kName = "BQFractionToPercentageTransformer";

    gw::platform::Value transformedValue(const gw::platform::Value& value) const override;
    const char* transformedValueClass() const override { return "NSNumber"; }
    bool allowsReverseTransformation() const override { return false; }
};
