/*
 * Tests the preset commands of the store from PresetFixture, driven through its store, state,
 * hooks, alerts and content observers. The hooks record each call the store makes to the window as
 * a string, along with the menu, selection, marks and sheet state. The alerts object queues
 * answers to prompts and keeps every alert shown. A change of preset goes through a discard prompt
 * when the document is modified, then erases and reloads the document and hands the new list to
 * the array controller and the table. Saving under a new name goes through the sheet that
 * newPreset or saveAsPreset opens and that acceptSavePreset or cancelSavePreset ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "glyphwright/editor/core/EditingKeys.hpp"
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

// One 32 by 32 group with one depth-3 slot at the origin; kSmall is one 16 by 16 group with its
// slot at x offset 50.
const std::string kLarge = presetText("0: size:32x32 state:0 name:\n+ depth:3 clone:0 offset:[0,0] color:0\n");
const std::string kSmall = presetText("0: size:16x16 state:0 name:\n+ depth:3 clone:0 offset:[50,0] color:0\n");

// The bundle holds Large and Tools/Small, the user folder Mine; the menu is
// built and Large is current, as the first showing of the window leaves it.
// The content observers record the key paths they hear of after a change.
class PresetCommandsTest : public ::testing::Test, public PresetFixture {
protected:
    void SetUp() override {
        // Prior notifications are skipped, so each change is heard once, after it happens.
        contentObservers.observe([this](const platform::KeyValueChange& change) {
            if (!change.isPrior) heard.push_back(change.keyPath);
        });
        bundlePreset("Large.gwp", kLarge);
        bundlePreset("Tools/Small.gwp", kSmall);
        userPreset("Mine.gwp", kSmall);
        state._layerWidth = 1000;
        state._layerHeight = 1000;
        // Builds the menu, selects its default item and loads it; Large must then be current at
        // index 0.
        store.refreshPresetMenu();
        store.setPresetMenuSelectionDefault();
        store.refreshPresetMenuSelection();
        store.changePreset();
        ASSERT_EQ(state._presetIndex, 0);
        // Clears the records so each test sees only its own calls and changes.
        hooks.calls.clear();
        heard.clear();
    }
    // Whether the size observers hear of the first group's size now.
    bool sizeObserversHear() {
        const auto& group = state.resourceContentArray.at(0);
        heard.clear();
        // Sets each size to its own value, so only the notifications change anything. The result
        // is true only when exactly the width change and then the height change are heard, in that
        // order.
        group->setResourceWidth(group->resourceWidth());
        group->setResourceHeight(group->resourceHeight());
        return heard == std::vector<std::string>{contentKeyPathTo("resourceWidth"), contentKeyPathTo("resourceHeight")};
    }
    // Counts how often a key path was heard since heard was last cleared.
    std::int64_t heardOf(const std::string& keyPath) const { return std::count(heard.begin(), heard.end(), keyPath); }
    // The user captured artwork into the current 32 by 32 group and changed the document.
    void captureAndModify() {
        auto group = state.resourceContentArray.at(0)->groupId();
        // Fills every byte of the 32-bit pixels with 0x5a, so the tests can tell kept pixels from
        // reloaded ones, which read 0.
        IMAllocateResourceColorsAndPixels(group, kIMDepth32Bit);
        std::fill_n(IMResourcePixels(group, kIMDepth32Bit), IMResourceGroupPixelsSize(group), 0x5a);
        // Marking the document modified makes the next change of preset ask whether to discard.
        store.setIsModifiedPreset(true);
    }
    static constexpr std::int32_t kMineIndex = 3;  // Large, Tools/Small, separator, Mine
    std::vector<std::string> heard;
};

TEST_F(PresetCommandsTest, PickingAPresetLoadsItAndSetsTheEditableFlag) {
    ASSERT_EQ(hooks.menu.items.size(), 4u);
    hooks.pick(kMineIndex);
    // The origin is moved after the pick, to show that changing preset puts it back at zero.
    state._resourceOrigin = {5.0f, 6.0f};
    store.changePreset();
    EXPECT_EQ(state._presetIndex, kMineIndex);
    EXPECT_TRUE(state._resourceContentIsEditable);
    EXPECT_EQ(state._resourceOrigin, (platform::Point{0.0f, 0.0f}));
    EXPECT_EQ(hooks.count("setViewOrigin"), 1);
    EXPECT_EQ(hooks.viewOrigin, (platform::Point{0.0f, 0.0f}));
    ASSERT_EQ(state.resourceContentArray.size(), 1u);
    EXPECT_EQ(state.resourceContentArray[0]->resourceWidth(), 16);
    EXPECT_TRUE(state._presetInitialized);
    EXPECT_TRUE(sizeObserversHear());
    EXPECT_NE(std::find(hooks.calls.begin(), hooks.calls.end(), "refreshResourceViews"), hooks.calls.end());

    // Index 1 is the bundled Tools/Small, which loads but, unlike the user's Mine, is not
    // editable.
    hooks.pick(1);
    store.changePreset();
    EXPECT_EQ(state._presetIndex, 1);
    EXPECT_FALSE(state._resourceContentIsEditable);
}

TEST_F(PresetCommandsTest, PickingAPresetAnnouncesTheNewListThenSelectsItsFirstGroup) {
    hooks.pick(kMineIndex);
    store.changePreset();
    // The old list is deselected and emptied, the loaded one announced; the
    // table reloads, then the array controller and the table select row 0.
    EXPECT_EQ(hooks.calls,
              (std::vector<std::string>{
                  "editableDidChange", "setViewOrigin", "stepDidChange", "selection -1", "selectResourceTableRow -1",
                  "contentWillChange", "contentDidChange", "contentWillChange", "contentDidChange", "modifiedDidChange",
                  "reloadResourceTable", "selection 0", "selectResourceTableRow 0", "refreshResourceViews"}));
    ASSERT_EQ(state.resourceContentArray.size(), 1u);
    // The array controller arranges and selects the whole new one-group list.
    EXPECT_EQ(resources.arrangedObjects(), state.resourceContentArray);
    EXPECT_EQ(resources.selectedObjects(), state.resourceContentArray);
}

TEST_F(PresetCommandsTest, WhileAPresetReplacesTheDocumentOnlyTheSizeObserversAreHeldBack) {
    hooks.pick(kMineIndex);
    store.changePreset();
    // The list changed twice, erased and loaded.
    EXPECT_EQ(heardOf(contentKeyPathTo("resourceWidth")), 0);
    EXPECT_EQ(heardOf(contentKeyPathTo("resourceHeight")), 0);
    // State and offset changes are heard once when the list is erased and once when it is loaded;
    // size changes are not heard until the load has ended.
    EXPECT_EQ(heardOf(contentKeyPathTo("resourceState")), 2);
    EXPECT_EQ(heardOf(contentKeyPathTo("depth1bit", "resourceOffsetY")), 2);
    EXPECT_TRUE(sizeObserversHear());
}

TEST_F(PresetCommandsTest, RemovedContentObserversHearNothing) {
    contentObservers.removeAll();
    // With no observers left, re-setting the sizes is heard by no one, and so is a change of
    // preset.
    EXPECT_FALSE(sizeObserversHear());
    hooks.pick(kMineIndex);
    store.changePreset();
    EXPECT_TRUE(heard.empty());
}

TEST_F(PresetCommandsTest, PickingTheCurrentPresetAgainKeepsTheCapturedPixels) {
    captureAndModify();
    // Nothing is picked, so the current preset is chosen again. After the discard the document is
    // unmodified and its menu mark cleared, yet the 0x5a pixels are still there.
    alerts->answer(0);  // discard changes
    store.changePreset();
    EXPECT_FALSE(state._resourceContentIsModified);
    EXPECT_EQ(hooks.marks.at(0), false);
    EXPECT_EQ(firstPixelByte(*state.resourceContentArray.at(0), kIMDepth32Bit), 0x5a);
}

TEST_F(PresetCommandsTest, DeclinedDiscardKeepsPresetFlagAndSelection) {
    captureAndModify();
    const auto document = state.resourceContentArray;
    hooks.pick(kMineIndex);
    // Answer 1 keeps editing: the preset index, the menu selection, the modified flag, editability
    // and the document itself all stay as they were, and the size observers still hear.
    alerts->answer(1);  // continue editing
    store.changePreset();
    EXPECT_EQ(state._presetIndex, 0);
    EXPECT_EQ(hooks.selected, 0);
    EXPECT_TRUE(state._resourceContentIsModified);
    EXPECT_FALSE(state._resourceContentIsEditable);
    EXPECT_EQ(state.resourceContentArray, document);
    EXPECT_TRUE(sizeObserversHear());

    // Declining the prompt when refreshing the presets likewise leaves the document alone and
    // rebuilds no menu.
    alerts->answer(1);
    store.refreshPresets();
    EXPECT_EQ(state.resourceContentArray, document);
    EXPECT_EQ(std::count(hooks.calls.begin(), hooks.calls.end(), "setMenu"), 0);
}

TEST_F(PresetCommandsTest, FailedLoadFallsBackOnceToTheFirstPreset) {
    // Mine's file is gone, so loading it fails with one alert, and the first preset is loaded in
    // its place.
    fs::remove(userFolder / "Mine.gwp");
    hooks.pick(kMineIndex);
    store.changePreset();
    EXPECT_EQ(alerts->alerts().size(), 1u);
    EXPECT_EQ(state._presetIndex, 0);
    EXPECT_EQ(state.resourceContentArray.at(0)->resourceWidth(), 32);
    // The rebuilt menu has no user preset left.
    EXPECT_EQ(hooks.menu.items.size(), 2u);

    // When the first preset fails too, the fallback is not tried again: the
    // window keeps what the failed load read and the first preset current.
    bundlePreset("Large.gwp", presetText("0: size:64x64 state:0 name:\n+ depth:3 clone:0 offset:[0,0] color:0\n"
                                         "+ depth:9 clone:0 offset:[0,0] color:0\n"));
    // Large now carries a second slot line of depth 9; picking Small first makes the later pick of
    // Large a real change of preset.
    hooks.pick(1);
    store.changePreset();
    EXPECT_EQ(state._presetIndex, 1);
    hooks.pick(0);
    store.changePreset();
    EXPECT_EQ(alerts->alerts().size(), 3u);  // the picked one, then the first of the rebuilt menu
    EXPECT_EQ(state._presetIndex, 0);
    ASSERT_EQ(state.resourceContentArray.size(), 1u);
    EXPECT_EQ(state.resourceContentArray[0]->resourceWidth(), 64);
    EXPECT_FALSE(state._resourceContentIsModified);
    // The size observers hear again even though both loads failed.
    EXPECT_TRUE(sizeObserversHear());
}

TEST_F(PresetCommandsTest, MenuWithoutPresetsGivesAnEmptyUnmodifiedDocument) {
    // With the bundle and user folders gone the menu ends up empty, but the discard answer is
    // still needed because the document was modified.
    fs::remove_all(bundleResources);
    fs::remove_all(userFolder);
    captureAndModify();
    alerts->answer(0);
    store.refreshPresets();
    EXPECT_TRUE(hooks.menu.items.empty());
    EXPECT_TRUE(state.resourceContentArray.empty());
    EXPECT_FALSE(state._resourceContentIsModified);
    EXPECT_EQ(state._presetIndex, -1);
    EXPECT_EQ(store.presetName(), "");
    EXPECT_EQ(alerts->alerts().size(), 1u);  // only the discard prompt
    // Neither the array controller nor the table has a selected row.
    EXPECT_EQ(resources.selectionIndex(), -1);
    EXPECT_EQ(hooks.count("selectResourceTableRow 0"), 0) << "an empty table has no first row";
    // New, then cancel: nothing to reload, the document stays empty.
    store.newPreset();
    store.cancelSavePreset();
    // Cancel reloads nothing and shows no alert.
    EXPECT_TRUE(state.resourceContentArray.empty());
    EXPECT_EQ(alerts->alerts().size(), 1u);
}

TEST_F(PresetCommandsTest, ShowPresetsMakesTheFolderThenOpensIt) {
    // Removing the parent makes showPresets create the whole path before it opens the folder.
    fs::remove_all(userFolder.parent_path());
    store.showPresets();
    EXPECT_TRUE(fs::is_directory(userFolder));
    EXPECT_EQ(hooks.openedFolders, std::vector<fs::path>{userFolder});

    fs::remove_all(userFolder);
    // A plain file at data/Glyphwright in the test folder blocks making the folder, so nothing
    // more is opened and the SupportFolderMissing alert is shown.
    folder.write("data/Glyphwright", "blocked");
    store.showPresets();
    EXPECT_EQ(hooks.openedFolders.size(), 1u);
    EXPECT_EQ(alerts->alerts().back().messageKey, "SupportFolderMissing");
}

TEST_F(PresetCommandsTest, SaveWritesOverTheCurrentPresetAndClearsTheMark) {
    hooks.pick(kMineIndex);
    store.changePreset();
    // A second group, 128 by 128, is added; the saved text numbers groups from 0, so it is written
    // as group 1.
    state.resourceContentArray.push_back(makeGroup(128, 128, 0, {{kIMDepth32Bit, 0, 0}}));
    store.setIsModifiedPreset(true);
    store.savePreset();
    EXPECT_FALSE(state._resourceContentIsModified);
    EXPECT_NE(gw::testing::ReadFileText(userFolder / "Mine.gwp").find("1: size:128x128"), std::string::npos);
}

TEST_F(PresetCommandsTest, FailedSaveKeepsTheDocumentMarkedUnsaved) {
    hooks.pick(kMineIndex);
    store.changePreset();
    // Without the user folder the write fails: an alert is shown, the modified flag stays set and
    // Mine's menu mark stays on.
    fs::remove_all(userFolder);
    store.setIsModifiedPreset(true);
    store.savePreset();
    EXPECT_EQ(alerts->alerts().back().messageKey, "PresetSaveFailed");
    EXPECT_TRUE(state._resourceContentIsModified);
    EXPECT_EQ(hooks.marks.at(kMineIndex), true);
}

TEST_F(PresetCommandsTest, SaveAsOfAPresetInASubfolderProposesANameThatAcceptRefuses) {
    hooks.pick(1);
    store.changePreset();
    store.saveAsPreset();
    EXPECT_TRUE(hooks.sheetOpen);
    // The proposed name keeps the bundled preset's subfolder and adds "copy"; accepting a name
    // with a slash is refused, and the sheet stays open.
    EXPECT_EQ(hooks.saveName, "Tools/Small copy");
    store.acceptSavePreset();
    EXPECT_TRUE(hooks.sheetOpen);
    ASSERT_EQ(alerts->alerts().size(), 1u);
    EXPECT_EQ(alerts->alerts()[0].messageKey, "PresetName");
    EXPECT_EQ(alerts->alerts()[0].arguments, std::vector<std::string>{"Tools/Small copy"});

    hooks.saveName = "Small copy";
    store.acceptSavePreset();
    // An accepted name ends the sheet with code 1, writes the file into the user folder and makes
    // it the current, editable preset.
    EXPECT_FALSE(hooks.sheetOpen);
    EXPECT_EQ(hooks.sheetEndCodes, std::vector<std::int32_t>{1});
    EXPECT_TRUE(fs::exists(userFolder / "Small copy.gwp"));
    EXPECT_EQ(store.presetName(), "Small copy");
    EXPECT_TRUE(state._resourceContentIsEditable);
}

TEST_F(PresetCommandsTest, AcceptRefusesUnusableAndTakenNames) {
    store.saveAsPreset();
    struct Case {
        const char* name;
        const char* alert;
    };
    // Empty, colon and slash names cannot be used; Mine exists as a file and Folder.gwp as a
    // directory, so both names are taken. Each alert carries the typed name.
    for (const Case& c : {Case{"", "PresetName"}, Case{"a:b", "PresetName"}, Case{"/", "PresetName"},
                          Case{"Mine", "PresetExists"}, Case{"Folder", "PresetExists"}}) {
        SCOPED_TRACE(c.name);
        fs::create_directories(userFolder / "Folder.gwp");
        hooks.saveName = c.name;
        store.acceptSavePreset();
        EXPECT_TRUE(hooks.sheetOpen);
        EXPECT_EQ(alerts->alerts().back().messageKey, c.alert);
        EXPECT_EQ(alerts->alerts().back().arguments, std::vector<std::string>{c.name});
    }
    // No refused name ends the sheet.
    EXPECT_TRUE(hooks.sheetEndCodes.empty());
}

TEST_F(PresetCommandsTest, NewThenCancelReloadsTheCurrentPresetWithoutTheErasedPixels) {
    captureAndModify();
    alerts->answer(0);  // discard
    // The discarded document is emptied, and the sheet opens with an empty name.
    store.newPreset();
    EXPECT_TRUE(hooks.sheetOpen);
    EXPECT_EQ(hooks.saveName, "");
    EXPECT_TRUE(state.resourceContentArray.empty());
    EXPECT_FALSE(state._resourceContentIsModified);
    store.cancelSavePreset();
    EXPECT_FALSE(hooks.sheetOpen);
    // Cancel ends the sheet with code 0 and reloads Large from its file, so the captured 0x5a
    // bytes are gone and the first byte reads 0.
    EXPECT_EQ(hooks.sheetEndCodes, std::vector<std::int32_t>{0});
    ASSERT_EQ(state.resourceContentArray.size(), 1u);
    EXPECT_EQ(firstPixelByte(*state.resourceContentArray[0], kIMDepth32Bit), 0);
    EXPECT_EQ(state._presetIndex, 0);
    EXPECT_EQ(hooks.selected, 0);
}

TEST_F(PresetCommandsTest, NewThenAcceptSavesAnEmptyPresetThatBecomesCurrentAndEditable) {
    fs::remove_all(userFolder.parent_path());  // a fresh account
    store.newPreset();
    hooks.saveName = "Blank";
    store.acceptSavePreset();
    EXPECT_FALSE(hooks.sheetOpen);
    const fs::path saved = userFolder / "Blank.gwp";
    // The new preset holds only the header and the step line, with no group lines, because the
    // document was empty.
    EXPECT_EQ(gw::testing::ReadFileText(saved), "Glyphwright preset file version: 2\ng: step:40x40\n");
    // The menu is rebuilt with Blank after the separator, at index 3, and Blank is both selected
    // and current.
    ASSERT_EQ(hooks.menu.items.size(), 4u);
    EXPECT_EQ(state._presetIndex, 3);
    EXPECT_EQ(hooks.selected, 3);
    EXPECT_EQ(store.presetPath(), saved);
    EXPECT_TRUE(state._resourceContentIsEditable);
    EXPECT_FALSE(state._resourceContentIsModified);
}

TEST_F(PresetCommandsTest, FailedSaveThroughTheSheetKeepsTheOldPresetCurrentAndTheDocumentUnsaved) {
    store.saveAsPreset();
    // A name the file system refuses: too long for one file name.
    hooks.saveName = std::string(300, 'n');
    // Counts the setMenu calls so far, to show that the failed save rebuilds no menu.
    const std::size_t menuCalls = std::count(hooks.calls.begin(), hooks.calls.end(), "setMenu");
    store.acceptSavePreset();
    EXPECT_EQ(alerts->alerts().back().messageKey, "PresetSaveFailed");
    // Large stays current and selected, and the document stays as loaded, marked unsaved and not
    // editable.
    EXPECT_EQ(state._presetIndex, 0);
    EXPECT_EQ(hooks.selected, 0);
    EXPECT_EQ(std::count(hooks.calls.begin(), hooks.calls.end(), "setMenu"), menuCalls);
    EXPECT_TRUE(state._resourceContentIsModified);
    EXPECT_FALSE(state._resourceContentIsEditable);
    EXPECT_EQ(state.resourceContentArray.size(), 1u);
}

TEST_F(PresetCommandsTest, RefreshRebuildsTheMenuAndLoadsItsFirstPreset) {
    userPreset("Later.gwp", kSmall);
    hooks.pick(kMineIndex);
    store.changePreset();
    store.refreshPresets();
    // Later, added after SetUp, shows at index 3 of the rebuilt menu, ahead of Mine; the refresh
    // then loads Large, the first item.
    EXPECT_EQ(hooks.menu.items.size(), 5u);
    EXPECT_EQ(hooks.menu.items[3].title, "Later");
    EXPECT_EQ(state._presetIndex, 0);
    EXPECT_FALSE(state._resourceContentIsEditable);
    EXPECT_EQ(state.resourceContentArray.at(0)->resourceWidth(), 32);
}

}  // namespace
}  // namespace gw::editor
