/*
 * Tests the preset store through the state, hooks, alerts, log and settings that PresetFixture
 * supplies. It covers the bounding rectangle of the document's slots and the oversize and discard
 * prompts, which BehaviorShowPresetWarnings gates. It also covers menu selection and the modified
 * mark, and creating the user support folder. Loading is tested for pixels carried over from the
 * old document, for clearing, and for missing or bad files; saving for its 128-group cap and a
 * save-and-load round trip. Alerts are recorded instead of shown, and queued answers are consumed
 * in turn, so each test compares alert counts from before and after a call.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "glyphwright/engine/IMResourceGroup.h"
#include "glyphwright/testing/temporary_folder.hpp"
#include "support/PresetTesting.hpp"

namespace gw::editor {
namespace {
namespace fs = std::filesystem;
using testing::firstPixelByte;
using testing::makeGroup;
using testing::PresetFixture;
using testing::presetText;
using testing::SlotSpec;

// Mixing gtest's Test with PresetFixture gives each test the store, state, hooks, alerts, log,
// folder and setBool members directly.
class PresetStoreTest : public ::testing::Test, public PresetFixture {
protected:
    // A menu of the bundle presets "First" and "Second", the second current.
    void useTwoItemMenu() {
        bundlePreset("First.gwp", presetText(""));
        bundlePreset("Second.gwp", presetText(""));
        // The files must exist before the refresh, or the menu would not list them.
        store.refreshPresetMenu();
        // The index is set directly, so "Second" is current without going through a selection
        // call; alerts then name it.
        state._presetIndex = 1;
    }
};

// presetRect

TEST_F(PresetStoreTest, PresetRectIsTheUnionOfValidSlots) {
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<BQResourceContent>> groups;
        platform::Rect expected;
    };
    std::vector<Case> cases;
    // An empty document gives a zero rectangle at the origin.
    cases.push_back({"empty document", {}, platform::makeRect(0, 0, 0, 0)});
    // A slot's rectangle is its offset plus the size of its group: (10, 20) with 32 by 32.
    cases.push_back(
        {"one 32 by 32 slot", {makeGroup(32, 32, 0, {{kIMDepth32Bit, 10, 20}})}, platform::makeRect(10, 20, 32, 32)});
    // The right edge is max(0 + 128, 140 + 16) = 156 and the bottom is max(128, 16) = 128, which
    // gives 156 by 128.
    cases.push_back({"128 at the origin and 16 at (140, 0)",
                     {makeGroup(128, 128, 0, {{kIMDepth32Bit, 0, 0}}), makeGroup(16, 16, 0, {{kIMDepth1Bit, 140, 0}})},
                     platform::makeRect(0, 0, 156, 128)});
    // The left edge is -5 and the top is min(3, 0) = 0. The right edge is max(5, 4) = 5, for a
    // width of 10; the bottom is max(13, 4) = 13, for a height of 13.
    cases.push_back({"negative offsets reach left and up",
                     {makeGroup(10, 10, 0, {{kIMDepth32Bit, -5, 3}}), makeGroup(4, 4, 0, {{kIMDepth8Bit, 0, 0}})},
                     platform::makeRect(-5, 0, 10, 13)});
    // The slotless 64 by 64 group and the zero-width group, even with its slot at (500, 500),
    // leave only the 4-bit slot at (7, 9), which is 16 by 16.
    cases.push_back({"a group without slots and a zero-sized group add nothing",
                     {makeGroup(64, 64, 0, {}), makeGroup(0, 16, 0, {{kIMDepth32Bit, 500, 500}}),
                      makeGroup(16, 16, 0, {{kIMDepth4Bit, 7, 9}})},
                     platform::makeRect(7, 9, 16, 16)});
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The array is replaced for each case, so presetRect must read it fresh on every call.
        state.resourceContentArray = c.groups;
        EXPECT_EQ(store.presetRect(), c.expected);
    }
}

TEST_F(PresetStoreTest, OversizePresetWarnsOnlyBeyondTheLayerAndWhenAsked) {
    useTwoItemMenu();
    state.resourceContentArray = {makeGroup(32, 32, 0, {{kIMDepth32Bit, 10, 20}})};  // right 42, bottom 52
    struct Case {
        std::int32_t width, height;
        bool warnings;
        bool oversize;
        bool alert;
    };
    // A layer of exactly 42 by 52 fits. One pixel short in either direction is oversize and
    // alerts, and with warnings off it is still reported as oversize but raises no alert.
    for (const Case& c : {Case{42, 52, true, false, false}, Case{41, 52, true, true, true},
                          Case{42, 51, true, true, true}, Case{41, 51, false, true, false}}) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " warnings " << c.warnings);
        // The layer is compared with the rectangle's far edges (right 42, bottom 52), not with its
        // width and height (32 by 32).
        state._layerWidth = c.width;
        state._layerHeight = c.height;
        setBool("BehaviorShowPresetWarnings", c.warnings);
        const std::size_t before = alerts->alerts().size();
        EXPECT_EQ(store.checkOversizePreset(), c.oversize);
        ASSERT_EQ(alerts->alerts().size(), before + (c.alert ? 1 : 0));
        if (c.alert) {
            const platform::Alert& alert = alerts->alerts().back();
            EXPECT_EQ(alert.messageKey, "PresetTooLarge");
            EXPECT_EQ(alert.informativeKey, "PresetTooLargeDescription");
            // The arguments are the current preset's name, then the far edges as decimal strings.
            EXPECT_EQ(alert.arguments, (std::vector<std::string>{"Second", "42", "52"}));
        }
    }
}

// The current preset, its mark and the discard prompt

TEST_F(PresetStoreTest, SelectionSettersFollowTheMenu) {
    useTwoItemMenu();
    // A path that matches an item selects that item's index.
    store.setPresetMenuSelectionWithPath(bundleResources / "Second.gwp");
    EXPECT_EQ(state._presetIndex, 1);
    EXPECT_EQ(store.presetName(), "Second");
    EXPECT_EQ(store.presetPath(), bundleResources / "Second.gwp");
    // A path not in the menu sets the index to 0, not -1.
    store.setPresetMenuSelectionWithPath(bundleResources / "Other.gwp");
    EXPECT_EQ(state._presetIndex, 0);
    // hooks.pick sets what the menu reports as chosen, and setPresetMenuSelectionFromMenu copies
    // that index, including -1.
    hooks.pick(1);
    store.setPresetMenuSelectionFromMenu();
    EXPECT_EQ(state._presetIndex, 1);
    hooks.pick(-1);
    store.setPresetMenuSelectionFromMenu();
    // With index -1 there is no current item, so the name and path come back empty.
    EXPECT_EQ(state._presetIndex, -1);
    EXPECT_EQ(store.presetName(), "");
    EXPECT_EQ(store.presetPath(), fs::path());
}

TEST_F(PresetStoreTest, ModifiedMarkSitsOnTheCurrentItemOnly) {
    useTwoItemMenu();
    // Setting the flag also marks the menu item at the current index through the hooks, and no
    // other item.
    store.setIsModifiedPreset(true);
    EXPECT_TRUE(state._resourceContentIsModified);
    EXPECT_EQ(hooks.marks, (std::map<std::int32_t, bool>{{1, true}}));
    store.setIsModifiedPreset(false);
    EXPECT_EQ(hooks.marks, (std::map<std::int32_t, bool>{{1, false}}));
    // Index 2 is past the two items, so no mark is sent, yet the flag is still set.
    state._presetIndex = 2;  // beyond the menu: only the flag changes
    hooks.marks.clear();
    store.setIsModifiedPreset(true);
    EXPECT_TRUE(state._resourceContentIsModified);
    EXPECT_TRUE(hooks.marks.empty());
}

TEST_F(PresetStoreTest, DiscardPromptAsksOnlyForModifiedDocumentsWithWarningsOn) {
    useTwoItemMenu();
    struct Case {
        bool modified, warnings;
        std::deque<std::int32_t> answers;
        bool expected;
        bool asked;
    };
    // If the document is unmodified or warnings are off, the result is true and nothing is asked.
    // Otherwise the queued answer decides: answer 1 returns false and answer 0 returns true.
    for (const Case& c : {Case{false, true, {}, true, false}, Case{true, false, {}, true, false},
                          Case{true, true, {1}, false, true}, Case{true, true, {0}, true, true}}) {
        SCOPED_TRACE(::testing::Message() << "modified " << c.modified << " warnings " << c.warnings);
        state._resourceContentIsModified = c.modified;
        setBool("BehaviorShowPresetWarnings", c.warnings);
        // Answers are queued before the call, and the alert takes them in order.
        for (std::int32_t answer : c.answers) alerts->answer(answer);
        const std::size_t before = alerts->alerts().size();
        EXPECT_EQ(store.checkDiscardPreset(), c.expected);
        ASSERT_EQ(alerts->alerts().size(), before + (c.asked ? 1 : 0));
        if (c.asked) {
            const platform::Alert& alert = alerts->alerts().back();
            EXPECT_EQ(alert.messageKey, "PresetNotSaved");
            EXPECT_EQ(alert.defaultButtonKey, "ContinueEditing");
            EXPECT_EQ(alert.alternateButtonKey, "DiscardChanges");
            EXPECT_EQ(alert.arguments, std::vector<std::string>{"Second"});
        }
    }
}

// The user's preset folder

TEST_F(PresetStoreTest, SupportFolderIsMadeWithItsMissingParents) {
    // The parent of the user folder is missing at the start, so creating the folder must also
    // create its parents. The second call finds the folder already there, and neither call alerts.
    ASSERT_FALSE(fs::exists(userFolder.parent_path()));
    EXPECT_TRUE(store.supportFolderExists());
    EXPECT_TRUE(fs::is_directory(userFolder));
    EXPECT_TRUE(store.supportFolderExists());
    EXPECT_TRUE(alerts->alerts().empty());
}

TEST_F(PresetStoreTest, SupportFolderBlockedByAFileIsRefused) {
    fs::create_directories(userFolder.parent_path());
    // A file at the user folder's own path blocks it. The check then fails and raises one alert
    // naming the folder.
    folder.write("data/Glyphwright", "in the way");
    EXPECT_FALSE(store.supportFolderExists());
    ASSERT_EQ(alerts->alerts().size(), 1u);
    EXPECT_EQ(alerts->alerts()[0].messageKey, "SupportFolderMissing");
    EXPECT_EQ(alerts->alerts()[0].arguments, std::vector<std::string>{userFolder.string()});
}

TEST_F(PresetStoreTest, SupportFolderThatCannotBeMadeIsRefusedSilently) {
    // Here the blocking file sits at the parent, "data". Creating the folder fails, and false
    // comes back with no alert, unlike the case above.
    folder.write("data", "a file where a folder should be");
    EXPECT_FALSE(store.supportFolderExists());
    EXPECT_TRUE(alerts->alerts().empty());
}

// Loading

class PresetLoadTest : public PresetStoreTest {
protected:
    // The document before the load: A and B match the preset's first group
    // (B later, so it wins where both give), C the second, D differs in state.
    void SetUp() override {
        // The first bytes 0x11 to 0x44 mark which old group gave pixels. A and B are 32 by 32 in
        // state 0, C is 16 by 16, and D is 32 by 32 in state 1. A also has a 1-bit clone slot.
        state.resourceContentArray = {
            makeGroup(32, 32, 0,
                      {{kIMDepth32Bit, 0, 0, false, 0x11},
                       {kIMDepth8Bit, 0, 0, false, 0x12},
                       {kIMDepth4Bit, 0, 0, false, 0x13},
                       {kIMDepth1Bit, 0, 0, true}}),
            makeGroup(32, 32, 0, {{kIMDepth32Bit, 0, 0, false, 0x22}}),
            makeGroup(16, 16, 0, {{kIMDepth32Bit, 0, 0, false, 0x33}}),
            makeGroup(32, 32, 1, {{kIMDepth32Bit, 0, 0, false, 0x44}}),
        };
        // A non-clone 1-bit slot in the new group: a clone in the old group gives it nothing.
        preset = bundlePreset("Carry.gwp", presetText("0: size:32x32 state:0 name:Large\n"
                                                      "+ depth:0 clone:0 offset:[1,2] color:0\n"
                                                      "+ depth:1 clone:0 offset:[1,2] color:0\n"
                                                      "+ depth:2 clone:1 offset:[1,2] color:0\n"
                                                      "+ depth:3 clone:0 offset:[1,2] color:0\n"
                                                      "1: size:16x16 state:0 name:\n"
                                                      "+ depth:3 clone:0 offset:[40,2] color:0\n"
                                                      "2: size:32x32 state:1 name:\n"
                                                      "+ depth:3 clone:0 offset:[60,2] color:0\n"
                                                      "3: size:48x48 state:0 name:\n"
                                                      "+ depth:3 clone:0 offset:[100,2] color:0\n"));
        // A weak pointer to A lets the load tests check that nothing holds the old group after a
        // load.
        old = state.resourceContentArray.front();
    }
    fs::path preset;
    std::weak_ptr<BQResourceContent> old;
};

TEST_F(PresetLoadTest, CarriesPixelsIntoGroupsOfTheSameSizeAndStateOnly) {
    EXPECT_TRUE(store.loadPresetFromPath(preset));
    // An expired pointer shows the load dropped every reference to the old first group.
    EXPECT_TRUE(old.expired());
    const auto& groups = state.resourceContentArray;
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0]->resourceName(), "Large");
    // B comes after A and also gives a 32-bit slot, so its 0x22 overwrites A's 0x11.
    EXPECT_EQ(firstPixelByte(*groups[0], kIMDepth32Bit), 0x22);  // the last matching group wins
    EXPECT_EQ(firstPixelByte(*groups[0], kIMDepth8Bit), 0x22);   // a clone takes nothing: it shows its 32-bit slot
    // Of A and B only A has a 4-bit slot, so its 0x13 is kept.
    EXPECT_EQ(firstPixelByte(*groups[0], kIMDepth4Bit), 0x13);   // only A gives it
    EXPECT_EQ(firstPixelByte(*groups[0], kIMDepth1Bit), 0);      // a clone gives nothing
    EXPECT_EQ(firstPixelByte(*groups[1], kIMDepth32Bit), 0x33);
    EXPECT_EQ(firstPixelByte(*groups[2], kIMDepth32Bit), 0x44);
    // The 48 by 48 group matches no old group by size and state, so it starts empty.
    EXPECT_EQ(firstPixelByte(*groups[3], kIMDepth32Bit), 0);
    // Rendered at once: the carried slots have their images, the empty ones none.
    EXPECT_NE(groups[0]->depth32bit()->resourceImage(), nullptr);
    EXPECT_NE(groups[0]->depth8bit()->resourceImage(), nullptr);
    EXPECT_EQ(groups[3]->depth32bit()->resourceImage(), nullptr);
    EXPECT_EQ(state._stepSize, (platform::Size{40.0f, 40.0f}));
    EXPECT_TRUE(alerts->alerts().empty());
}

TEST_F(PresetLoadTest, ClearPresetStartsWithoutPixels) {
    // With BehaviorClearPreset on, no old pixels are carried and no images are made for any depth
    // in any group.
    setBool("BehaviorClearPreset", true);
    EXPECT_TRUE(store.loadPresetFromPath(preset));
    EXPECT_TRUE(old.expired());
    ASSERT_EQ(state.resourceContentArray.size(), 4u);
    for (const auto& group : state.resourceContentArray) {
        for (std::int32_t depth = kIMDepth1Bit; depth <= kIMDepth32Bit; ++depth) {
            EXPECT_EQ(firstPixelByte(*group, depth), 0);
            EXPECT_EQ(group->contentForDepth(depth)->resourceImage(), nullptr);
        }
    }
    // Clearing removes pixels but not slots: the file's 1-bit slot stays valid.
    EXPECT_TRUE(state.resourceContentArray[0]->depth1bit()->resourceIsValid());
}

TEST_F(PresetLoadTest, MissingFileIsReportedAndEmptiesTheDocument) {
    const fs::path missing = bundleResources / "Missing.gwp";
    // A missing file returns false and leaves the document empty. It raises one PresetMissing
    // alert with the path and logs the load error code.
    EXPECT_FALSE(store.loadPresetFromPath(missing));
    EXPECT_TRUE(state.resourceContentArray.empty());
    ASSERT_EQ(alerts->alerts().size(), 1u);
    EXPECT_EQ(alerts->alerts()[0].messageKey, "PresetMissing");
    EXPECT_EQ(alerts->alerts()[0].arguments, std::vector<std::string>{missing.string()});
    EXPECT_EQ(log.lines(), std::vector<std::string>{"MainController: loadPresetFromPath: IMLoad error = -10100"});
}

TEST_F(PresetLoadTest, RefusedDepthLineKeepsTheGroupsReadBefore) {
    // The second group's depth line gives depth 4, which is refused. The group read before it is
    // kept, and so is the second group line itself.
    const fs::path bad = bundlePreset("Bad.gwp", presetText("0: size:16x16 state:0 name:\n"
                                                            "+ depth:3 clone:0 offset:[0,0] color:0\n"
                                                            "1: size:32x32 state:0 name:\n"
                                                            "+ depth:4 clone:0 offset:[0,0] color:0\n"));
    EXPECT_FALSE(store.loadPresetFromPath(bad));
    // Two groups remain, and the first one, 16 by 16, still received C's 0x33 pixels, so
    // carry-over ran before the load stopped.
    ASSERT_EQ(state.resourceContentArray.size(), 2u);
    EXPECT_EQ(firstPixelByte(*state.resourceContentArray[0], kIMDepth32Bit), 0x33);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"MainController: loadPresetFromPath: IMLoad error = -10301"});
}

TEST_F(PresetLoadTest, StepComesFromTheFileOrStaysWhenTheFileGivesNone) {
    // An empty text means no file is written, and the path points at None.gwp, which does not
    // exist.
    struct Case {
        const char* name;
        std::string text;  // empty: no file at all
        platform::Size expected;
        bool result;
    };
    const platform::Size current{12.5f, 7.0f};
    // Version 2 reads its step line. Version 1 gives 100 by 100. Version 3 and text that is not a
    // preset leave the step as it was but still return true; only the missing file returns false.
    // No case adds groups.
    for (const Case& c : {Case{"version 2", presetText("", "g: step:24x8\n"), {24, 8}, true},
                          Case{"version 1", "Glyphwright preset file version: 1\n", {100, 100}, true},
                          Case{"version 3", "Glyphwright preset file version: 3\ng: step:24x8\n", current, true},
                          Case{"not a preset", "hello\n", current, true}, Case{"no file", "", current, false}}) {
        SCOPED_TRACE(c.name);
        // Step.gwp is rewritten for each case that has text.
        const fs::path path = c.text.empty() ? bundleResources / "None.gwp" : bundlePreset("Step.gwp", c.text);
        state._stepSize = current;
        EXPECT_EQ(store.loadPresetFromPath(path), c.result);
        EXPECT_EQ(state._stepSize, c.expected);
        EXPECT_TRUE(state.resourceContentArray.empty());
    }
}

// Saving

TEST_F(PresetStoreTest, SavesAtMost128GroupsAfterOneAlert) {
    // With 128 groups everything is saved quietly. With 129, one alert and one log line come, the
    // file stops at id 127, and the result is still true.
    for (const std::size_t groups : {std::size_t{128}, std::size_t{129}}) {
        SCOPED_TRACE(groups);
        state.resourceContentArray.clear();
        for (std::size_t i = 0; i < groups; ++i)
            state.resourceContentArray.push_back(makeGroup(static_cast<std::int32_t>(i + 1), 8, 0, {}));
        // The step is written as whole numbers cut toward zero: 12.9 by 7.2 becomes 12x7.
        state._stepSize = {12.9f, 7.2f};
        const fs::path path = folder / "Saved.gwp";
        const std::size_t before = alerts->alerts().size();
        log.clear();
        EXPECT_TRUE(store.savePresetToPath(path));

        const std::string text = gw::testing::ReadFileText(path);
        // 48 characters is the 35-character version line plus the 13-character step line, both
        // with their newlines.
        EXPECT_EQ(text.substr(0, 48), "Glyphwright preset file version: 2\ng: step:12x7\n");
        EXPECT_NE(text.find("127: size:128x8 state:0 name:\n"), std::string::npos);
        EXPECT_EQ(text.find("128: size:129x8"), std::string::npos);
        const bool cut = groups > 128;
        ASSERT_EQ(alerts->alerts().size(), before + (cut ? 1 : 0));
        if (cut) {
            EXPECT_EQ(alerts->alerts().back().messageKey, "PresetSaveCount");
            // The argument is the cap itself, 128, not the document's group count.
            EXPECT_EQ(alerts->alerts().back().arguments, std::vector<std::string>{"128"});
            EXPECT_EQ(log.lines(), std::vector<std::string>{
                                       "MainController: presetSaveSheetDidEnd: exceeded max group id count of 128"});
        } else {
            EXPECT_TRUE(log.lines().empty());
        }
    }
}

TEST_F(PresetStoreTest, FailedSaveIsReportedAndAnsweredNo) {
    // The parent folder does not exist, so writing fails.
    const fs::path path = folder / "no such folder" / "Saved.gwp";
    EXPECT_FALSE(store.savePresetToPath(path));
    ASSERT_EQ(alerts->alerts().size(), 1u);
    EXPECT_EQ(alerts->alerts()[0].messageKey, "PresetSaveFailed");
    // The alert carries the path and the save error code as a string; the same code appears in the
    // log line.
    EXPECT_EQ(alerts->alerts()[0].arguments, (std::vector<std::string>{path.string(), "-10100"}));
    EXPECT_EQ(log.lines(), std::vector<std::string>{"MainController: savePresetToPath: IMSave error = -10100"});
}

TEST_F(PresetStoreTest, SavedLayoutLoadsBackInOrder) {
    // Group 0 is 48 by 48 in state 1, named "Drop", with an 8-bit clone slot. Group 1 has a 1-bit
    // slot at a negative x offset.
    state.resourceContentArray = {makeGroup(48, 48, 1, {{kIMDepth32Bit, 5, 6}, {kIMDepth8Bit, 5, 6, true}}),
                                  makeGroup(16, 16, 0, {{kIMDepth1Bit, -3, 4}})};
    state.resourceContentArray[0]->setResourceName("Drop");
    state._stepSize = {20.0f, 30.0f};
    const fs::path path = folder / "RoundTrip.gwp";
    ASSERT_TRUE(store.savePresetToPath(path));
    // Clearing on load keeps pixels from the saved document, which matches the file's groups, from
    // being carried back, so only the file's layout is checked.
    setBool("BehaviorClearPreset", true);
    // The step is reset so that the 20 by 30 after the load can only have come from the file.
    state._stepSize = {1.0f, 1.0f};
    ASSERT_TRUE(store.loadPresetFromPath(path));
    const auto& groups = state.resourceContentArray;
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->resourceName(), "Drop");
    EXPECT_EQ(groups[0]->resourceState(), 1);
    EXPECT_TRUE(groups[0]->depth8bit()->resourceIsClone());
    EXPECT_EQ(groups[1]->depth1bit()->resourceOffsetX(), -3);
    EXPECT_EQ(state._stepSize, (platform::Size{20.0f, 30.0f}));
}

}  // namespace
}  // namespace gw::editor
