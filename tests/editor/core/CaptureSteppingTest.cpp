#include <gtest/gtest.h>

#include <optional>

#include "glyphwright/editor/core/CaptureStepping.hpp"
#include "glyphwright/engine/IMTypes.h"
#include "support/EditingFixture.hpp"

namespace gw::editor {
namespace {

using platform::makeRect;
using platform::Point;
using testing::EditingTest;

// Table order: 32x32 first, then the two 16x16 groups and the 32x8 one in
// storage order. A clone lies where the slot it shares lies.
class SlotPickingTest : public EditingTest {
protected:
    SlotPickingTest() {
        small = addGroup(
            16, 16, {{kIMDepth32Bit, 8, 8}, {kIMDepth8Bit, 40, 0}, {kIMDepth4Bit, 40, 0, true}, {kIMDepth1Bit, 40, 0}});
        large = addGroup(32, 32, {{kIMDepth32Bit, 0, 0}, {kIMDepth8Bit, 0, 0, true}});
        other = addGroup(16, 16, {{kIMDepth32Bit, 44, 4}});
        addGroup(32, 8, {{kIMDepth32Bit, 0, 64}});
    }
    std::shared_ptr<BQResourceContent> small, large, other;
};

TEST_F(SlotPickingTest, PicksTheSmallestSlotUnderThePoint) {
    struct Case {
        Point origin;
        Point point;
        std::optional<SlotPosition> expected;
    };
    const Case cases[] = {
        {{0, 0}, {8, 8}, SlotPosition{1, 0}},    // nested: the 16x16 inside the 32x32, its top-left pixel
        {{0, 0}, {23, 23}, SlotPosition{1, 0}},  // its last pixel
        {{0, 0}, {24, 23}, SlotPosition{0, 0}},  // just right of it: the 32x32, not its 8-bit clone
        {{0, 0}, {23, 24}, SlotPosition{0, 0}},  // just below it
        {{0, 0}, {31, 31}, SlotPosition{0, 0}},   {{0, 0}, {32, 0}, std::nullopt},  // just right of the 32x32
        {{0, 0}, {45, 5}, SlotPosition{1, 3}},  // equal areas: earlier row, and the 1-bit before the 8-bit
        {{0, 0}, {57, 5}, SlotPosition{2, 0}},  // only the later group
        {{0, 0}, {-1, 0}, std::nullopt},          {{0, 0}, {31, 71}, SlotPosition{3, 0}},  // the wide slot's far corner
        {{0, 0}, {32, 64}, std::nullopt},                                                  // right of it
        {{0, 0}, {0, 72}, std::nullopt},                                                   // below it
        {{100, 0}, {8, 8}, std::nullopt},  // everything moved by the preset origin
        {{100, 0}, {108, 8}, SlotPosition{1, 0}},
    };
    for (const Case& c : cases) {
        const auto hit = smallestSlotAt(resources.arrangedObjects(), c.origin, c.point);
        SCOPED_TRACE(::testing::Message() << "point " << c.point.x << "," << c.point.y);
        ASSERT_EQ(hit.has_value(), c.expected.has_value());
        if (hit) {
            EXPECT_EQ(hit->position, *c.expected);
        }
    }
}

TEST_F(SlotPickingTest, AClickSelectsTheSlotAndShowsItsRectangleWithoutTheOrigin) {
    state._resourceOrigin = Point{100, 0};
    hooks.mousePoint = Point{145, 5};
    marqueeClicked(context());
    EXPECT_EQ(hooks.row, 1);
    EXPECT_EQ(hooks.resourceColumn, 3);
    EXPECT_EQ(hooks.marqueeRect, makeRect(40, 0, 16, 16));
    EXPECT_TRUE(hooks.frameShown);
    EXPECT_EQ(resources.selectionIndex(), 1);
}

TEST_F(SlotPickingTest, AClickOnNothingChangesNothing) {
    select(large, 0);
    hooks.marqueeRect = makeRect(0, 0, 32, 32);
    hooks.mousePoint = Point{200, 200};
    marqueeClicked(context());
    EXPECT_EQ(hooks.row, 0);
    EXPECT_EQ(hooks.marqueeRect, makeRect(0, 0, 32, 32));
    EXPECT_TRUE(hooks.calls.empty());
}

// Rows: 0 has 32- and 8-bit slots and a 4-bit clone, 1 only a 1-bit slot, 2 a 32-bit slot.
class WalkingTest : public EditingTest {
protected:
    WalkingTest() {
        addGroup(48, 48, {{kIMDepth32Bit, 0, 0}, {kIMDepth8Bit, 0, 0}, {kIMDepth4Bit, 0, 0, true}});
        addGroup(32, 32, {{kIMDepth1Bit, 0, 0}});
        addGroup(16, 16, {{kIMDepth32Bit, 0, 0}});
    }
};

TEST_F(WalkingTest, WalksUsableSlotsInReadingOrderWithoutWrapping) {
    struct Case {
        SlotPosition from;
        std::optional<SlotPosition> next;
        std::optional<SlotPosition> previous;
    };
    const Case cases[] = {
        {{0, 0}, SlotPosition{0, 1}, std::nullopt},        // the first usable slot
        {{0, 1}, SlotPosition{1, 3}, SlotPosition{0, 0}},  // over the clone and the empty 1-bit
        {{1, 3}, SlotPosition{2, 0}, SlotPosition{0, 1}},  // back over the clone
        {{2, 0}, std::nullopt, SlotPosition{1, 3}},        // the last usable slot
        {{-1, 0}, SlotPosition{0, 0}, std::nullopt},       // no selection: forward from the first row
        {{-1, 3}, SlotPosition{0, 0}, std::nullopt},
        {{3, 0}, std::nullopt, SlotPosition{2, 0}},  // below the table: nothing there is read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "from " << c.from.row << "," << c.from.resourceColumn);
        EXPECT_EQ(nextUsableSlot(resources.arrangedObjects(), c.from), c.next);
        EXPECT_EQ(previousUsableSlot(resources.arrangedObjects(), c.from), c.previous);
    }
}

TEST_F(WalkingTest, AFindSelectsAndRefreshesAndTheEndChangesNothing) {
    hooks.row = 1;
    hooks.resourceColumn = 3;
    nextMarquee(context());
    EXPECT_EQ(hooks.row, 2);
    EXPECT_EQ(hooks.resourceColumn, 0);
    EXPECT_EQ(hooks.count("refreshResourceViews"), 1);
    hooks.calls.clear();
    nextMarquee(context());
    EXPECT_EQ(hooks.row, 2);
    EXPECT_TRUE(hooks.calls.empty());
}

TEST_F(EditingTest, NudgingMovesTheSelectedSlotOrBeeps) {
    const auto group = addGroup(16, 16, {{kIMDepth32Bit, 10, 20}, {kIMDepth8Bit, 10, 20, true}});
    select(group, 0);
    nudgeMarqueeWithDelta(context(), -1, true);
    nudgeMarqueeWithDelta(context(), +1, false);
    nudgeMarqueeWithDelta(context(), +1, false);
    EXPECT_EQ(group->depth32bit()->resourceOffsetX(), 12);
    EXPECT_EQ(group->depth32bit()->resourceOffsetY(), 19);
    EXPECT_EQ(hooks.count("refreshResourceViews"), 3);
    EXPECT_EQ(hooks.count("beep"), 0);

    for (std::int32_t column : {1, 2, 7}) {  // a clone, an invalid slot, no slot at all
        hooks.calls.clear();
        hooks.resourceColumn = column;
        nudgeMarqueeWithDelta(context(), +1, true);
        EXPECT_EQ(hooks.calls, std::vector<std::string>{"beep"}) << "column " << column;
    }
    hooks.calls.clear();
    hooks.row = -1;
    hooks.resourceColumn = 0;
    nudgeMarqueeWithDelta(context(), +1, true);
    EXPECT_EQ(hooks.calls, std::vector<std::string>{"beep"});
    EXPECT_EQ(group->depth32bit()->resourceOffsetY(), 19);
}

TEST_F(EditingTest, NudgingInSteppingModeMovesTheOriginByOnePixelWithoutBounds) {
    hooks.marqueeShown = false;
    state._resourceOrigin = Point{0, 0};
    nudgeMarqueeWithDelta(context(), -1, false);
    nudgeMarqueeWithDelta(context(), -1, true);
    nudgeMarqueeWithDelta(context(), -1, true);
    EXPECT_EQ(state._resourceOrigin, (Point{-1, -2}));
    EXPECT_EQ(hooks.viewOrigin, (Point{-1, -2}));
    EXPECT_FALSE(state._resourceContentIsModified);
    EXPECT_EQ(hooks.count("beep"), 0);
}

TEST(SteppedOrigin, StepsAndWrapsOnTheLayer) {
    struct Case {
        float position;
        std::int32_t delta;
        float step;
        float layoutEnd;
        std::int32_t layer;
        float expected;
    };
    const Case cases[] = {
        {0, +1, 64, 48, 256, 64},
        {128, +1, 64, 48, 256, 192},
        {192, +1, 64, 48, 256, 0},  // past the bottom: back to the top
        {0, -1, 64, 48, 256, 192},  // above the top: the last whole step that fits
        {128, -1, 64, 48, 256, 64},
        {64, -1, 64, 48, 256, 0},  // back onto the top exactly: no wrap, which is for positions above it
        {0, +1, 64, 256, 256, 0},  // a layout as tall as the layer never moves
        {0, +1, 64, 300, 256, 0},  // taller than the layer
        {0, -1, 64, 300, 256, 0},
        {0, -1, 64, 320, 256, -64},  // unless a negative whole step makes it fit
        {30, +1, 0, 48, 256, 30},    // a step of 0 leaves the origin where it is
        {30, -1, 0, 48, 256, 30},
        {-5, -1, 0, 48, 256, -5},
        {30, -1, 0.5f, 48, 256, 30},  // a step that truncates to 0 as well
    };
    for (const Case& c : cases) {
        EXPECT_EQ(steppedOrigin(c.position, c.delta, c.step, c.layoutEnd, c.layer), c.expected)
            << c.position << " by " << c.delta << " x " << c.step << ", layout end " << c.layoutEnd;
    }
}

TEST_F(EditingTest, SteppingVisitsEveryWholeStepAndOnlyInSteppingMode) {
    addGroup(48, 48, {{kIMDepth32Bit, 0, 0}});
    state._layerWidth = 256;
    state._layerHeight = 256;
    state._stepSize = platform::Size{64, 64};

    stepMarqueeWithDelta(context(), +1, true);
    EXPECT_EQ(state._resourceOrigin, (Point{0, 0}));
    EXPECT_TRUE(hooks.calls.empty());

    hooks.marqueeShown = false;
    std::vector<float> visited;
    for (int i = 0; i < 4; ++i) {
        stepMarqueeWithDelta(context(), +1, true);
        visited.push_back(state._resourceOrigin.y);
    }
    EXPECT_EQ(visited, (std::vector<float>{64, 128, 192, 0}));
    stepMarqueeWithDelta(context(), -1, false);
    EXPECT_EQ(state._resourceOrigin, (Point{192, 0}));
    EXPECT_EQ(hooks.viewOrigin, (Point{192, 0}));
    EXPECT_EQ(hooks.count("refreshResourceViews"), 5);
}

TEST_F(EditingTest, SteppingAcrossAndDownTakesTheSizesOfItsOwnAxis) {
    addGroup(40, 10, {{kIMDepth32Bit, 0, 0}});
    state._layerWidth = 200;
    state._layerHeight = 100;
    state._stepSize = platform::Size{60, 30};
    hooks.marqueeShown = false;
    struct Case {
        std::int32_t delta;
        bool vertical;
        Point expected;
    };
    const Case cases[] = {
        {+1, false, {60, 0}},  {+1, false, {120, 0}}, {+1, false, {0, 0}},  // 180 + 40 is past the right edge
        {-1, false, {120, 0}},  // before the left edge: 160 of room holds two whole steps
        {+1, true, {120, 30}}, {+1, true, {120, 60}}, {+1, true, {120, 90}},  // 90 + 10 ends on the bottom edge
        {+1, true, {120, 0}},  {-1, true, {120, 90}},
    };
    for (const Case& c : cases) {
        stepMarqueeWithDelta(context(), c.delta, c.vertical);
        EXPECT_EQ(state._resourceOrigin, c.expected) << c.delta << (c.vertical ? " down" : " across");
    }
}

TEST_F(EditingTest, SteppingIgnoresASlotWithoutArea) {
    // The layout is the preset's rectangle: a valid slot of no width far to
    // the right adds nothing to it, so the steps still reach x = 120.
    addGroup(40, 10, {{kIMDepth32Bit, 0, 0}});
    addGroup(0, 10, {{kIMDepth32Bit, 150, 0}});
    state._layerWidth = 200;
    state._layerHeight = 100;
    state._stepSize = platform::Size{60, 30};
    hooks.marqueeShown = false;
    std::vector<float> visited;
    for (int i = 0; i < 3; ++i) {
        stepMarqueeWithDelta(context(), +1, false);
        visited.push_back(state._resourceOrigin.x);
    }
    EXPECT_EQ(visited, (std::vector<float>{60, 120, 0}));
}

TEST_F(EditingTest, CaptureModeChangesResetTheOriginOnlyWhenLeavingSteppingMode) {
    struct Case {
        bool marqueeShownBefore;
        std::int32_t mode;
        bool marqueeShownAfter;
        Point originAfter;
    };
    const Case cases[] = {
        {true, 1, false, {64, 32}},  // marquee to stepping keeps the origin
        {false, 0, true, {0, 0}},    // stepping to marquee resets it
        {false, 2, false, {0, 0}},   // stepping applied again resets it
        {true, 0, true, {64, 32}},
    };
    for (const Case& c : cases) {
        hooks.marqueeShown = c.marqueeShownBefore;
        state._resourceOrigin = Point{64, 32};
        settings.setValue("InterfaceCaptureMode", c.mode);
        changeCaptureMode(context());
        EXPECT_EQ(hooks.marqueeShown, c.marqueeShownAfter) << "mode " << c.mode;
        EXPECT_EQ(state._resourceOrigin, c.originAfter) << "mode " << c.mode;
    }
}

TEST(RatioText, ComparesTheSelectedGroupWithTheSmallest) {
    struct Case {
        std::int32_t width;
        std::int32_t height;
        std::int32_t smallestWidth;
        std::int32_t smallestHeight;
        const char* expected;
    };
    const Case cases[] = {
        {32, 32, 16, 16, "2x of 16x16"}, {24, 24, 16, 16, "1.5x of 16x16"}, {48, 48, 32, 32, "1.5x of 32x32"},
        {32, 16, 16, 16, "2.0x / 1.0x"}, {32, 24, 16, 16, "2.0x / 1.5x"},   {16, 16, 16, 16, "1x of 16x16"},
    };
    for (const Case& c : cases) {
        BQResourceContentArray groups{BQResourceContent::create(), BQResourceContent::create()};
        groups[0]->setResourceWidth(c.width);
        groups[0]->setResourceHeight(c.height);
        groups[1]->setResourceWidth(c.smallestWidth);
        groups[1]->setResourceHeight(c.smallestHeight);
        EXPECT_EQ(ratioText(groups, 0), c.expected);
    }
    const BQResourceContentArray groups{BQResourceContent::create()};
    EXPECT_EQ(ratioText(groups, -1), "");
    EXPECT_EQ(ratioText(groups, 1), "");
}

TEST(CoordinatesText, ShowsThePointAndTheMeasuredSizeCountingBothEnds) {
    EXPECT_EQ(pointCoordinatesText(Point{3, 12}), "x,y: 3, 12");
    // A drag from (10, 10) up and left to (5, 7).
    EXPECT_EQ(rectCoordinatesText(makeRect(10, 10, -5, -3)), "w,h: 6, 4");
    EXPECT_EQ(rectCoordinatesText(makeRect(5, 7, 5, 3)), "w,h: 6, 4");
    EXPECT_EQ(rectCoordinatesText(makeRect(5, 7, 0, 0)), "w,h: 1, 1");
}

TEST_F(EditingTest, TheMarqueeShowsTheSelectedSlotAndKeepsItInSight) {
    const auto group = addGroup(16, 16, {{kIMDepth32Bit, 10, 20}, {kIMDepth8Bit, 10, 20, true}});
    addGroup(8, 8, {{kIMDepth32Bit, 100, 100}});
    state._resourceOrigin = Point{5, 5};
    select(group, 0);
    refreshMarqueeView(context());
    EXPECT_EQ(hooks.marqueeRect, makeRect(10, 20, 16, 16));
    EXPECT_TRUE(hooks.frameShown);
    ASSERT_EQ(hooks.scrolledTo.size(), 1u);
    EXPECT_EQ(hooks.scrolledTo.back(), makeRect(12, 22, 22, 22));

    select(group, 1);  // a clone: no frame
    refreshMarqueeView(context());
    EXPECT_FALSE(hooks.frameShown);

    hooks.marqueeShown = false;  // stepping mode keeps the whole layout in sight
    refreshMarqueeView(context());
    EXPECT_EQ(hooks.scrolledTo.back(), makeRect(12, 22, 104, 94));

    hooks.row = 2;
    refreshMarqueeView(context());
    EXPECT_EQ(hooks.marqueeRect, platform::Rect{});
    EXPECT_FALSE(hooks.frameShown);
    EXPECT_EQ(hooks.scrolledTo.size(), 3u);
    EXPECT_EQ(hooks.count("redisplayCaptureOverlays"), 4);
}

TEST_F(EditingTest, DraggingWritesTruncatedOffsetsAndTheOriginFollowsItsView) {
    const auto group = addGroup(16, 16, {{kIMDepth32Bit, 0, 0}});
    select(group, 0);
    hooks.marqueeRect = makeRect(12.75f, -3.5f, 16, 16);
    marqueeMoved(context());
    EXPECT_EQ(group->depth32bit()->resourceOffsetX(), 12);
    EXPECT_EQ(group->depth32bit()->resourceOffsetY(), -3);

    hooks.viewOrigin = Point{30, 40};
    originMoved(context());
    EXPECT_EQ(state._resourceOrigin, (Point{30, 40}));
    EXPECT_EQ(hooks.count("refreshMarqueeView"), 1);
}

TEST_F(EditingTest, StandardSizeAndStepSize) {
    const auto group = addGroup(16, 16, {{kIMDepth32Bit, 0, 0}});
    setStandardSize(context(), 48);  // no selected row
    EXPECT_EQ(group->resourceWidth(), 16);
    select(group, 0);
    setStandardSize(context(), 0);
    setStandardSize(context(), -16);
    EXPECT_EQ(group->resourceWidth(), 16);
    setStandardSize(context(), 48);
    EXPECT_EQ(group->resourceWidth(), 48);
    EXPECT_EQ(group->resourceHeight(), 48);

    setStepWidth(context(), -3);
    setStepHeight(context(), 0);
    EXPECT_EQ(state._stepSize, (platform::Size{-3, 0}));
    EXPECT_TRUE(state._resourceContentIsModified);
    state._stepSize = platform::Size{12.9f, -7.9f};
    EXPECT_EQ(stepWidth(state), 12);
    EXPECT_EQ(stepHeight(state), -7);
}

}  // namespace
}  // namespace gw::editor
