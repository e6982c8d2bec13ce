/*
 * Tests a settings store that layers pending changes over stored values over registered defaults,
 * and persists stored values to a property-list file. Each test gets stores from make(), which
 * registers the same defaults for the domain "host" and points at one file in a fresh temporary
 * folder. A second make() therefore reads only what an earlier one saved. The tests cover reading,
 * save and revert, removal, hostile or unreadable files, bindings, observers, and where the file
 * lives by default.
 */
#include "glyphwright/platform/settings.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "glyphwright/platform/console_log.hpp"
#include "glyphwright/platform/property_list.hpp"
#include "glyphwright/testing/temporary_folder.hpp"

namespace gw::platform {
namespace {

class SettingsTest : public ::testing::Test {
protected:
    ::gw::testing::TemporaryFolder folder;
    // Members are initialized in declaration order, so folder must stay above file for its path to
    // exist when file is built.
    std::filesystem::path file = folder.path() / "host.plist";
    // The defaults every fallback is checked against: Count 3, Fraction 0.5, Name "Icon", and Tint
    // as colour text.
    const Dictionary registered{
        {"Flag", Value(true)},   {"Count", Value(3)},        {"Fraction", Value(0.5)},
        {"Name", Value("Icon")}, {"Tint", Value("1 0 0 1")}, {"Folder", Value("~")},
    };
    // Each call builds a new Settings over the same file, so the only state shared between calls
    // is what save wrote.
    std::shared_ptr<Settings> make() {
        auto settings = std::make_shared<Settings>("host", file);
        settings->registerDefaults(registered);
        return settings;
    }
    // Overwrites the file with a property list whose dict holds body, so a test can plant stored
    // values before make() reads them.
    void writeStored(const std::string& body) {
        std::ofstream(file) << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" << body << "</dict></plist>";
    }
};

// Trace: 3 registered, 7 pending, back to 3 after revert; then 9 is saved, 11 is pending, and
// revert lands on the stored 9 rather than on the default.
TEST_F(SettingsTest, PendingChangesAreSeenBySaveStoresRevertDiscards) {
    auto settings = make();
    EXPECT_EQ(settings->intValue("Count"), 3);
    settings->setValue("Count", 7);
    EXPECT_EQ(settings->intValue("Count"), 7);  // every reader sees the pending value
    EXPECT_TRUE(settings->hasUnappliedChanges());
    settings->revert();
    EXPECT_EQ(settings->intValue("Count"), 3);
    EXPECT_FALSE(settings->hasUnappliedChanges());

    settings->setValue("Count", 9);
    settings->setValue("Name", "Folder 100%");
    EXPECT_TRUE(settings->save());
    settings->setValue("Count", 11);
    settings->revert();
    EXPECT_EQ(settings->intValue("Count"), 9);  // revert goes back to the stored value
}

TEST_F(SettingsTest, StoredValuesPersistAcrossANewSettingsObject) {
    {
        auto settings = make();
        settings->setValue("Flag", false);
        settings->setValue("Fraction", 0.125);
        // The text holds XML-special characters, so it reads back intact only if the file writer
        // escapes them.
        settings->setValue("Name", "<a & b>");
        settings->setValue("Tint", Color{0, 0.5, 1, 1});
        settings->setValue("Count", 4);  // left pending: not stored
        settings->save();
        // A colour set as a Color is stored as colour text and reads so at once.
        EXPECT_EQ(settings->stringValue("Tint"), "0 0.5 1 1");
        // Set after save, this stays pending and is dropped with the object, so the new store
        // below reads the saved 4.
        settings->setValue("Count", 5);
    }
    auto again = make();
    EXPECT_FALSE(again->boolValue("Flag", true));
    EXPECT_EQ(again->doubleValue("Fraction"), 0.125);
    EXPECT_EQ(again->stringValue("Name"), "<a & b>");
    EXPECT_EQ(again->stringValue("Tint"), "0 0.5 1 1");
    EXPECT_EQ(again->intValue("Count"), 4);
}

// Trace: 8 is saved; a pending removal shows the default 3; revert brings back 8;
// removeStoredValue drops 8 from memory and file, so a fresh store also reads 3.
TEST_F(SettingsTest, PendingRemovalAndStoredRemovalFallBackToRegisteredValues) {
    auto settings = make();
    settings->setValue("Count", 8);
    settings->save();
    settings->setValue("Count", Value());  // pending removal
    EXPECT_EQ(settings->intValue("Count"), 3);
    settings->revert();
    EXPECT_EQ(settings->intValue("Count"), 8);
    settings->removeStoredValue("Count");
    EXPECT_EQ(settings->intValue("Count"), 3);
    EXPECT_EQ(make()->intValue("Count"), 3);

    // A saved pending removal drops the stored value, in memory and in the file.
    settings->setValue("Name", "Stored");
    ASSERT_TRUE(settings->save());
    settings->setValue("Name", Value());
    ASSERT_TRUE(settings->save());
    EXPECT_FALSE(settings->hasUnappliedChanges());
    EXPECT_EQ(settings->stringValue("Name"), "Icon");
    EXPECT_EQ(make()->stringValue("Name"), "Icon");
}

// Every registered key is stored with the wrong kind, and each reads as its default; Flag reads
// true because its default is true, not because "yes" is parsed. An unregistered real reads as
// none, while an unregistered string is kept.
TEST_F(SettingsTest, HostileStoredValuesReadAsRegistered) {
    writeStored(
        "<key>Flag</key><string>yes</string>"
        "<key>Count</key><string>12</string>"
        "<key>Fraction</key><real>nan</real>"
        "<key>Name</key><integer>5</integer>"
        "<key>Tint</key><string>red</string>"
        "<key>Folder</key><dict><key>a</key><string>b</string></dict>"
        "<key>Unregistered</key><real>inf</real>"
        "<key>Other</key><string>kept</string>");
    auto settings = make();
    EXPECT_TRUE(settings->boolValue("Flag"));
    EXPECT_EQ(settings->intValue("Count"), 3);
    EXPECT_EQ(settings->doubleValue("Fraction"), 0.5);
    EXPECT_EQ(settings->stringValue("Name"), "Icon");
    EXPECT_EQ(settings->stringValue("Tint"), "1 0 0 1");
    EXPECT_EQ(settings->stringValue("Folder"), "~");
    EXPECT_TRUE(settings->value("Unregistered").isNone());
    EXPECT_EQ(settings->stringValue("Other"), "kept");
}

// Numeric kinds convert: integer 0 gives false, real 6.9 truncates to 6, and true gives 1.0.
TEST_F(SettingsTest, NumbersOfAnotherKindStillCount) {
    writeStored("<key>Flag</key><integer>0</integer><key>Count</key><real>6.9</real><key>Fraction</key><true/>");
    auto settings = make();
    EXPECT_FALSE(settings->boolValue("Flag", true));
    EXPECT_EQ(settings->intValue("Count"), 6);
    EXPECT_EQ(settings->doubleValue("Fraction"), 1.0);
}

TEST_F(SettingsTest, UnreadableFileGivesRegisteredValues) {
    std::ofstream(file) << "<plist><dict><key>Count</key><integer>99";
    EXPECT_EQ(make()->intValue("Count"), 3);
}

TEST_F(SettingsTest, FailedSaveIsReported) {
    // The parent of the target path is then made a regular file, so the folder cannot exist and
    // the write must fail.
    auto settings = std::make_shared<Settings>("host", folder.path() / "missing-file-blocked" / "x.plist");
    std::ofstream(folder.path() / "missing-file-blocked") << "a file where a folder should be";
    settings->setValue("Count", 1);
    LogCapture log;
    EXPECT_FALSE(settings->save());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].rfind("Settings: save: cannot write ", 0), 0u);
    // A failed save keeps the change pending and readable.
    EXPECT_EQ(settings->intValue("Count"), 1);
}

