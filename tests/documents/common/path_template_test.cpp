/*
 * Checks FillPathTemplate on literal templates. In these cases only a trailing %dx%d, optionally
 * with %@ right before it, takes the arguments; every other percent sign stays as written.
 */
#include "glyphwright/documents/common/PathTemplate.hpp"

#include <gtest/gtest.h>

namespace gw::documents {
namespace {

TEST(PathTemplate, FillsOnlyTheWritersOwnDirectives) {
    struct Case {
        const char* pathTemplate;
        std::vector<PathTemplateArgument> arguments;
        const char* expected;  // nullptr: refused
    };
    // An empty %@ string vanishes. Templates with no %dx%d, with a lone %d, or with %@ after the
    // numbers are refused.
    const std::vector<Case> cases = {
        {"/out/name_%@%dx%d.icns", {std::string("odrp_"), 32, 32}, "/out/name_odrp_32x32.icns"},
        {"/out/name_%@%dx%d.icns", {std::string(""), 16, 16}, "/out/name_16x16.icns"},
        {"/out/name_%dx%d.bmp", {24, 300}, "/out/name_24x300.bmp"},
        {"/100% sure/50%d off_%dx%d.ico", {48, 32}, "/100% sure/50%d off_48x32.ico"},
        {"/a%@b/%s%x%n%%_%@%dx%d.icns", {std::string("odrp_"), 1, 2}, "/a%@b/%s%x%n%%_odrp_1x2.icns"},
        {"/out/%d%dx%d.png", {7, 8}, "/out/%d7x8.png"},
        {"/out/name.icns", {32, 32}, nullptr},
        {"/out/name_%d.icns", {32, 32}, nullptr},
        {"/out/%dx%@.icns", {std::string("x"), 1, 2}, nullptr},
    };
    for (const auto& c : cases) {
        auto filled = FillPathTemplate(c.pathTemplate, c.arguments);
        if (c.expected) {
            ASSERT_TRUE(filled.has_value()) << c.pathTemplate;
            EXPECT_EQ(*filled, c.expected) << c.pathTemplate;
        } else {
            EXPECT_FALSE(filled.has_value()) << c.pathTemplate;
        }
    }
}

}  // namespace
}  // namespace gw::documents
