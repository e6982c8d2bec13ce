/*
 * Tests composeOutputImage, which flattens the groups of a document into one RGBA layer for a
 * filter code, a selection and a template outline. Each test builds groups with makeGroup. As the
 * tests below use it, a SlotSpec gives a slot's depth, straight colour, offset, whether it is
 * built and whether it is a clone. The helpers read back premultiplied pixels and compare every
 * pixel of the layer, so stray paint anywhere fails a test, not only at the sampled points.
 */
#include <gtest/gtest.h>

#include <functional>

#include "glyphwright/editor/core/ControllerState.hpp"
#include "glyphwright/editor/core/OutputImage.hpp"
#include "support/EditorCoreTestSupport.hpp"

namespace gw::editor {
namespace {

using test::Colour;
using test::makeGroup;
using test::SlotSpec;

constexpr Colour kClear{0, 0, 0, 0};
constexpr Colour kRed{255, 0, 0, 255};
constexpr Colour kBlue{0, 0, 255, 255};
constexpr Colour kWhite{255, 255, 255, 255};  // in the 4-bit table as it is
constexpr Colour kFrame{204, 204, 204, 255};
constexpr Colour kFill{179, 179, 179, 255};

// Reads the four bytes at (x, y) in red, green, blue, alpha order, the order the colours above are
// written in.
Colour pixel(const documents::RGBAImage& image, std::int32_t x, std::int32_t y) {
    const std::uint8_t* p = image.pixelAt(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// Every pixel of the image: `inside` where the predicate holds, else clear.
void expectOnly(const documents::RGBAImage& image, const std::function<bool(int, int)>& where, Colour inside) {
    // ASSERT_EQ leaves this helper at the first wrong pixel, so a failure reports one coordinate
    // rather than thousands.
    for (int y = 0; y < image.pixelsHigh(); ++y)
        for (int x = 0; x < image.pixelsWide(); ++x)
            ASSERT_EQ(pixel(image, x, y), where(x, y) ? inside : kClear) << "at " << x << ", " << y;
}

// Composes on a 100 by 100 layer and checks its size; the defaults mean no selection and a default
// template outline.
documents::RGBAImageRef compose(std::int32_t code, const BQResourceContentArray& document,
                                OutputSelection selection = {}, OutputTemplate outline = {}) {
    auto image = composeOutputImage(code, document, 100, 100, selection, outline);
    EXPECT_TRUE(image);
    if (image) {
        EXPECT_EQ(image->pixelsWide(), 100);
        EXPECT_EQ(image->pixelsHigh(), 100);
    }
    return image;
}

TEST(OutputImage, EveryGroupPlacesEachSlotAtItsOffsetsAndLeavesTheRestClear) {
    const BQResourceContentArray document{makeGroup(32, 32, 0, {SlotSpec{3, {200, 100, 50, 255}, 10, 20}})};
    const auto image = compose(kFilterTypeAll, document);
    // A 32 by 32 slot at offset (10, 20) covers x 10 to 41 and y 20 to 51, both ends inclusive.
    expectOnly(*image, [](int x, int y) { return x >= 10 && x <= 41 && y >= 20 && y <= 51; }, {200, 100, 50, 255});
}

TEST(OutputImage, LaterGroupsLieOverEarlierOnesAndTheDeepestSlotOverItsGroup) {
    // Group one has red at depth 3 over x 0..15 and blue at depth 2 over x 8..23, and group two
    // has blue at depth 3 over y 8..23, so (10, 2) lies under both slots of group one and (2, 10)
    // under both groups.
    const BQResourceContentArray document{
        makeGroup(16, 16, 0, {SlotSpec{3, kRed, 0, 0}, SlotSpec{2, kBlue, 8, 0}}),
        makeGroup(16, 16, 0, {SlotSpec{3, kBlue, 0, 8}}),
    };
    const auto image = compose(kFilterTypeAll, document);
    EXPECT_EQ(pixel(*image, 10, 2), kRed) << "the 32-bit slot lies over the 8-bit one of its group";
    EXPECT_EQ(pixel(*image, 20, 2), kBlue) << "where only the 8-bit slot lies";
    EXPECT_EQ(pixel(*image, 2, 10), kBlue) << "the later group lies over the earlier one";
    EXPECT_EQ(pixel(*image, 2, 2), kRed);
    EXPECT_EQ(pixel(*image, 2, 30), kClear);
}

TEST(OutputImage, HalfTransparentPixelsBlendOverWhatLiesUnderRounded) {
    // Alpha 128 on top lets 127/255 of what lies under show through.
    struct Case {
        Colour under;  // straight colours, as the slots are captured
        Colour over;
        Colour expected;
    };
    const Case cases[] = {
        // Premultiplied blue over opaque red: red keeps 127 of 255.
        {kRed, {0, 0, 255, 128}, {127, 0, 128, 255}},
        // 1, 254 and 100 times 127/255: 0.498 rounds down, 126.502 and 49.8 round up.
        {{1, 254, 100, 255}, {0, 0, 0, 128}, {0, 127, 50, 255}},
        // Under at alpha 100, red 78 premultiplied: 38.85 and an alpha of 49.8 round up.
        {{200, 0, 0, 100}, {0, 0, 0, 128}, {39, 0, 0, 178}},
    };
    // Each case stacks two 4 by 4 groups at the origin with the later one on top, so pixel (1, 1)
    // shows the blend.
    for (const Case& c : cases) {
        const BQResourceContentArray document{
            makeGroup(4, 4, 0, {SlotSpec{3, c.under}}),
            makeGroup(4, 4, 0, {SlotSpec{3, c.over}}),
        };
        const auto image = compose(kFilterTypeAll, document);
        EXPECT_EQ(pixel(*image, 1, 1), c.expected)
            << int(c.under[0]) << "," << int(c.under[1]) << "," << int(c.under[2]) << "," << int(c.under[3]);
    }
}

TEST(OutputImage, SlotsAndTheTemplateAreCutAtTheEdgesOfAWideLayer) {
    // 40 by 20: one slot hangs over the right and bottom edges, one over the
    // left and top edges.
    const BQResourceContentArray document{
        makeGroup(16, 16, 0, {SlotSpec{3, kRed, 30, 10}}),
        makeGroup(16, 16, 0, {SlotSpec{3, kRed, -4, -6}}),
    };
    // Slot one at (30, 10) spans x 30..45 and y 10..25, cut to 30..39 and 10..19; slot two at (-4,
    // -6) spans x -4..11 and y -6..9, cut to 0..11 and 0..9.
    const auto inSlot = [](int x, int y) { return (x >= 30 && y >= 10) || (x < 12 && y < 10); };
    const auto all = composeOutputImage(kFilterTypeAll, document, 40, 20, {}, {});
    ASSERT_TRUE(all);
    ASSERT_EQ(all->pixelsWide(), 40);
    ASSERT_EQ(all->pixelsHigh(), 20);
    expectOnly(*all, inSlot, kRed);

    // The step cell's right column and bottom row are the layer's last ones.
    const auto outline =
        composeOutputImage(kFilterTypeTemplate, document, 40, 20, {}, {platform::makeRect(-4, -6, 50, 32), {44, 26}});
    ASSERT_TRUE(outline);
    // The frame is the step cell drawn from the template origin. From (-4, -6) at 44 by 26 it
    // spans x -4..39 and y -6..19, so only its right and bottom sides fall inside the layer, and
    // the slot fills win where they cross them.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(pixel(*outline, x, y), inSlot(x, y)           ? kFill
                                             : (x == 39 || y == 19) ? kFrame
                                                                    : kClear)
                << "at " << x << ", " << y;
}

TEST(OutputImage, AClonedSlotIsNotDrawnSoItsDeeperSlotShowsOnce) {
    // Half alpha drawn twice would come out at 192.
    const BQResourceContentArray document{
        makeGroup(8, 8, 0, {SlotSpec{3, {0, 0, 128, 128}, 4, 4}, SlotSpec{2, {}, 0, 0, true, true}})};
    // Only the built depth-3 slot at (4, 4) shows; the clone at (0, 0) adds nothing, not even in
    // the corner only it covers. Drawn twice, alpha would be 128 + 128 × 127/255 = 191.75, rounded
    // to 192.
    const auto image = compose(kFilterTypeAll, document);
    // Straight blue 128 at alpha 128 is 64 premultiplied.
    expectOnly(*image, [](int x, int y) { return x >= 4 && x < 12 && y >= 4 && y < 12; }, {0, 0, 64, 128});
}

TEST(OutputImage, SelectedGroupAndResourceDrawOnlyTheSelection) {
    const BQResourceContentArray document{
        makeGroup(8, 8, 0, {SlotSpec{3, kRed, 0, 0}, SlotSpec{1, kWhite, 50, 50}}),
        makeGroup(8, 8, 0, {SlotSpec{3, kBlue, 20, 20}}),
    };
    // A selection pairs a group with a depth: the group filter draws every slot of that group, and
    // the resource filter draws only the slot at that depth.
    const auto group = compose(kFilterTypeGroup, document, {document[0].get(), 3});
    EXPECT_EQ(pixel(*group, 0, 0), kRed);
    EXPECT_EQ(pixel(*group, 20, 20), kClear) << "the other group is not drawn";
    EXPECT_EQ(pixel(*group, 50, 50), kWhite);

    const auto resource = compose(kFilterTypeResource, document, {document[0].get(), 1});
    EXPECT_EQ(pixel(*resource, 50, 50), kWhite);
    EXPECT_EQ(pixel(*resource, 0, 0), kClear);

    // When the selection finds no slot, an image is still made at 100 by 100, but it stays fully
    // clear.
    for (const auto& [code, selection] : std::vector<std::pair<std::int32_t, OutputSelection>>{
             {kFilterTypeResource, {document[0].get(), 2}},  // a missing depth
             {kFilterTypeResource, {nullptr, 3}},            // no selected row
             {kFilterTypeGroup, {nullptr, 3}}}) {
        const auto image = compose(code, document, selection);
        expectOnly(*image, [](int, int) { return false; }, {});
    }
}

TEST(OutputImage, TemplateFramesTheStepCellAndFillsEveryDrawnSlot) {
    // The 4-bit slot is on but not built: the template fills it all the same.
    const BQResourceContentArray document{
        makeGroup(16, 8, 0, {SlotSpec{3, kRed, 40, 50}, SlotSpec{1, kBlue, 70, 10, false}})};
    const auto image = compose(kFilterTypeTemplate, document, {}, {platform::makeRect(5, 6, 60, 60), {10, 12}});
    // With origin (5, 6) and step 10 by 12, the frame border runs over x 5..14 and y 6..17. The 16
    // by 8 slots fill x 40..55, y 50..57 and x 70..85, y 10..17.
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            const bool frame = x >= 5 && x < 15 && y >= 6 && y < 18 && (x == 5 || x == 14 || y == 6 || y == 17);
            const bool fill = (x >= 40 && x < 56 && y >= 50 && y < 58) || (x >= 70 && x < 86 && y >= 10 && y < 18);
            ASSERT_EQ(pixel(*image, x, y), fill ? kFill : frame ? kFrame : kClear) << "at " << x << ", " << y;
        }
    }
}

TEST(OutputImage, TemplateFillsReplaceTheFrameTheyCover) {
    const BQResourceContentArray document{makeGroup(4, 4, 0, {SlotSpec{3, kRed, 0, 0}})};
    // The 4 by 4 fill at (0, 0) covers the frame's top-left corner, while (9, 0) is on the right
    // side of the 10-wide frame, outside the slot.
    const auto image = compose(kFilterTypeTemplate, document, {}, {platform::makeRect(0, 0, 4, 4), {10, 10}});
    EXPECT_EQ(pixel(*image, 0, 0), kFill);
    EXPECT_EQ(pixel(*image, 9, 0), kFrame);
}

TEST(OutputImage, AStepCellWithoutWidthOrHeightHasNoFrame) {
    const BQResourceContentArray empty;
    // A zero width or a zero height draws no frame at all, not even a line.
    for (const platform::Size step : {platform::Size{0, 10}, platform::Size{10, 0}}) {
        expectOnly(*compose(kFilterTypeTemplate, empty, {}, {platform::makeRect(5, 5, 0, 0), step}),
                   [](int, int) { return false; }, {});
    }
}

TEST(OutputImage, AnEmptyDocumentGivesAClearImageOrOnlyTheStepCellAtTheOrigin) {
    const BQResourceContentArray empty;
    // With the default template, the frame is a 10 by 10 cell whose border lies at x and y 0 and
    // 9.
    expectOnly(*compose(kFilterTypeAll, empty), [](int, int) { return false; }, {});
    expectOnly(
        *compose(kFilterTypeTemplate, empty),
        [](int x, int y) { return x < 10 && y < 10 && (x == 0 || x == 9 || y == 0 || y == 9); }, kFrame);
}

TEST(OutputImage, NoImageForCodeZeroOrCodesAboveFour) {
    const BQResourceContentArray document{makeGroup(4, 4, 0, {SlotSpec{3}})};
    for (const std::int32_t code : {0, 5, -1})
        EXPECT_FALSE(composeOutputImage(code, document, 100, 100, {}, {})) << code;
    // A layer with no width or no height also gives no image, whatever the code.
    EXPECT_FALSE(composeOutputImage(kFilterTypeAll, document, 0, 100, {}, {}));
    EXPECT_FALSE(composeOutputImage(kFilterTypeAll, document, 100, 0, {}, {}));
}

}  // namespace
}  // namespace gw::editor
