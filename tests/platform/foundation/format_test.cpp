/*
 * Tests formatWithArgs and formatString, which fill printf-like templates from typed arguments,
 * with %@ for text and n$ for positions. Tables cover ordinary placeholders, mismatches between
 * template and arguments, and caps. Widths and precisions saturate at kMaxFieldWidth, and results
 * stop at kMaxFormattedBytes. Argument text is never read as a template, and numbers ignore the
 * process locale.
 */
#include "glyphwright/platform/format.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace gw::platform {
namespace {

// One row: the test name, the template, the arguments and the exact text expected.
struct FormatCase {
    const char* name;
    std::string format;
    std::vector<FormatArg> args;
    std::string expected;
};

// Shows a failing case by its template.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.format; }

class FormatTable : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatTable, Formats) {
    const auto& c = GetParam();
    EXPECT_EQ(formatWithArgs(c.format, c.args), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Placeholders, FormatTable,
    testing::Values(FormatCase{"text", "Save %d files to %@?", {3, "icons"}, "Save 3 files to icons?"},
                    FormatCase{"size", "%dx%d", {48, 32}, "48x32"},
                    FormatCase{"negative", "error = %d", {-10304}, "error = -10304"},
                    FormatCase{"unsigned", "%u saved", {4000000000u}, "4000000000 saved"},
                    FormatCase{"hexPadded", "0x%08x", {0x1f}, "0x0000001f"},
                    FormatCase{"hexNegative32", "%x", {-1}, "ffffffff"}, FormatCase{"fixed", "%f", {0.5}, "0.500000"},
                    FormatCase{"oneDecimal", "%.1f%%", {49.96}, "50.0%"},
                    FormatCase{"zeroDecimals", "x,y: %.0f, %.0f", {2.5f, 3.7f}, "x,y: 2, 4"},
                    FormatCase{"starPrecision", "%.*f", {2, 3.14159}, "3.14"},
                    FormatCase{"width", "[%5d|%-5d|%05d]", {42, 42, -42}, "[   42|42   |-0042]"},
                    // As the C library: a precision turns the 0 flag off, and precision 0 leaves no text.
                    FormatCase{"precisionBeatsZeroFlag", "%05.3d|%.0@|", {7, "abc"}, "  007||"},
                    FormatCase{"fourCharCode", "%c%c%c%c", {'i', 'c', 'n', 's'}, "icns"},
                    FormatCase{"positional", "%2$@ then %1$@", {"a", "b"}, "b then a"},
                    FormatCase{"literalPercent", "100%%", {}, "100%"},
                    FormatCase{"stringPrecisionUtf8", "%.2s", {"\xC3\xA9t\xC3\xA9"}, "\xC3\xA9"}),
    [](const auto& info) { return std::string(info.param.name); });

// A placeholder with no argument stays literal, and surplus arguments are dropped. Mismatched
// types convert: 2.9 under %d gives 2 and 3 under %.1f gives 3.0. %n is printed, never carried
// out, and %.500f stops at 100 decimals.
INSTANTIATE_TEST_SUITE_P(
    Mismatches, FormatTable,
    testing::Values(FormatCase{"missingArgumentStaysLiteral", "%d of %d", {1}, "1 of %d"},
                    FormatCase{"noArguments", "%@ and %f", {}, "%@ and %f"},
                    FormatCase{"extraArgumentsIgnored", "%d", {1, 2, 3}, "1"},
                    FormatCase{"textForNumber", "%d files", {"many"}, "many files"},
                    FormatCase{"numberForText", "name %@", {7}, "name 7"},
                    FormatCase{"realForInteger", "%d", {2.9}, "2"}, FormatCase{"integerForReal", "%.1f", {3}, "3.0"},
                    FormatCase{"writeDirectiveNeverRuns", "%n%d", {5}, "%n5"},
                    FormatCase{"unknownDirective", "%k%d", {5}, "%k5"}, FormatCase{"danglingPercent", "50%", {}, "50%"},
                    FormatCase{"hugeWidthBounded", "%.500f", {1.0}, std::string("1.") + std::string(100, '0')}),
    [](const auto& info) { return std::string(info.param.name); });

// Widths and precisions from a template saturate, however many digits they have.
INSTANTIATE_TEST_SUITE_P(
    FieldCaps, FormatTable,
    testing::Values(
        FormatCase{"widthDigitsPastTheCap", "%1$999999d", {7}, std::string(kMaxFieldWidth - 1, ' ') + "7"},
        FormatCase{"precisionDigitsPastTheCap", "%1$.999999d", {7}, std::string(kMaxFieldWidth - 1, '0') + "7"},
        FormatCase{"zeroPaddedHex", "%0999999x", {255}, std::string(kMaxFieldWidth - 2, '0') + "ff"},
        FormatCase{"textWidth", "%999999s", {"arg"}, std::string(kMaxFieldWidth - 3, ' ') + "arg"},
        FormatCase{"starWidth", "%*d", {5000000, 1}, std::string(kMaxFieldWidth - 1, ' ') + "1"},
        FormatCase{"negativeStarWidth", "%*d|", {-5000000, 1}, "1" + std::string(kMaxFieldWidth - 1, ' ') + "|"},
        FormatCase{"starPrecision", "%.*u", {5000000, 1u}, std::string(kMaxFieldWidth - 1, '0') + "1"},
        FormatCase{"hugePositionStaysLiteral", "%99999999999$d", {7}, "%99999999999$d"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each field reuses argument 1: 2048 fields of 1024 bytes would make 2 MiB, yet the result stops
// at exactly kMaxFormattedBytes. The first kMaxFieldWidth bytes are spaces ending in 7.
TEST(Format, RepeatedPositionalFieldsStayWithinTheResultCap) {
    // 8 bytes of template per 1 KiB of output: uncapped, this would be 2 MiB.
    std::string format;
    for (int i = 0; i < 2048; ++i) format += "%1$1024d";
    const std::string out = formatString(format, 7);
    EXPECT_EQ(out.size(), kMaxFormattedBytes);
    EXPECT_EQ(out.substr(0, kMaxFieldWidth), std::string(kMaxFieldWidth - 1, ' ') + "7");
}

TEST(Format, ResultCapCutsAtACharacterBoundary) {
    const std::string e = "\xC3\xA9";  // two bytes
    // Argument 2 fills all but one byte, and the two-byte é cannot fit in that byte, so it is
    // dropped whole, never split.
    const std::string out = formatString("%2$@%1$@", e, std::string(kMaxFormattedBytes - 1, 'a'));
    EXPECT_EQ(out, std::string(kMaxFormattedBytes - 1, 'a'));
}

TEST(Format, ArgumentsWithPlaceholdersShowLiterally) {
    // Each argument holds placeholder text, which must come out unchanged.
    for (const char* argument : {"%d", "%@", "%n", "%s%s%s", "%%"})
        EXPECT_EQ(formatString("File %@ exists", argument), std::string("File ") + argument + " exists");
}

TEST(Format, NumbersIgnoreTheProcessLocale) {
    // A null locale only queries. The result is copied because later setlocale calls may overwrite
    // that string.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    // German uses a decimal comma, which would show as "2,5"; the test skips where the locale is
    // missing.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale";
    EXPECT_EQ(formatString("%.1f", 2.5), "2.5");
    // Restores the saved locale so later tests in the process run under it.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
}  // namespace gw::platform
