/*
 * Tests the rules behind the resource table through the editing fixture, which supplies
 * `resources` (the array controller), `hooks` (the recorded table row and window calls) and
 * `context()`. The tests cover answers for rows and columns in and out of range, the size above
 * which a table image is copied, resorting that keeps the selected group selected, and an arranged
 * order that changes only when the list changes or is rearranged. Groups are added with
 * `addGroup`, and the arranged order shows them largest area first.
 */
#include <gtest/gtest.h>

#include "glyphwright/editor/core/ResourceTableRules.hpp"
#include "glyphwright/engine/IMTypes.h"
#include "support/EditingFixture.hpp"

namespace gw::editor {
namespace {

using testing::EditingTest;

TEST_F(EditingTest, RowsOutsideTheTableAnswerNothing) {
    // The expectations below put the 32-bit slot in column 0, the 8-bit slot in column 1 and the
    // 1-bit slot in column 3. Column 4 therefore lies past the last column.
    addGroup(32, 32, {{kIMDepth32Bit, 0, 0}, {kIMDepth8Bit, 0, 0, true}});
    addGroup(16, 16, {{kIMDepth1Bit, 0, 0}});
    // The 32x32 group is row 0 because the arranged order puts the larger area first.
    EXPECT_EQ(numberOfRows(resources), 2);
    EXPECT_EQ(tableObjectValue(resources, "resourceSizeName", 0), platform::Value("32x32"));
    EXPECT_EQ(tableObjectValue(resources, "resourceSizeName", 1), platform::Value("16x16"));
    EXPECT_TRUE(tableIsValidForResourceColumn(resources, 0, 0));
    EXPECT_TRUE(tableIsCloneForResourceColumn(resources, 1, 0));
    EXPECT_FALSE(tableIsCloneForResourceColumn(resources, 0, 0));
    EXPECT_TRUE(tableIsValidForResourceColumn(resources, 3, 1));
    EXPECT_FALSE(tableIsValidForResourceColumn(resources, 0, 1));
    // The rows -1 and 2 lie just outside a two-row table. Each query answers none or false there
    // rather than failing.
    for (std::int32_t row : {-1, 2}) {
        EXPECT_TRUE(tableObjectValue(resources, "resourceSizeName", row).isNone()) << row;
        EXPECT_FALSE(tableIsValidForResourceColumn(resources, 0, row)) << row;
        EXPECT_FALSE(tableIsCloneForResourceColumn(resources, 1, row)) << row;
    }
    for (std::int32_t column : {-1, 4}) {
        EXPECT_FALSE(tableIsValidForResourceColumn(resources, column, 0)) << column;
        EXPECT_FALSE(tableIsCloneForResourceColumn(resources, column, 0)) << column;
    }
}

// A copy is needed when either side is over 32. For example, 48x32 and 32x33 each have one side
// above 32, and 32x32 has none.
TEST(TableImage, OnlyImagesLargerThan32AreCopied) {
    EXPECT_TRUE(tableImageNeedsCopy(128, 128));
    EXPECT_TRUE(tableImageNeedsCopy(48, 32));
    EXPECT_TRUE(tableImageNeedsCopy(32, 33));
    EXPECT_FALSE(tableImageNeedsCopy(32, 32));
    EXPECT_FALSE(tableImageNeedsCopy(16, 16));
}

TEST_F(EditingTest, ResortingKeepsTheSelectedGroupSelected) {
    const auto a = addGroup(16, 16, {});
    const auto b = addGroup(32, 32, {});
    const auto c = addGroup(48, 48, {});
    a->setResourceName("c");
    b->setResourceName("a");
    c->setResourceName("b");
    // Renaming does not reorder the table. The order is still by area, 48, 32 then 16.
    EXPECT_EQ(resources.arrangedObjects(), (BQResourceContentArray{c, b, a}));
    select(a, 0);  // the third row
    resortResourceTable(context(), {SortDescriptor{"resourceName", true, {}}});
    EXPECT_EQ(resources.arrangedObjects(), (BQResourceContentArray{b, c, a}));
    // `hooks.row` is the row the table is told to select. Group `a`, now named "c", sorts last
    // under ascending names, so it stays at row 2.
    EXPECT_EQ(hooks.row, 2);
    select(c, 0);
    // The sort goes through the named comparison selector. Ascending size puts 16, 32 and 48 in
    // that order, which moves the selected `c` from row 0 to row 2.
    resortResourceTable(context(), {SortDescriptor{"resourceSizeName", true, "compareResourceSizeName:"}});
    EXPECT_EQ(resources.arrangedObjects(), (BQResourceContentArray{a, b, c}));
    EXPECT_EQ(hooks.row, 2);
    // The controller's own selection moves along with the row sent to the table.
    EXPECT_EQ(resources.selectionIndex(), 2);

    // The row is reset so that a resort that selects nothing can be told apart. The redisplay
    // count then shows that each of the three resorts redisplayed the table.
    hooks.row = -1;
    resortResourceTable(context(), {SortDescriptor{"resourceSize", false, {}}});
    EXPECT_EQ(hooks.row, -1);
    EXPECT_EQ(hooks.count("redisplayResourceTable"), 3);
}

TEST_F(EditingTest, TheOrderStaysUntilTheListChangesOrIsRearranged) {
    const auto a = addGroup(16, 16, {});
    const auto b = addGroup(16, 16, {});
    const auto c = addGroup(32, 32, {});
    EXPECT_EQ(resources.arrangedObjects(), (BQResourceContentArray{c, a, b}));  // equal areas keep storage order
    resources.setSelectionIndex(2);
    // Widening `b` changes its area, but the arrangement keeps its old order until it is
    // rearranged.
    b->setResourceWidth(64);
    EXPECT_EQ(resources.arrangedObjectAt(2), b);
    resources.rearrangeObjects();
    // `b` is now 64x16 = 1024, the same as `c` at 32x32. `b` is stored before `c`, so it comes
    // first, and `a` at 256 comes last.
    EXPECT_EQ(resources.arrangedObjects(), (BQResourceContentArray{b, c, a}));
    EXPECT_EQ(resources.selectionIndex(), 0);  // the selection follows its group
    // An index past either end answers a null pointer rather than failing.
    EXPECT_EQ(resources.arrangedObjectAt(3), nullptr);
    EXPECT_EQ(resources.arrangedObjectAt(-1), nullptr);
}

TEST_F(EditingTest, ASelectionChangeReachesTheArrayControllerThenTheViews) {
    addGroup(32, 32, {});
    const auto second = addGroup(16, 16, {});
    // `hooks.row` stands in for the row selected in the table view. The selection change copies it
    // into the controller and then refreshes the views once.
    hooks.row = 1;
    tableViewSelectionDidChange(context());
    EXPECT_EQ(resources.selectedObjects(), BQResourceContentArray{second});
    EXPECT_EQ(hooks.calls, std::vector<std::string>{"refreshResourceViews"});
    tableViewResourceSelectionDidChange(context());
    EXPECT_EQ(hooks.count("refreshResourceViews"), 2);
    // Row 5 is past the two rows, so the controller ends up with no selection.
    hooks.row = 5;
    tableViewSelectionDidChange(context());
    EXPECT_TRUE(resources.selectedObjects().empty());
}

}  // namespace
}  // namespace gw::editor
