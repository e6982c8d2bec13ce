/*
 * Tests the loose colour parser, the fixed colour writer, and where ViewerSettings keeps its file.
 * The parse cases show that the parser reads up to four whitespace-separated numbers and stops at
 * the first text that is not a number. Out-of-range values are clamped, and missing or NaN
 * components become 1. The writer gives six decimals with a point under any numeric locale. The
 * settings test points XDG_CONFIG_HOME at a temporary folder and puts the old value back.
 */
#include "glyphwright/platform/color_text.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "glyphwright/viewer/app/viewer_settings.hpp"
#include "glyphwright/testing/temporary_folder.hpp"

namespace gw::viewer {
namespace {

using RgbaComponents = gw::platform::Color;
using gw::platform::colorFromLooseText;
using gw::platform::colorToFixedText;

struct ParseCase {
    const char* text;
    RgbaComponents expected;
};

TEST(ColorTextTest, ReadsUpToFourNumbersAndDefinesTheRest) {
    // For "0,5 0 0 1" only the 0 before the comma is read, so red is 0 and the rest default to 1.
    // In the "+0.5 -3 7 nan" case, -3 clamps to 0, 7 to 1, and nan becomes 1. A fifth number is
    // ignored.
    const ParseCase cases[] = {
        {"1.000000 0.000000 0.000000 1.000000", {1, 0, 0, 1}},
        {"0.25\t0.5\n 0.75   0.125", {0.25, 0.5, 0.75, 0.125}},
        {"0.5", {0.5, 1, 1, 1}},
        {"", {1, 1, 1, 1}},
        {"white", {1, 1, 1, 1}},
        {"0,5 0 0 1", {0, 1, 1, 1}},  // a decimal comma ends the numbers in the C locale
        {"+0.5 -3 7 nan", {0.5, 0, 1, 1}},
        {"0.1 0.2 0.3 0.4 0.9", {0.1, 0.2, 0.3, 0.4}},
    };
    for (const ParseCase& c : cases) {
        EXPECT_EQ(colorFromLooseText(std::string_view(c.text)), c.expected) << '"' << c.text << '"';
    }
    // No text at all gives opaque white, as an empty string does.
    EXPECT_EQ(colorFromLooseText(std::nullopt), (RgbaComponents{1, 1, 1, 1}));
}

TEST(ColorTextTest, WritesSixDecimalsWithAPointWhateverTheLocale) {
    // Any locale with a decimal comma that the machine has.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // setlocale's result can be overwritten by the next call, so it is copied before the locale
    // changes.
    const std::string saved = previous ? previous : "C";
    // The first locale the machine accepts stays set; "C" comes last so the test still runs,
    // though then without a comma locale.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "C"}) {
        if (std::setlocale(LC_NUMERIC, name)) break;
    }
    const std::string text = colorToFixedText({1, 0, 0.5, 0.25});
    const RgbaComponents back = colorFromLooseText(std::string_view(text));
    // Restored before the checks so that later tests in the process see the old locale.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(text, "1.000000 0.000000 0.500000 0.250000");
    EXPECT_EQ(back, (RgbaComponents{1, 0, 0.5, 0.25}));
}

TEST(ViewerSettingsTest, LivesUnderXdgConfigHome) {
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // Copied because setenv may invalidate the pointer getenv returned; saved itself is only
    // tested for null afterwards.
    const std::string restore = saved ? saved : "";
    ::gw::testing::TemporaryFolder folder;
    ::setenv("XDG_CONFIG_HOME", folder.path().c_str(), 1);
    {
        // Scoped so that both settings objects are gone before the file is checked.
        ViewerSettings settings;
        EXPECT_EQ(settings.file(), folder.path() / "Glyphscope.plist");
        EXPECT_FALSE(settings.stringForKey(kBackgroundColorKey).has_value());
        EXPECT_TRUE(settings.setString(kBackgroundColorKey, "0.000000 1.000000 0.000000 1.000000"));
        // A new instance reads the value back, so setString must have stored it in the file.
        EXPECT_EQ(ViewerSettings().stringForKey(kBackgroundColorKey), "0.000000 1.000000 0.000000 1.000000");
    }
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "Glyphscope.plist"));
    if (saved) {
        ::setenv("XDG_CONFIG_HOME", restore.c_str(), 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
}

}  // namespace
}  // namespace gw::viewer
