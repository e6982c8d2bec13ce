#include "glyphwright/platform/bundle.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "glyphwright/platform/strings_table.hpp"
#include "temp_folder.hpp"

namespace gw::platform {
namespace {

class BundleTest : public ::testing::Test {
protected:
    testing::TempFolder folder;
    std::filesystem::path root = folder.path() / "Editor.bundle";

    void SetUp() override {
        std::filesystem::create_directories(root / "Contents" / "Linux");
        std::filesystem::create_directories(root / "Contents" / "Resources" / "en.lproj");
        std::filesystem::create_directories(root / "Contents" / "Resources" / "de.lproj");
        std::ofstream(root / "Contents" / "Linux" / "Editor.so") << "";
        std::ofstream(root / "Contents" / "Info.plist")
            << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
               "<key>CFBundleIdentifier</key><string>org.example.editor</string>"
               "<key>CFBundleVersion</key><string>2.1.0</string></dict></plist>";
        std::ofstream(root / "Contents" / "Resources" / "Glyphwright.icns") << "icns";
        std::ofstream(root / "Contents" / "Resources" / "en.lproj" / "Localizable.strings") << "OK = \"OK\"\n";
        std::ofstream(root / "Contents" / "Resources" / "de.lproj" / "Localizable.strings") << "OK = \"Gut\"\n";
    }
};

TEST_F(BundleTest, FoundFromItsCodeFile) {
    auto bundle = Bundle::bundleForCodeFile(root / "Contents" / "Linux" / "Editor.so");
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->bundlePath(), std::filesystem::weakly_canonical(root));
    EXPECT_EQ(bundle->bundleIdentifier(), "org.example.editor");
    EXPECT_EQ(bundle->version(), "2.1.0");
    EXPECT_EQ(bundle->pathForResource("Glyphwright", "icns"), bundle->resourcePath() / "Glyphwright.icns");
    EXPECT_FALSE(bundle->pathForResource("Missing", "icns"));
    EXPECT_FALSE(bundle->pathForResource("../Info", "plist"));
    EXPECT_FALSE(bundle->pathForResource("..", ""));
    EXPECT_FALSE(Bundle::bundleForCodeFile(folder.path() / "loose.so"));
}

TEST_F(BundleTest, MissingInfoPlistGivesEmptyIdentifierAndVersion) {
    std::filesystem::remove(root / "Contents" / "Info.plist");
    Bundle bundle(root);
    EXPECT_EQ(bundle.bundleIdentifier(), "");
    EXPECT_EQ(bundle.version(), "");
}

TEST_F(BundleTest, StringsTableOfThePreferredLanguageThenEnglish) {
    Bundle bundle(root);
    EXPECT_EQ(StringsTable::loadFromResources(bundle.resourcePath(), {"de_AT", "de"})->lookup("OK"), "Gut");
    EXPECT_EQ(StringsTable::loadFromResources(bundle.resourcePath(), {"fr", "../de"})->lookup("OK"), "OK");
}

TEST(BundleLookup, CodeOutsideABundleHasNone) {
    EXPECT_FALSE(Bundle::bundleContainingAddress(reinterpret_cast<const void*>(&Bundle::bundleForCodeFile)));
}

}  // namespace
}  // namespace gw::platform
