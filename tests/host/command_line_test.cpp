// gwhost's command line and host versions.
#include <gtest/gtest.h>

#include "glyphwright/host/command_line.hpp"

namespace gw::host {
namespace {

// A version text with the version it must parse to, or nullopt when the parser must refuse it.
struct VersionTextCase {
    const char* text;
    std::optional<HostVersion> expected;
};

// Makes gtest name a failing case by its quoted text, such as "7.256".
void PrintTo(const VersionTextCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class HostVersionTextTest : public ::testing::TestWithParam<VersionTextCase> {};

TEST_P(HostVersionTextTest, Parses) {
    const auto parsed = ParseHostVersion(GetParam().text);
    // Asserted first so that the field checks below run only when both sides hold a version.
    ASSERT_EQ(parsed.has_value(), GetParam().expected.has_value());
    if (parsed) {
        EXPECT_EQ(parsed->major, GetParam().expected->major);
        EXPECT_EQ(parsed->minor, GetParam().expected->minor);
        EXPECT_EQ(parsed->fix, GetParam().expected->fix);
    }
}

// These cases mark the accepted range: major up to 32767 ("32768" is refused), minor up to 255
// ("7.256" is refused), and at most three parts. Missing parts become 0, so "7" gives 7.0.0. A
// sign, a trailing dot, empty text and words are refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, HostVersionTextTest,
    ::testing::Values(VersionTextCase{"7", HostVersion{7, 0, 0}}, VersionTextCase{"6.1", HostVersion{6, 1, 0}},
                      VersionTextCase{"12.255.3", HostVersion{12, 255, 3}},
                      VersionTextCase{"32767", HostVersion{32767, 0, 0}}, VersionTextCase{"32768", std::nullopt},
                      VersionTextCase{"7.256", std::nullopt}, VersionTextCase{"7.0.0.1", std::nullopt},
                      VersionTextCase{"-1", std::nullopt}, VersionTextCase{"7.", std::nullopt},
                      VersionTextCase{"", std::nullopt}, VersionTextCase{"seven", std::nullopt}));

// Every option that takes a value appears here. "6.0.1" must fill major 6 and fix 1, and "--dialog
// none" must map to kNoDescriptor.
TEST(HostCommandTest, ReadsEveryOption) {
    std::string problem;
    const auto command = ParseHostCommand({"--plugin", "G.plugin", "--output", "o.png", "--selection", "s.png",
                                           "--host-version", "6.0.1", "--dialog", "none", "in.gif"},
                                          &problem);
    ASSERT_TRUE(command) << problem;
    EXPECT_EQ(command->plugin, "G.plugin");
    EXPECT_EQ(command->image, "in.gif");
    EXPECT_EQ(command->output, std::filesystem::path("o.png"));
    EXPECT_EQ(command->selection, std::filesystem::path("s.png"));
    EXPECT_EQ(command->version.major, 6);
    EXPECT_EQ(command->version.fix, 1);
    EXPECT_EQ(command->dialog, DialogRequest::kNoDescriptor);
    EXPECT_FALSE(command->about);
}

// The image may come before the options. Without --dialog or --host-version the dialog is shown,
// the major version is above 6 and no output path is set.
TEST(HostCommandTest, DefaultsAskForTheDialogOnANewHost) {
    std::string problem;
    const auto command = ParseHostCommand({"in.png", "--plugin", "p.so"}, &problem);
    ASSERT_TRUE(command) << problem;
    EXPECT_EQ(command->dialog, DialogRequest::kShow);
    EXPECT_GT(command->version.major, 6);
    EXPECT_FALSE(command->output);
}

// --about drops the need for an image, but a plug-in must still be given.
TEST(HostCommandTest, AboutNeedsNoImage) {
    std::string problem;
    EXPECT_TRUE(ParseHostCommand({"--plugin", "p.so", "--about"}, &problem));
}

struct BadCommandCase {
    std::vector<std::string> arguments;
    const char* problem;
};

// Names each case by the problem text it expects.
void PrintTo(const BadCommandCase& c, std::ostream* os) { *os << c.problem; }

class BadHostCommandTest : public ::testing::TestWithParam<BadCommandCase> {};

// The problem text must match exactly, so any change to a message in ParseHostCommand breaks these
// cases.
TEST_P(BadHostCommandTest, IsRefusedWithAReason) {
    std::string problem;
    EXPECT_FALSE(ParseHostCommand(GetParam().arguments, &problem));
    EXPECT_EQ(problem, GetParam().problem);
}

// "--plugin" with nothing after it reports the missing value rather than the missing image.
INSTANTIATE_TEST_SUITE_P(
    Commands, BadHostCommandTest,
    ::testing::Values(BadCommandCase{{"in.png"}, "no plug-in given (--plugin)"},
                      BadCommandCase{{"--plugin", "p.so"}, "no image file given"},
                      BadCommandCase{{"--plugin", "p.so", "a.png", "b.png"}, "more than one image file given"},
                      BadCommandCase{{"--plugin"}, "--plugin needs a value"},
                      BadCommandCase{{"--plugin", "p.so", "--dialog", "maybe", "a.png"},
                                     "bad --dialog value 'maybe' (show, hide or none)"},
                      BadCommandCase{{"--plugin", "p.so", "--host-version", "x", "a.png"},
                                     "bad host version 'x' (X, X.Y or X.Y.Z)"},
                      BadCommandCase{{"--plugin", "p.so", "--frobnicate", "a.png"}, "unknown option --frobnicate"}));

}  // namespace
}  // namespace gw::host
