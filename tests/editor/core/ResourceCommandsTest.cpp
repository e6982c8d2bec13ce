/*
 * Exercises the resource commands against a 64-by-64 test layer. Building captures each valid
 * slot's window into pixels, a resource image and a preview image, and the update, clear and
 * preview-mode commands redo or drop parts of that. Selection commands act through the selected
 * row and column, while adding and removing groups changes the arranged table and its selection.
 * The content-observer tests route key-value notices into the will-change and did-change handlers
 * and check which changes empty a group, redraw the marquee or leave stepping capture mode. The
 * key-path helpers and the layer-name check are tested on their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "glyphwright/editor/core/CaptureStepping.hpp"
#include "glyphwright/editor/core/EditingKeys.hpp"
#include "glyphwright/editor/core/ResourceCommands.hpp"
#include "glyphwright/engine/IMResourceGroup.h"
#include "support/EditingFixture.hpp"

namespace gw::editor {
namespace {

using testing::EditingTest;
using testing::TestLayer;

// Copies the first four bytes of a slot's pixel buffer, or returns an empty vector when the slot
// has none, so tests can compare captured colours and clone sharing.
std::vector<std::uint8_t> firstPixel(const BQResourceContent& group, std::int32_t depth) {
    const std::uint8_t* p = IMResourcePixels(group.groupId(), depth);
    return p ? std::vector<std::uint8_t>(p, p + 4) : std::vector<std::uint8_t>{};
}

class ResourceCommandsTest : public EditingTest {
protected:
    // `layer` is a member and is already constructed when the constructor body runs, so it can be
    // handed to `useLayer` here.
    ResourceCommandsTest() { useLayer(layer); }
    TestLayer layer{64, 64};
};

// The first pixel should read 4 and 7, the sums 1+3 and 2+5 of the origin and the 32-bit slot's
// offsets.
TEST_F(ResourceCommandsTest, BuildAllCapturesEachWindowAndClearsFirst) {
    const auto group = addGroup(16, 16, {{kIMDepth32Bit, 3, 5}, {kIMDepth8Bit, 20, 30}});
    state._resourceOrigin = platform::Point{1, 2};
    buildResourceAll(context());
    EXPECT_EQ(firstPixel(*group, kIMDepth32Bit), (std::vector<std::uint8_t>{4, 7, 7, 255}));
    EXPECT_TRUE(group->depth32bit()->resourceImage());
    EXPECT_TRUE(group->depth8bit()->previewImage());
    // The hooks must fire in exactly this order, with progress wrapping the refresh and table
    // redisplay.
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"startProgress", "refreshResourceViews", "redisplayResourceTable",
                                                     "stopProgress"}));

    // A window moved off the layer leaves the slot empty, not stale.
    group->depth32bit()->setResourceOffsetX(100);
    // An offset of 100 puts the window outside the 64-wide layer; the slot stays valid but loses
    // its pixels and both images, while the 8-bit slot keeps its own.
    buildResourceAll(context());
    EXPECT_TRUE(group->depth32bit()->resourceIsValid());
    EXPECT_FALSE(group->depth32bit()->hasPixels());
    EXPECT_FALSE(group->depth32bit()->resourceImage());
    EXPECT_FALSE(group->depth32bit()->previewImage());
    EXPECT_TRUE(group->depth8bit()->hasPixels());
}

// The 4-bit slot is added as a clone. Slots never added (32-bit and 1-bit) stay invalid and get no
// image from a build.
TEST_F(ResourceCommandsTest, BuildingLeavesInvalidSlotsAloneAndACloneCopiesNothing) {
    const auto group = addGroup(16, 16, {{kIMDepth8Bit, 0, 0}, {kIMDepth4Bit, 40, 40, true}});
    buildResourceAll(context());
    // The clone has no pixels of its own; its images come from the 8-bit slot's.
    EXPECT_EQ(group->groupId()->resources[kIMDepth4Bit].pixels, nullptr);
    EXPECT_TRUE(group->depth4bit()->resourceImage());
    EXPECT_EQ(firstPixel(*group, kIMDepth8Bit), firstPixel(*group, kIMDepth4Bit));
    for (std::int32_t depth : {kIMDepth32Bit, kIMDepth1Bit}) {
        EXPECT_FALSE(group->contentForDepth(depth)->resourceIsValid());
        EXPECT_FALSE(group->contentForDepth(depth)->resourceImage());
    }
}

// With nothing built yet, an update creates no images. After one build, it replaces the image with
// a new object and still skips the unbuilt group.
TEST_F(ResourceCommandsTest, UpdateRendersOnlyBuiltSlotsAgain) {
    const auto built = addGroup(16, 16, {{kIMDepth32Bit, 0, 0}});
    const auto unbuilt = addGroup(8, 8, {{kIMDepth32Bit, 0, 0}});
    updateResourceAll(context());
    EXPECT_FALSE(built->depth32bit()->resourceImage());

    select(built, 0);
    buildResource(context());
    const auto before = built->depth32bit()->resourceImage();
    ASSERT_TRUE(before);
    updateResourceAll(context());
    EXPECT_TRUE(built->depth32bit()->resourceImage());
    EXPECT_NE(built->depth32bit()->resourceImage(), before);
    EXPECT_FALSE(unbuilt->depth32bit()->resourceImage());
    EXPECT_FALSE(unbuilt->depth32bit()->hasPixels());
}

// In the default preview mode the preview is the resource image itself. A mode change must replace
// only the previews, keeping the resource images and the 8-bit colour table pointer.
TEST_F(ResourceCommandsTest, PreviewModeChangeRebuildsPreviewsOnly) {
    const auto group = addGroup(16, 16, {{kIMDepth32Bit, 0, 0}, {kIMDepth8Bit, 0, 0}});
    buildResourceAll(context());
    const auto resource32 = group->depth32bit()->resourceImage();
    const auto resource8 = group->depth8bit()->resourceImage();
    const std::uint8_t* colors8 = IMResourceColors(group->groupId(), kIMDepth8Bit);
    EXPECT_EQ(group->depth32bit()->previewImage(), resource32);

    settings.setValue("InterfacePreviewMode", 2);
    hooks.calls.clear();
    changePreviewMode(context());
    EXPECT_EQ(group->depth32bit()->resourceImage(), resource32);
    EXPECT_EQ(group->depth8bit()->resourceImage(), resource8);
    EXPECT_EQ(IMResourceColors(group->groupId(), kIMDepth8Bit), colors8);
    ASSERT_TRUE(group->depth32bit()->previewImage());
    EXPECT_NE(group->depth32bit()->previewImage(), resource32);
    // A preview change refreshes the views once and does not redisplay the table.
    EXPECT_EQ(hooks.count("redisplayResourceTable"), 0);
    EXPECT_EQ(hooks.count("refreshResourceViews"), 1);
}

// Column 1 selects the 8-bit slot here, so `buildResource` and `clearResource` touch that slot
// alone, and `buildResourceGroup` fills only the selected group.
TEST_F(ResourceCommandsTest, SelectionCommandsActOnTheSelectedGroupOrSlotOnly) {
    const auto large = addGroup(32, 32, {{kIMDepth32Bit, 0, 0}, {kIMDepth8Bit, 0, 0}});
    const auto small = addGroup(16, 16, {{kIMDepth32Bit, 0, 0}});

    // With no selected row, each command returns before calling any hook.
    buildResourceGroup(context());  // no selected row
    buildResource(context());
    clearResourceGroup(context());
    EXPECT_TRUE(hooks.calls.empty());

    select(large, 1);
    buildResource(context());
    EXPECT_TRUE(large->depth8bit()->hasPixels());
    EXPECT_FALSE(large->depth32bit()->hasPixels());
    buildResourceGroup(context());
    EXPECT_TRUE(large->depth32bit()->hasPixels());
    EXPECT_FALSE(small->depth32bit()->hasPixels());
    clearResource(context());
    EXPECT_FALSE(large->depth8bit()->hasPixels());
    EXPECT_TRUE(large->depth32bit()->hasPixels());

    // Column 4 maps to no depth, so both slot commands do nothing and report nothing.
    hooks.resourceColumn = 4;  // no depth: nothing
    hooks.calls.clear();
    buildResource(context());
    clearResource(context());
    EXPECT_TRUE(hooks.calls.empty());

    buildResourceAll(context());
    clearResourceAll(context());
    EXPECT_FALSE(large->depth32bit()->hasPixels());
    EXPECT_FALSE(small->depth32bit()->hasPixels());
}

// Each build reads the render settings again: mode 1 gives an adaptive table, and after switching
// to 0 the update gives the Mac table.
TEST_F(ResourceCommandsTest, SettingsAreReadAfreshForEverySlot) {
    const auto group = addGroup(16, 16, {{kIMDepth8Bit, 0, 0}});
    select(group, 1);
    settings.setValue("BehaviorRenderMode", 1);
    settings.setValue("WindowsColorTable", 0);
    buildResource(context());
    EXPECT_EQ(IMResourceColorType(group->groupId(), kIMDepth8Bit), kIMColorTypeAdaptive);
    settings.setValue("BehaviorRenderMode", 0);
    updateResourceAll(context());
    EXPECT_EQ(IMResourceColorType(group->groupId(), kIMDepth8Bit), kIMColorTypeMac);
}

// The new group is appended to storage but arranged by area, 64, 32, 16, so it lands at row 1.
// Adding also marks the document modified, shows and refreshes the inspector, leaves stepping mode
// and resets the origin from (64,0) to (0,0).
TEST_F(ResourceCommandsTest, AddingSelectsTheNew32By32GroupAtItsPlaceInAreaOrder) {
    const auto large = addGroup(64, 64, {{kIMDepth32Bit, 0, 0}});
    const auto small = addGroup(16, 16, {{kIMDepth32Bit, 0, 0}});
    hooks.marqueeShown = false;
    state._resourceOrigin = platform::Point{64, 0};
    settings.setValue("InterfaceCaptureMode", 1);

    addResourceGroup(context());
    ASSERT_EQ(state.resourceContentArray.size(), 3u);
    const auto added = state.resourceContentArray.back();
    EXPECT_EQ(added->resourceWidth(), 32);
    EXPECT_EQ(added->resourceHeight(), 32);
    EXPECT_TRUE(added->depth32bit()->resourceIsValid());
    EXPECT_EQ(resources.arrangedObjects(), (BQResourceContentArray{large, added, small}));
    EXPECT_EQ(hooks.row, 1);
    EXPECT_EQ(resources.selectionIndex(), 1);
    EXPECT_TRUE(state._resourceContentIsModified);
    EXPECT_FALSE(settings.boolValue("InterfaceHideInspector"));
    EXPECT_EQ(hooks.count("refreshInspector"), 1);
    EXPECT_EQ(settings.intValue("InterfaceCaptureMode", -1), 0);
    EXPECT_TRUE(hooks.marqueeShown);
    EXPECT_EQ(state._resourceOrigin, (platform::Point{0, 0}));
}

// Removing with nothing selected is a no-op that leaves the document unmodified. After removing
// the middle row, the first row is selected through the preset hook.
TEST_F(ResourceCommandsTest, RemovingTheSelectedGroupSelectsTheFirstRow) {
    const auto large = addGroup(64, 64, {{kIMDepth32Bit, 0, 0}});
    const auto middle = addGroup(32, 32, {{kIMDepth32Bit, 0, 0}});
    const auto small = addGroup(16, 16, {{kIMDepth32Bit, 0, 0}});
    removeResourceGroup(context());  // nothing selected
    EXPECT_EQ(state.resourceContentArray.size(), 3u);
    EXPECT_FALSE(state._resourceContentIsModified);

    select(middle, 0);
    const std::weak_ptr<BQResourceContent> removed = middle;
    removeResourceGroup(context());
    EXPECT_EQ(state.resourceContentArray, (BQResourceContentArray{large, small}));
    EXPECT_EQ(resources.arrangedObjects(), (BQResourceContentArray{large, small}));
    EXPECT_EQ(hooks.row, 0);
    EXPECT_TRUE(state._resourceContentIsModified);
    EXPECT_EQ(presetHooks.count("selectResourceTableRow 0"), 1);
}

// The handler as the window registers it, through the array controller.
class ContentObserverTest : public ResourceCommandsTest {
protected:
    // Prior notices go to the will-change handler and the rest to the did-change handler, with the
    // same key path.
    ContentObserverTest() {
        contentObservers.observe([this](const platform::KeyValueChange& change) {
            if (change.isPrior) resourceContentWillChange(context(), change.keyPath);
            else resourceContentDidChange(context(), change.keyPath);
        });
    }
};

// Every valid slot of the group holds pixels and its resource image.
bool isBuilt(const BQResourceContent& group) {
    // A group with no valid slot counts as not built, because `any` stays false.
    bool any = false;
    for (std::int32_t depth : {kIMDepth32Bit, kIMDepth8Bit, kIMDepth4Bit, kIMDepth1Bit}) {
        const auto slot = group.contentForDepth(depth);
        if (!slot->resourceIsValid()) continue;
        if (!slot->hasPixels() || !slot->resourceImage()) return false;
        any = true;
    }
    return any;
}

// A change of the list's membership announces the size key paths of every
// group; no group's size changed, so every group keeps what was built.
TEST_F(ContentObserverTest, MembershipChangesKeepEveryGroupsPixels) {
    struct Case {
        const char* name;
        std::function<void()> change;
        std::size_t groupsAfter;
    };
    // `groupsAfter` starts from the three groups each case adds.
    const Case cases[] = {
        {"add a group", [this] { addResourceGroup(context()); }, 4},
        // The row of the removed group then holds the next one.
        {"remove the selected group", [this] { removeResourceGroup(context()); }, 2},
        {"a group read from a file joins",
         [this] {
             // The will/did pair brackets the push as an observed membership change; the new group
             // has no size of its own set.
             resources.contentWillChange();
             state.resourceContentArray.push_back(BQResourceContent::create());
             resources.contentDidChange();
         },
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty list and a rearranged table, so the rows are the three
        // groups just added.
        state.resourceContentArray.clear();
        resources.rearrangeObjects();
        // Rows 0, 1, 2 in table order; the middle one is selected.
        const auto large = addGroup(32, 32, {{kIMDepth32Bit, 0, 0}, {kIMDepth8Bit, 0, 0}});
        const auto middle = addGroup(16, 16, {{kIMDepth32Bit, 32, 0}});
        const auto small = addGroup(8, 8, {{kIMDepth32Bit, 48, 0}, {kIMDepth1Bit, 48, 8}});
        buildResourceAll(context());
        select(middle, 0);
        c.change();
        for (const auto& group : {large, middle, small}) {
            const auto& groups = state.resourceContentArray;
            // A removed group is skipped, since only groups still in the list must stay built.
            if (std::find(groups.begin(), groups.end(), group) == groups.end()) continue;
            EXPECT_TRUE(isBuilt(*group)) << group->resourceWidth();
        }
        EXPECT_EQ(state.resourceContentArray.size(), c.groupsAfter);
    }
}

// Only the group whose size really changed loses its pixels, whichever row
// is selected.
TEST_F(ContentObserverTest, OnlyARealSizeChangeEmptiesAGroup) {
    // `resizedIndex` indexes storage, not table rows, so it picks the group regardless of the
    // sort.
    struct Case {
        const char* name;
        std::int32_t resizedIndex;  // storage index of the group changed
        std::int32_t width;
        std::int32_t height;
        bool emptied;
    };
    const Case cases[] = {
        {"the selected group to 48 by 48", 0, 48, 48, true},
        {"another group's width", 1, 24, 16, true},
        {"another group's height", 1, 16, 20, true},
        {"the selected group to its own size", 0, 32, 32, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.resourceContentArray.clear();
        resources.rearrangeObjects();
        const auto selected = addGroup(32, 32, {{kIMDepth32Bit, 0, 0}, {kIMDepth8Bit, 0, 0}});
        const auto other = addGroup(16, 16, {{kIMDepth32Bit, 32, 0}});
        buildResourceAll(context());
        select(selected, 0);
        state._resourceContentIsModified = false;

        const auto resized = state.resourceContentArray[static_cast<std::size_t>(c.resizedIndex)];
        // As the inspector's bindings would: through key-value coding.
        resized->setValueForKey(c.width, "resourceWidth");
        resized->setValueForKey(c.height, "resourceHeight");
        // The size name is "WxH", confirming both values arrived through key-value coding.
        ASSERT_EQ(resized->resourceSizeName(), std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(isBuilt(*resized), !c.emptied);
        if (c.emptied) {
            EXPECT_FALSE(resized->depth32bit()->previewImage());
        }
        // The group not resized must stay built whether or not it was the selected one.
        const auto untouched = resized == selected ? other : selected;
        EXPECT_TRUE(isBuilt(*untouched));
        EXPECT_TRUE(state._resourceContentIsModified);
    }
}

// Setting the standard size to 48 empties the selected group's pixels and images, marks the
// document modified, and leaves stepping mode with the marquee shown. It refreshes the views at
// least twice and never redraws the marquee alone.
TEST_F(ContentObserverTest, ASizeChangeEmptiesTheSelectedGroup) {
    const auto group = addGroup(16, 16, {{kIMDepth32Bit, 0, 0}, {kIMDepth8Bit, 0, 0}});
    buildResourceAll(context());
    select(group, 0);
    hooks.marqueeShown = false;
    settings.setValue("InterfaceCaptureMode", 1);
    hooks.calls.clear();

    setStandardSize(context(), 48);
    EXPECT_EQ(group->resourceWidth(), 48);
    EXPECT_FALSE(group->depth32bit()->hasPixels());
    EXPECT_FALSE(group->depth8bit()->resourceImage());
    EXPECT_TRUE(state._resourceContentIsModified);
    EXPECT_TRUE(hooks.marqueeShown);
    EXPECT_EQ(settings.intValue("InterfaceCaptureMode", -1), 0);
    EXPECT_GE(hooks.count("refreshResourceViews"), 2);
    EXPECT_EQ(hooks.count("refreshMarqueeView"), 0);
}

// A new list of groups (a preset load replaces them all) reaches every
// observed key path, yet changes no group: the capture stays in stepping
// mode. A change of a group's own property, or removing one, is an edit.
TEST_F(ContentObserverTest, ANewListOfGroupsKeepsSteppingModeAndAnEditedGroupLeavesIt) {
    const auto group = addGroup(16, 16, {{kIMDepth32Bit, 0, 0}});
    select(group, 0);
    settings.setValue("InterfaceCaptureMode", 1);
    hooks.marqueeShown = false;
    state._resourceOrigin = platform::Point{32, 16};

    // Replacing the whole list reaches the handler, yet capture mode 1, the hidden marquee and the
    // origin (32,16) all survive.
    resources.contentWillChange();
    state.resourceContentArray = {BQResourceContent::create(), BQResourceContent::create()};
    resources.contentDidChange();
    EXPECT_GE(hooks.count("refreshResourceViews"), 1) << "the notices did reach the handler";
    EXPECT_EQ(settings.intValue("InterfaceCaptureMode", -1), 1);
    EXPECT_FALSE(hooks.marqueeShown);
    EXPECT_EQ(state._resourceOrigin, (platform::Point{32, 16}));

    // Renaming a group counts as an edit: capture mode drops to 0, the marquee shows and the
    // origin returns to (0,0).
    state.resourceContentArray.front()->setResourceName("Edited");
    EXPECT_EQ(settings.intValue("InterfaceCaptureMode", -1), 0);
    EXPECT_TRUE(hooks.marqueeShown);
    EXPECT_EQ(state._resourceOrigin, (platform::Point{0, 0}));
}

TEST_F(ContentObserverTest, AnOffsetChangeRedrawsOnlyTheMarqueeAndOtherChangesClearNothing) {
    const auto group = addGroup(16, 16, {{kIMDepth32Bit, 0, 0}});
    buildResourceAll(context());
    select(group, 0);
    hooks.calls.clear();
    // An offset change redraws only the marquee and marks the document modified, without
    // refreshing the resource views.
    group->depth32bit()->setResourceOffsetX(4);
    EXPECT_GE(hooks.count("refreshMarqueeView"), 1);
    EXPECT_EQ(hooks.count("refreshResourceViews"), 0);
    EXPECT_TRUE(state._resourceContentIsModified);

    hooks.calls.clear();
    // A name change refreshes the views once and keeps the built pixels.
    group->setResourceName("Other");
    EXPECT_EQ(hooks.count("refreshResourceViews"), 1);
    EXPECT_TRUE(group->depth32bit()->hasPixels());
}

// With nothing built the icon image is empty. Once the 32 group's 8-bit slot is built, that image
// is preferred over the 16 group's 32-bit one.
TEST_F(ResourceCommandsTest, IconImageIsTheDeepestBuiltImageOfTheLargestGroup) {
    const auto small = addGroup(16, 16, {{kIMDepth32Bit, 0, 0}});
    const auto large = addGroup(32, 32, {{kIMDepth32Bit, 0, 0}, {kIMDepth8Bit, 0, 0}});
    EXPECT_FALSE(iconImage(resources));
    select(small, 0);
    buildResource(context());
    EXPECT_EQ(iconImage(resources), small->depth32bit()->resourceImage());
    select(large, 1);
    buildResource(context());
    EXPECT_EQ(iconImage(resources), large->depth8bit()->resourceImage());
}

// Columns 0 through 3 map to slot keys and anything outside gives `nullopt`. The 20 observed paths
// put the name at index 3 and the slot properties from index 4, running from depth32bit to
// depth1bit.
TEST(ResourceKeys, KeyPathsAndColumns) {
    EXPECT_EQ(valuesKeyPathTo("InterfaceViewMode"), "values.InterfaceViewMode");
    EXPECT_EQ(contentKeyPathTo("resourceWidth"), "content.resourceWidth");
    EXPECT_EQ(contentKeyPathTo("depth8bit", "resourceIsClone"), "content.depth8bit.resourceIsClone");
    EXPECT_EQ(keyForResourceColumn(0), "depth32bit");
    EXPECT_EQ(keyForResourceColumn(3), "depth1bit");
    EXPECT_EQ(keyForResourceColumn(4), std::nullopt);
    EXPECT_EQ(keyForResourceColumn(-1), std::nullopt);
    EXPECT_EQ(previewKeyPathForResourceColumn(1), "depth8bit.previewImage");
    const auto keyPaths = observedContentKeyPaths();
    ASSERT_EQ(keyPaths.size(), 20u);
    EXPECT_EQ(keyPaths[3], "content.resourceName");
    EXPECT_EQ(keyPaths[4], "content.depth32bit.resourceIsValid");
    EXPECT_EQ(keyPaths[19], "content.depth1bit.resourceOffsetY");
}

// A default-constructed or empty layer name counts as unavailable; one character is enough to make
// it available.
TEST(LayerName, IsAvailableWhenItHasAFirstCharacter) {
    ControllerState state;
    EXPECT_FALSE(layerNameIsAvailable(state));
    state._layerName = "";
    EXPECT_FALSE(layerNameIsAvailable(state));
    state._layerName = "L";
    EXPECT_TRUE(layerNameIsAvailable(state));
}

}  // namespace
}  // namespace gw::editor
