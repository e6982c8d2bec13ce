/*
 * Checks that Gestalt answers the system version selector from the environment variable
 * kSystemVersionVariable, falling back to kDefaultSystemVersion when it is unset, and that another
 * selector is refused.
 */
#include "glyphwright/platform/mac/gestalt.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace gw::platform::mac {
namespace {

TEST(Gestalt, SystemVersionFollowsTheEnvironment) {
    struct Case {
        const char* value;  // nullptr: unset
        OSErr error;
        std::int32_t version;
    };
    // Each part of a dotted version takes one hex digit, so "10.3.9" gives 0x1039 and a missing
    // third part counts as 0; a "0x" string is read as hex; a major version other than 10, a
    // non-numeric part, or garbage is refused.
    const Case cases[] = {{nullptr, noErr, kDefaultSystemVersion},
                          {"10.3.9", noErr, 0x1039},
                          {"10.5", noErr, 0x1050},
                          {"0x1040", noErr, 0x1040},
                          {"11.0", gestaltUndefSelectorErr, 0},
                          {"10.4.x", gestaltUndefSelectorErr, 0},
                          {"garbage", gestaltUndefSelectorErr, 0}};
    for (const auto& c : cases) {
        // setenv overwrites on every pass, so no case inherits the previous one's value.
        if (c.value) {
            ::setenv(kSystemVersionVariable, c.value, 1);
        } else {
            ::unsetenv(kSystemVersionVariable);
        }
        std::int32_t version = 0;
        EXPECT_EQ(Gestalt(gestaltSystemVersion, &version), c.error) << (c.value ? c.value : "unset");
        // The version is compared only on success, since on failure nothing is expected to be
        // written to it.
        if (c.error == noErr) {
            EXPECT_EQ(version, c.version) << (c.value ? c.value : "unset");
        }
    }
    ::unsetenv(kSystemVersionVariable);
    // With the variable unset again, a selector other than gestaltSystemVersion still gets
    // gestaltUndefSelectorErr.
    std::int32_t unused = 0;
    EXPECT_EQ(Gestalt(FourCC("cpuf"), &unused), gestaltUndefSelectorErr);
}

}  // namespace
}  // namespace gw::platform::mac
