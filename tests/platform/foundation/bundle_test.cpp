/*
 * Tests Bundle against a bundle folder laid out in a temporary folder. Contents/Linux holds the
 * code files, Contents/Info.plist holds the identifier and version, and Contents/Resources holds
 * an icon and English and German strings tables. A bundle is found from a code file's path, from
 * an address inside a library loaded out of the bundle, and by direct construction. The tests
 * check resource lookup, the missing-plist fallback and the order in which strings-table languages
 * are tried.
 */
#include "glyphwright/platform/bundle.hpp"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <fstream>
#include <memory>

#include "glyphwright/platform/strings_table.hpp"
#include "glyphwright/testing/temporary_folder.hpp"

namespace gw::platform {
namespace {

class BundleTest : public ::testing::Test {
protected:
    ::gw::testing::TemporaryFolder folder;
    // Declared after folder because its initialiser reads folder's path, and members are
    // initialised in declaration order.
    std::filesystem::path root = folder.path() / "Editor.bundle";

    void SetUp() override {
        std::filesystem::create_directories(root / "Contents" / "Linux");
        std::filesystem::create_directories(root / "Contents" / "Resources" / "en.lproj");
        std::filesystem::create_directories(root / "Contents" / "Resources" / "de.lproj");
        // The code file is written empty; FoundFromItsCodeFile reaches the bundle root from its
        // path alone.
        std::ofstream(root / "Contents" / "Linux" / "Editor.so") << "";
        std::ofstream(root / "Contents" / "Info.plist")
            << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
               "<key>CFBundleIdentifier</key><string>org.example.editor</string>"
               "<key>CFBundleVersion</key><string>2.1.0</string></dict></plist>";
        std::ofstream(root / "Contents" / "Resources" / "Glyphwright.icns") << "icns";
        std::ofstream(root / "Contents" / "Resources" / "en.lproj" / "Localizable.strings") << "OK = \"Fine\"\n";
        std::ofstream(root / "Contents" / "Resources" / "de.lproj" / "Localizable.strings") << "OK = \"Gut\"\n";
    }
};

TEST_F(BundleTest, FoundFromItsCodeFile) {
    auto bundle = Bundle::bundleForCodeFile(root / "Contents" / "Linux" / "Editor.so");
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->bundlePath(), std::filesystem::weakly_canonical(root));
    EXPECT_EQ(bundle->bundleIdentifier(), "org.example.editor");
    EXPECT_EQ(bundle->version(), "2.1.0");
    // Resources are looked up by base name and extension inside resourcePath.
    EXPECT_EQ(bundle->pathForResource("Glyphwright", "icns"), bundle->resourcePath() / "Glyphwright.icns");
    EXPECT_FALSE(bundle->pathForResource("Missing", "icns"));
    // The ../Info.plist this would reach does exist, one level above Resources, yet no path is
    // given; neither a name with .. nor .. itself leaves the resources folder.
    EXPECT_FALSE(bundle->pathForResource("../Info", "plist"));
    EXPECT_FALSE(bundle->pathForResource("..", ""));
    // A code file outside any Contents/Linux of a bundle yields no bundle.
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
    // No de_AT.lproj exists, so the next language, de, answers "Gut".
    EXPECT_EQ(StringsTable::loadFromResources(bundle.resourcePath(), {"de_AT", "de"})->lookup("OK"), "Gut");
    // There is no fr table, and "../de" is not taken as a language folder, so the lookup ends in
    // English.
    EXPECT_EQ(StringsTable::loadFromResources(bundle.resourcePath(), {"fr", "../de"})->lookup("OK"), "Fine");
}

TEST_F(BundleTest, CodeFindsTheBundleItIsLoadedFrom) {
    const auto library = root / "Contents" / "Linux" / "Probe.so";
    // GW_BUNDLE_PROBE is the path of the built probe library; it is copied in so that it loads
    // from inside Contents/Linux.
    std::filesystem::copy_file(GW_BUNDLE_PROBE, library);
    // dlclose runs when handle leaves scope. RTLD_LOCAL keeps the probe's symbols private, so
    // gwBundleProbe is reached through dlsym on this handle.
    std::unique_ptr<void, int (*)(void*)> handle(::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL), &::dlclose);
    ASSERT_TRUE(handle) << ::dlerror();
    auto probe = reinterpret_cast<const char* (*)()>(::dlsym(handle.get(), "gwBundleProbe"));
    ASSERT_TRUE(probe);
    // The strings table is the bundle's own, found on first use.
    EXPECT_EQ(std::string(probe()), std::filesystem::weakly_canonical(root).string() + "|org.example.editor|Fine");
}

TEST(BundleLookup, CodeOutsideABundleHasNone) {
    // A function in the test binary itself lies outside any bundle folder.
    EXPECT_FALSE(Bundle::bundleContainingAddress(reinterpret_cast<const void*>(&Bundle::bundleForCodeFile)));
}

}  // namespace
}  // namespace gw::platform
