// The editor's strings table and defaults as shipped.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "glyphwright/platform/color_text.hpp"
#include "glyphwright/platform/property_list.hpp"
#include "glyphwright/platform/strings_table.hpp"

namespace gw::platform {
namespace {

const std::filesystem::path kResources = GW_RESOURCES_DIR;

TEST(ShippedStrings, ParseCleanlyAndHoldEveryAlertWithItsDescription) {
    std::ifstream stream(kResources / "strings" / "en.lproj" / "Localizable.strings");
    ASSERT_TRUE(stream);
    const std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    std::vector<int> bad;
    const auto table = StringsTable::parse(text, &bad);
    EXPECT_TRUE(bad.empty());
    for (const char* key : {"PresetNotSaved", "PresetTooLarge", "SupportFolderMissing", "PresetMissing", "PresetSaveCount",
                            "PresetSaveFailed", "PresetName", "PresetExists", "SaveNoContent", "SaveContainsDuplicates",
                            "OutputFolderAFile", "OutputFolderMissing", "SaveFailed", "OpenFailed", "SaveBmpError",
                            "SaveAspectError", "OpenUnsupported", "OpenInvalidDepth", "OpenUpdateClone",
                            "OpenNewResource", "OpenNewGroup", "InvalidDepthPNG", "DefaultsReset", "GlyphwrightWelcome"}) {
        EXPECT_TRUE(table.lookup(key)) << key;
        EXPECT_TRUE(table.lookup(std::string(key) + "Description")) << key;
    }
    // Texts added without formatting must not hold placeholders.
    for (const char* key : {"WarningMacMissingSmaller", "WarningIcoMissingLargeFavorite", "ErrorIcoMissingSmallFavorite"})
        EXPECT_EQ(table.lookup(key).value_or("%").find('%'), std::string::npos) << key;
    EXPECT_EQ(table.lookup("AboutCount").value_or("").find("%u"), table.lookup("AboutCount")->find('%'));
}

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
        const bool text = colour || key == "FilesDefaultFolder" || key == "InterfacePresetPath" || key == "SaveBaseName";
        EXPECT_EQ(value.isString(), text) << key;
    }
    const double threshold = defaults->at("WindowsAlphaThreshold").toDouble(-1);
    EXPECT_GE(threshold, 0.0);
    EXPECT_LE(threshold, 1.0);
}

}  // namespace
}  // namespace gw::platform
