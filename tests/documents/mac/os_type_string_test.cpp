/*
 * Checks that stringForOSType turns a 32-bit code into its four bytes as characters, highest byte
 * first, and that zero gives four NUL characters rather than an empty string.
 */
#include "glyphwright/documents/mac/BQOSTypeString.hpp"

#include <gtest/gtest.h>

#include <string>

namespace gw::documents {
namespace {

TEST(BQOSTypeString, GivesTheFourBytesMostSignificantFirst) {
    EXPECT_EQ(BQOSTypeString::stringForOSType(0x69636E73u), "icns");
    EXPECT_EQ(BQOSTypeString::stringForOSType(0x49434E23u), "ICN#");
    EXPECT_EQ(BQOSTypeString::stringForOSType(0), std::string(4, '\0'));
}

}  // namespace
}  // namespace gw::documents
