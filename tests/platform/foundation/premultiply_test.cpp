/*
 * Checks the two ways of multiplying an 8-bit colour value by an 8-bit alpha over 255. One way
 * drops the fraction, the other rounds it to the nearest whole number.
 */
#include "glyphwright/platform/premultiply.hpp"

#include <gtest/gtest.h>

namespace gw::platform {
namespace {

// The two results differ only when the fraction of value x alpha / 255 is at least a half. For 128
// and 127 that gives 63 and 64. An alpha of 0 always gives 0, and an alpha of 255 gives the value
// back unchanged.
TEST(Premultiply, TruncatingAndRoundingDifferWhereTheFractionIsAHalfOrMore) {
    struct Case {
        std::uint8_t value, alpha, truncated, rounded;
    };
    const Case cases[] = {
        {0, 200, 0, 0},       {255, 255, 255, 255}, {255, 0, 0, 0}, {255, 128, 128, 128}, {3, 128, 1, 2},  // 1.506
        {1, 128, 0, 1},                                                                                    // 0.502
        {200, 100, 78, 78},                                                                                // 78.43
        {254, 254, 253, 253},                                                                              // 253.0039
        {128, 127, 63, 64},                                                                                // 63.75
        {1, 127, 0, 0},                                                                                    // 0.498
        {128, 254, 127, 127},                                                                              // 127.498
    };
    for (const Case& c : cases) {
        EXPECT_EQ(premultiplyTruncating(c.value, c.alpha), c.truncated) << int(c.value) << " " << int(c.alpha);
        EXPECT_EQ(premultiplyRounding(c.value, c.alpha), c.rounded) << int(c.value) << " " << int(c.alpha);
    }
}

}  // namespace
}  // namespace gw::platform
