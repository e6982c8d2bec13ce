// The editor's strings table and defaults as shipped.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "glyphwright/platform/color_text.hpp"
#include "glyphwright/platform/format.hpp"
#include "glyphwright/platform/property_list.hpp"
#include "glyphwright/platform/strings_table.hpp"

namespace gw::platform {
namespace {

// The shipped resources are read from the folder named by GW_RESOURCES_DIR.
const std::filesystem::path kResources = GW_RESOURCES_DIR;

TEST(ShippedStrings, ParseCleanlyAndHoldEveryAlertWithItsDescription) {
    std::ifstream stream(kResources / "strings" / "en.lproj" / "Localizable.strings");
    ASSERT_TRUE(stream);
    const std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    std::vector<int> bad;
    // The parser collects its complaints in bad, and none are allowed.
    const auto table = StringsTable::parse(text, &bad);
    EXPECT_TRUE(bad.empty());
    for (const char* key : {"PresetNotSaved",       "PresetTooLarge",
                            "SupportFolderMissing", "PresetMissing",
                            "PresetSaveCount",      "PresetSaveFailed",
                            "PresetName",           "PresetExists",
                            "SaveNoContent",        "SaveContainsDuplicates",
                            "OutputFolderAFile",    "OutputFolderMissing",
                            "SaveFailed",           "OpenFailed",
                            "SaveBmpError",         "SaveAspectError",
                            "OpenUnsupported",      "OpenInvalidDepth",
                            "OpenUpdateClone",      "OpenNewResource",
                            "OpenNewGroup",         "InvalidDepthPNG",
                            "DefaultsReset",        "GlyphwrightWelcome"}) {
        // Each alert needs both a title and a description entry.
        EXPECT_TRUE(table.lookup(key)) << key;
        EXPECT_TRUE(table.lookup(std::string(key) + "Description")) << key;
    }
    // Texts added without formatting must not hold placeholders.
    for (const char* key :
         {"WarningMacMissingSmaller", "WarningIcoMissingLargeFavorite", "ErrorIcoMissingSmallFavorite"})
        EXPECT_EQ(table.lookup(key).value_or("%").find('%'), std::string::npos) << key;
    // The first placeholder in the AboutCount text must be the one that starts "%u".
    EXPECT_EQ(table.lookup("AboutCount").value_or("").find("%u"), table.lookup("AboutCount")->find('%'));
}

// Each alert text filled with distinct arguments in the order its caller
// passes them: every argument lands where the text names it.
TEST(ShippedStrings, AlertDescriptionsTakeTheirArgumentsInTheCallersOrder) {
    const auto table = StringsTable::loadFile(kResources / "strings" / "en.lproj" / "Localizable.strings");
    ASSERT_TRUE(table);
    // A missing key is formatted as the key name itself, which contains none of the expected
    // fragments, so the case fails.
    const auto fill = [&](const char* key, const auto&... args) {
        return formatString(table->lookup(key).value_or(key), args...);
    };
    const struct {
        const char* key;
        std::string text;
        std::vector<std::string> fragments;
    } cases[] = {
        // bit count, width, height
        {"OpenNewGroupDescription", fill("OpenNewGroupDescription", 4, 48, 32), {"4-bit 48x32"}},
        {"OpenInvalidDepthDescription", fill("OpenInvalidDepthDescription", 2, 48, 32), {"2-bit 48x32"}},
        {"OpenUnsupportedDescription",
         fill("OpenUnsupportedDescription", 32, 512, 256, "Mac OS X 10.4 (Tiger)"),
         {"32-bit 512x256", "Mac OS X 10.4 (Tiger)"}},
        // depth name, width, height
        {"OpenUpdateCloneDescription", fill("OpenUpdateCloneDescription", "8-bit", 48, 32), {"8-bit", "48x32"}},
        {"OpenNewResourceDescription", fill("OpenNewResourceDescription", "4-bit", 48, 32), {"4-bit", "48x32"}},
        // width, height, bits per pixel
        {"InvalidDepthPNGDescription", fill("InvalidDepthPNGDescription", 256, 128, 24), {"256x128", "24 bits"}},
        {"SaveBmpErrorDescription", fill("SaveBmpErrorDescription", 48, 32), {"48x32"}},
        {"SaveAspectErrorDescription", fill("SaveAspectErrorDescription", 32, 16, 48, 64), {"32x16", "48x64"}},
        {"SaveContainsDuplicatesDescription",
         fill("SaveContainsDuplicatesDescription", 48, 32, "Open/Drop", "8-bit"),
         {"48x32 Open/Drop", "8-bit"}},
        {"SaveFailedDescription", fill("SaveFailedDescription", "icns file", -1001), {"icns file", "-1001"}},
        {"OpenFailedDescription",
         fill("OpenFailedDescription", "Windows icon file", -2020),
         {"Windows icon file", "-2020"}},
        {"PresetTooLargeDescription", fill("PresetTooLargeDescription", "Mine", 700.0, 600.0), {"Mine", "700", "600"}},
        {"PresetSaveFailedDescription",
         fill("PresetSaveFailedDescription", "/p/x.gwp", -10100),
         {"/p/x.gwp", "-10100"}},
        {"PresetSaveCountDescription", fill("PresetSaveCountDescription", 128), {"128"}},
        // Report lines.
        {"ErrorAllPreset", fill("ErrorAllPreset", 48, 32, "8-bit"), {"48x32", "8-bit"}},
        {"WarningState", fill("WarningState", 48, 32, "Open/Drop", "ICO"), {"48x32", "Open/Drop", "ICO"}},
        {"WarningIcoIgnore", fill("WarningIcoIgnore", "1-bit", 48, 32), {"1-bit 48x32"}},
        {"ErrorIcoBadDisplay", fill("ErrorIcoBadDisplay", "4-bit", 64, 32), {"4-bit 64x32"}},
        {"Error8bit", fill("Error8bit", 48, 32, "GIF"), {"48x32", "GIF"}},
        {"WarningTiffOptimizeScale", fill("WarningTiffOptimizeScale", 48, 40, 1.5), {"48x40", "1.50"}},
        {"ErrorTiffAspect", fill("ErrorTiffAspect", 32, 16, 48, 64), {"32x16", "48x64"}},
        {"AboutCount", fill("AboutCount", 3u), {"3"}},
        {"AboutPixels", fill("AboutPixels", "49,152"), {"49,152"}},
    };
    // No '%' may be left, so every placeholder took an argument. Each fragment shows where an
    // argument landed. For example, 4, 48 and 32 must read "4-bit 48x32", 1.5 must print as
    // "1.50", and 700.0 must print as "700".
    for (const auto& c : cases) {
        EXPECT_EQ(c.text.find('%'), std::string::npos) << c.key << ": " << c.text;
        for (const auto& fragment : c.fragments)
            EXPECT_NE(c.text.find(fragment), std::string::npos) << c.key << ": " << c.text;
    }
}

// Keys ending in Color, and SaveFormatBmpBackground, must hold parsable colour text. These and
// three path or name keys are exactly the string values; every other key holds a value that is not
// a string.
TEST(ShippedDefaults, HoldAllFiftyKeysWithValuesOfTheirKind) {
    const auto defaults = readPropertyListFile(kResources / "defaults" / "defaults.plist");
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->size(), 50u);
    for (const auto& [key, value] : *defaults) {
        EXPECT_FALSE(value.isNone()) << key;
        const bool colour = key.ends_with("Color") || key == "SaveFormatBmpBackground";
        if (colour) {
            EXPECT_TRUE(colorFromText(value.toString())) << key;
        }
        const bool text =
            colour || key == "FilesDefaultFolder" || key == "InterfacePresetPath" || key == "SaveBaseName";
        EXPECT_EQ(value.isString(), text) << key;
    }
    // A threshold that does not convert to a number gives -1 and fails the lower bound.
    const double threshold = defaults->at("WindowsAlphaThreshold").toDouble(-1);
    EXPECT_GE(threshold, 0.0);
    EXPECT_LE(threshold, 1.0);
}

}  // namespace
}  // namespace gw::platform
