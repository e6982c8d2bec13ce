/*
 * Tests Value's conversions. Numbers convert into one another, truncating toward zero and
 * saturating at the target type's limits. NaN gives the fallback for integers and false for bool.
 * A value of another kind, such as text, none or a number asked for as a string, gives the
 * caller's fallback and is not parsed.
 */
#include "glyphwright/platform/value.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace gw::platform {
namespace {

TEST(Value, NumbersConvertAmongThemselvesAndSaturate) {
    EXPECT_EQ(Value(true).toInt32(), 1);
    EXPECT_EQ(Value(2.9).toInt32(), 2);
    EXPECT_EQ(Value(-2.9).toInt32(), -2);
    EXPECT_EQ(Value(1e10).toInt32(), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(Value(-1e10).toInt32(), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(Value(std::nan("")).toInt32(-5), -5);
    EXPECT_EQ(Value(1e300).toInt64(), std::numeric_limits<std::int64_t>::max());
    // The largest unsigned 64-bit value lies above the signed range, so it saturates like 1e300.
    EXPECT_EQ(Value(std::numeric_limits<std::uint64_t>::max()).toInt64(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(Value(std::size_t{7}).toInt64(), 7);
    EXPECT_FALSE(Value(0.0).toBool(true));
    EXPECT_FALSE(Value(std::nan("")).toBool(true));
    EXPECT_EQ(Value(3).toDouble(), 3.0);
}

TEST(Value, OtherKindsGiveTheFallback) {
    EXPECT_EQ(Value("12").toInt32(4), 4);
    EXPECT_TRUE(Value("yes").toBool(true));
    EXPECT_FALSE(Value("yes").toBool(false));
    EXPECT_EQ(Value().toDouble(0.5), 0.5);
    EXPECT_EQ(Value(3).toString("none"), "none");
    EXPECT_FALSE(Value("1 0 0 1").toColor());
    EXPECT_FALSE(Value(1).toObject());
    EXPECT_TRUE(Value(1).toObjectList().empty());
}

}  // namespace
}  // namespace gw::platform