// The initial values name only Count, so revertToInitialValues resets Count as a pending change
// and leaves Name alone. revert then discards that pending 3 and returns to the stored 10.
TEST_F(SettingsTest, InitialValuesRevertOnlyTheirKeys) {
    auto settings = make();
    settings->setInitialValues({{"Count", Value(3)}});
    settings->setValue("Count", 10);
    settings->setValue("Name", "Mine");
    settings->save();
    settings->revertToInitialValues();
    EXPECT_EQ(settings->intValue("Count"), 3);
    EXPECT_EQ(settings->stringValue("Name"), "Mine");
    settings->revert();
    EXPECT_EQ(settings->intValue("Count"), 10);
}

// Expected calls in order: bind reports the current values at once (green 0, and Flag true negated
// to hidden). Then setValue gives green 1, revert gives green 0, and push reports 0.25 and stores
// it as colour text. Flag false, negated, shows. Leaving the scope ends both bindings.
TEST_F(SettingsTest, BindingsFollowTheValueThroughChangesSaveAndRevert) {
    auto settings = make();
    std::vector<std::string> seen;
    {
        auto binding = settings->bind(
            "Tint",
            [&](const Value& v) {
                auto color = v.toColor();
                seen.push_back(color ? std::to_string(color->green) : "none");
            },
            "NSUnarchiveFromData");
        auto negated = settings->bind(
            "Flag", [&](const Value& v) { seen.push_back(v.toBool() ? "shown" : "hidden"); }, "NSNegateBoolean");
        settings->setValue("Tint", "0 1 0 1");
        settings->revert();
        binding.push(Value(Color{0, 0.25, 0, 1}));
        EXPECT_EQ(settings->stringValue("Tint"), "0 0.25 0 1");
        settings->setValue("Flag", false);
    }
    settings->setValue("Tint", "0 0 0 1");  // unbound: no more calls
    EXPECT_EQ(seen, (std::vector<std::string>{"0.000000", "hidden", "1.000000", "0.000000", "0.250000", "shown"}));
}

TEST_F(SettingsTest, ObserversHearPendingChanges) {
    auto settings = make();
    int notices = 0;
    // Both the pending change and the revert that undoes it notify the observer, giving two
    // notices.
    settings->addObserver("Count", {}, [&](const KeyValueChange&) { ++notices; });
    settings->setValueForKey(5, "Count");
    EXPECT_EQ(settings->valueForKey("Count").toInt32(), 5);
    settings->revert();
    EXPECT_EQ(notices, 2);
}

// An absolute XDG_CONFIG_HOME holds the file directly; a relative one is ignored in favour of
// HOME/.config.
TEST(SettingsFile, FollowsXdgConfigHome) {
    ::setenv("XDG_CONFIG_HOME", "/tmp/gw-config", 1);
    EXPECT_EQ(Settings::fileForDomain("gwhost"), std::filesystem::path("/tmp/gw-config/gwhost.plist"));
    ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    ::setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(Settings::fileForDomain("gwhost"), std::filesystem::path("/home/someone/.config/gwhost.plist"));
}

}  // namespace
}  // namespace gw::platform
