/*
 * Tests how the preset menu is built from real folders that PresetFixture creates, and how a user
 * preset path and the user preset folder are worked out. Bundle presets come first and take key
 * equivalents "1", "2" and so on in walk order. A separator comes before the user presets only
 * when there are any, and user presets get no keys. Files without a lowercase ".gwp" extension are
 * dropped, and so is a directory named like a preset. The user folder comes from XDG_DATA_HOME
 * only when that is an absolute path; otherwise it falls back to HOME.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "glyphwright/editor/core/PresetMenu.hpp"
#include "glyphwright/testing/scoped_environment.hpp"
#include "support/PresetTesting.hpp"

namespace gw::editor {
namespace {
namespace fs = std::filesystem;
using testing::PresetFixture;
using testing::presetText;

// The bundle holds a and sub/b, the user folder c, a folder d.gwp and a file e.txt.
class PresetMenuTest : public ::testing::Test, public PresetFixture {
protected:
    // SetUp runs for every test in this fixture, so each one starts with a.gwp, sub/b.gwp and
    // notes.txt in the bundle. notes.txt is there to show that files of other types are not
    // listed.
    void SetUp() override {
        bundlePreset("a.gwp", presetText(""));
        bundlePreset("sub/b.gwp", presetText(""));
        bundlePreset("notes.txt", "not a preset");
    }
    // Only the tests that want a user folder call this. d.gwp is a directory, so it checks that
    // only files count; e.txt checks that the extension filter also applies in the user folder.
    void addUserPresets() {
        userPreset("c.gwp", presetText(""));
        fs::create_directories(userFolder / "d.gwp");
        userPreset("e.txt", "not a preset");
    }
};

// The full menu: the two bundle items with keys, then one separator, then c. The folder d.gwp and
// the file e.txt leave no trace in the list.
TEST_F(PresetMenuTest, ListsBundlePresetsWithKeysThenSeparatorAndUserPresets) {
    addUserPresets();
    const PresetMenu menu = buildPresetMenu(bundleResources, userFolder);
    EXPECT_EQ(menu.title, "Presets");
    // A separator item has an empty title, key and path and isSeparator set. A preset in a
    // subfolder keeps its relative path as its title, here "sub/b".
    const std::vector<PresetMenuItem> expected{
        {"a", "1", bundleResources / "a.gwp", false},
        {"sub/b", "2", bundleResources / "sub/b.gwp", false},
        {"", "", {}, true},
        {"c", "", userFolder / "c.gwp", false},
    };
    EXPECT_EQ(menu.items, expected);
}

TEST_F(PresetMenuTest, NoSeparatorWithoutUserPresets) {
    // The first pass runs with no user folder at all, the second with a folder that holds no
    // presets. Both must give only the two bundle items, with no trailing separator.
    for (const bool folderExists : {false, true}) {
        SCOPED_TRACE(folderExists ? "empty user folder" : "no user folder");
        if (folderExists) {
            fs::create_directories(userFolder / "d.gwp");
            userPreset("e.txt", "not a preset");
        }
        const PresetMenu menu = buildPresetMenu(bundleResources, userFolder);
        // A size of two means no separator was added after "sub/b".
        ASSERT_EQ(menu.items.size(), 2u);
        EXPECT_FALSE(menu.items.back().isSeparator);
        EXPECT_EQ(menu.items.back().title, "sub/b");
    }
}

TEST_F(PresetMenuTest, UserPresetsAloneFollowTheSeparatorWithoutKeys) {
    // With the bundle gone, the separator still opens the list even though nothing comes before
    // it.
    fs::remove_all(bundleResources);
    userPreset("Zeta.gwp", presetText(""));
    userPreset("alpha.v2.gwp", presetText(""));
    const PresetMenu menu = buildPresetMenu(bundleResources, userFolder);
    ASSERT_EQ(menu.items.size(), 3u);
    EXPECT_TRUE(menu.items[0].isSeparator);
    // Name order by bytes, the extension alone taken off.
    EXPECT_EQ(menu.items[1].title, "Zeta");
    EXPECT_EQ(menu.items[2].title, "alpha.v2");
    // User presets get no key even when they are the only presets in the menu.
    EXPECT_EQ(menu.items[2].keyEquivalent, "");
}

TEST_F(PresetMenuTest, KeyEquivalentsCountBundlePresetsInWalkOrderPastNine) {
    // Eleven files, many/pa to many/pk, fill a subfolder so that the numbering must run past
    // single digits.
    for (int i = 0; i < 11; ++i) bundlePreset("many/p" + std::string(1, static_cast<char>('a' + i)) + ".gwp", "");
    // This is not listed. The count of 13 is a.gwp, the eleven many/ files and sub/b.gwp.
    bundlePreset("a.GWP", "");  // the extension is matched exactly
    const PresetMenu menu = buildPresetMenu(bundleResources, userFolder);
    ASSERT_EQ(menu.items.size(), 13u);
    // Each folder's entries in name order, a folder's contents right after it.
    EXPECT_EQ(menu.items[1].title, "many/pa");
    // Item 11 gets key "12": the key is the item's index plus one, written as a decimal string
    // with no limit at nine.
    EXPECT_EQ(menu.items[11].title, "many/pk");
    EXPECT_EQ(menu.items[11].keyEquivalent, "12");
    // "many" sorts before "sub", and all of its contents come right after it. So sub/b is last, at
    // index 12 with key "13".
    EXPECT_EQ(menu.items[12].title, "sub/b");
    EXPECT_EQ(menu.items[12].keyEquivalent, "13");
}

// No user presets are created in this test, so the true result for c.gwp rests on the path alone.
// Only direct children of the user folder count; a nested path or a bundle path does not.
TEST_F(PresetMenuTest, UserPresetPathsAreThoseDirectlyInTheUserFolder) {
    EXPECT_TRUE(isUserPresetPath(userFolder / "c.gwp", userFolder));
    EXPECT_FALSE(isUserPresetPath(userFolder / "sub" / "c.gwp", userFolder));
    EXPECT_FALSE(isUserPresetPath(bundleResources / "a.gwp", userFolder));
}

// HOME is fixed so that the fallback path is predictable in every case.
TEST(UserPresetFolder, FollowsXdgDataHomeElseTheHomeFolder) {
    const gw::testing::ScopedEnvironment home("HOME", "/home/someone");
    struct Case {
        const char* dataHome;
        const char* expected;
    };
    // An absolute XDG_DATA_HOME gets "Glyphwright" appended. When it is unset, empty or relative,
    // the path is HOME/.local/share/Glyphwright.
    for (const Case& c :
         {Case{"/data/x", "/data/x/Glyphwright"}, Case{nullptr, "/home/someone/.local/share/Glyphwright"},
          Case{"", "/home/someone/.local/share/Glyphwright"},
          Case{"relative/data", "/home/someone/.local/share/Glyphwright"}}) {
        SCOPED_TRACE(c.dataHome ? c.dataHome : "(unset)");
        // Passing nullptr removes the variable, which gives the "(unset)" case.
        const gw::testing::ScopedEnvironment data("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(userPresetFolder().string(), c.expected);
    }
}

}  // namespace
}  // namespace gw::editor
