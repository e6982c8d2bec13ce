// Bundles' code on Linux: executables, resources and the lookup of a loaded
// bundle by identifier.
#include <gtest/gtest.h>

#include <fstream>

#include "fake_host.hpp"
#include "glyphwright/platform/host_api/bundle.hpp"

namespace gw::platform::host_api {
namespace {

// Each test gets its own temporary directory, named from the run's random seed and the test name,
// holding Thing.bundle with Contents/Resources.
class LinuxBundleFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() /
                ("gw-bundle-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name()) /
                "Thing.bundle";
        std::filesystem::create_directories(root_ / "Contents" / "Resources");
    }
    // Removing the parent deletes the whole per-test directory, not only the bundle.
    void TearDown() override { std::filesystem::remove_all(root_.parent_path()); }
    void writePlist(const std::string& body) {
        std::ofstream(root_ / "Contents" / "Info.plist") << "<plist><dict>" << body << "</dict></plist>";
    }
    std::filesystem::path root_;
};

// A folder without Contents/Info.plist is not accepted as a bundle.
TEST_F(LinuxBundleFolderTest, NeedsAnInfoPlist) { EXPECT_EQ(Bundle::Create(root_), nullptr); }

TEST_F(LinuxBundleFolderTest, ExecutableStaysInsideContentsLinux) {
    const std::filesystem::path linux = root_ / "Contents" / "Linux";
    writePlist("<key>CFBundleExecutable</key><string>Code.so</string>");
    EXPECT_EQ(Bundle::Create(root_)->executablePath(), linux / "Code.so");
    // An executable name that climbs out of Contents/Linux is replaced by the bundle's name plus
    // .so, just as when the key is missing.
    writePlist("<key>CFBundleExecutable</key><string>../../../evil.so</string>");
    EXPECT_EQ(Bundle::Create(root_)->executablePath(), linux / "Thing.so");
    writePlist("");
    EXPECT_EQ(Bundle::Create(root_)->executablePath(), linux / "Thing.so");
}

TEST_F(LinuxBundleFolderTest, ResourcesAreNamedWithinResources) {
    writePlist("");
    std::ofstream(root_ / "Contents" / "Resources" / "a.txt") << "a";
    const auto bundle = Bundle::Create(root_);
    EXPECT_EQ(bundle->ResourceURL("a.txt"), root_ / "Contents" / "Resources" / "a.txt");
    EXPECT_EQ(bundle->ResourceURL("b.txt"), std::nullopt);
    // Resource lookups return nullopt for a name that is missing, one that leaves Resources
    // through .., and an empty one.
    EXPECT_EQ(bundle->ResourceURL("../Info.plist"), std::nullopt);
    EXPECT_EQ(bundle->ResourceURL(""), std::nullopt);
}

// The plist names Code.so, which does not exist, so the function lookup returns null and loading
// fails.
TEST_F(LinuxBundleFolderTest, MissingExecutableDoesNotLoad) {
    writePlist("<key>CFBundleExecutable</key><string>Code.so</string>");
    const auto bundle = Bundle::Create(root_);
    EXPECT_EQ(bundle->FunctionPointerForName("ShowDialog"), nullptr);
    EXPECT_FALSE(bundle->LoadExecutable());
}

TEST(BundleLookupTest, FindsOnlyLoadedBundlesByIdentifier) {
    const auto plugin = Bundle::WithIdentifier("org.glyphwright.Glyphwright");
    ASSERT_NE(plugin, nullptr);
    // Both paths are canonicalized so that links or relative parts do not spoil the comparison.
    EXPECT_EQ(std::filesystem::canonical(plugin->root()),
              std::filesystem::canonical(gw::filter::testing::FixtureBundle("complete")));
    EXPECT_EQ(Bundle::WithIdentifier("org.glyphwright.NoSuchThing"), nullptr);
}

}  // namespace
}  // namespace gw::platform::host_api
