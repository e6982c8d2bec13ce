/*
 * Tests BQResourceTableView against FakeDocument, which acts as both data source and delegate.
 * FakeDocument logs each delegate callback as text and records every resource column it is asked
 * about. The fixture gives the table six columns, size and state followed by four resource
 * columns, and offers helpers that click a cell through the viewport or send a key with a repeat
 * count. The tests cover the mapping between depths and resource columns, the order in which the
 * delegate hears changes before notifications are posted, and arrow-key stepping. They also cover
 * cell and selection drawing, extra columns beyond the four depths, header clicks that reorder
 * sort descriptors, and a missing data source.
 */
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <algorithm>
#include <gtest/gtest.h>

#include "ViewTestSupport.hpp"
#include "glyphwright/editor/views/BQResourceTableView.hpp"

namespace gw::editor {
namespace {

// Both functions send 0..3 to 3 − n and any other value, negative or too large, to -1, so each one
// is its own inverse.
TEST(ResourceTableView, ResourceColumnsRunFromTheDeepestSlot) {
    struct Case {
        int value, mapped;
    };
    for (const Case& c : {Case{0, 3}, Case{1, 2}, Case{2, 1}, Case{3, 0}, Case{4, -1}, Case{-1, -1}, Case{99, -1}}) {
        EXPECT_EQ(BQResourceTableView::depthForResourceColumn(c.value), c.mapped) << c.value;
        EXPECT_EQ(BQResourceTableView::resourceColumnForDepth(c.value), c.mapped) << c.value;
    }
}

// Three groups; row r has valid slots where `valid` says, clones where `clone` says.
struct FakeDocument : BQResourceTableDataSource, BQResourceTableDelegate {
    // Indexed as [row][resource column]. Row 2 has no valid slots, and only row 0, column 1 is a
    // clone.
    bool valid[3][4] = {{true, true, false, false}, {true, true, true, false}, {false, false, false, false}};
    bool clone[3][4] = {{false, true, false, false}, {false, false, false, false}, {false, false, false, false}};
    std::vector<std::string> log;

    int numberOfRowsInTableView(BQResourceTableView&) override { return 3; }
    // Only the "size" column returns a value, the row number as text; every other column gets an
    // empty QVariant.
    QVariant tableViewObjectValue(BQResourceTableView&, const BQTableColumn& column, int row) override {
        return column.identifier == "size" ? QVariant(QString::number(row)) : QVariant();
    }
    // The range check keeps the array index in bounds. Out-of-range n is still written to asked
    // first, which is how the column-count test detects stray queries.
    bool tableViewIsValidForResourceColumn(BQResourceTableView&, int n, int row) override {
        asked.push_back(n);
        return n >= 0 && n < 4 && valid[row][n];
    }
    bool tableViewIsCloneForResourceColumn(BQResourceTableView&, int n, int row) override {
        asked.push_back(n);
        return n >= 0 && n < 4 && clone[row][n];
    }
    std::vector<int> asked;

    void tableViewResourceSelectionDidChange(const platform::Notification& note) override {
        // note.object is the table that posted the notification.
        auto* table = static_cast<const BQResourceTableView*>(note.object);
        log.push_back("resource " + std::to_string(table->selectedResourceColumn()));
    }
    void tableViewSelectionDidChange(BQResourceTableView& table) override {
        log.push_back("row " + std::to_string(table.selectedRow()));
    }
    void tableViewDidClickTableColumn(BQResourceTableView& table, const BQTableColumn& column) override {
        std::string order;
        // Appends " key+" or " key-" for each descriptor in its current order, for example "sort
        // state: resourceState+ resourceSize+".
        for (const BQSortDescriptor& d : table.sortDescriptors()) order += " " + d.key + (d.ascending ? "+" : "-");
        log.push_back("sort " + column.identifier + ":" + order);
    }
};

BQTableColumn column(std::string identifier, int width) {
    BQTableColumn c;
    // The title is built before the identifier is moved in, since the move leaves the parameter
    // empty.
    c.title = QString::fromStdString(identifier);
    c.identifier = std::move(identifier);
    c.width = width;
    return c;
}

class ResourceTableFixture : public ::testing::Test {
protected:
    FakeDocument document;
    BQResourceTableView table;
    // Records only the resource-selection notification.
    test::NotificationRecorder posted{{std::string(BQResourceTableViewResourceSelectionDidChangeNotification)}};

    void SetUp() override {
        // Table columns 2 to 5 hold resource columns 0 to 3, so table column 3 is resource column
        // 1 in the first test.
        table.setTableColumns({column("size", 50), column("state", 50), column("32", 30), column("8", 30),
                               column("4", 30), column("1", 30)});
        table.setDataSource(&document);
        table.setDelegate(&document);
        table.resize(320, 200);
        table.show();
    }
    void click(int column, int row, Qt::MouseButton button = Qt::LeftButton) {
        const QRect cell = table.frameOfCell(column, 0);
        // Only the x position comes from frameOfCell; y is worked out from row 0's position and
        // height, so a row number past the last row still yields a point below the table.
        const int y = table.rowViewportPosition(0) + table.rowHeight(0) * row + table.rowHeight(0) / 2;
        test::press(*table.viewport(), QPointF(cell.center().x(), y), button);
        test::release(*table.viewport(), QPointF(cell.center().x(), y), button);
    }
    void key(Qt::Key k, int count = 1) {
        // The count goes in as the key event's repeat count; the arrow-key test shows that a count
        // of 2 still moves just one step.
        QKeyEvent event(QEvent::KeyPress, k, Qt::NoModifier, QString(), false, quint16(count));
        QApplication::sendEvent(&table, &event);
    }
};

TEST_F(ResourceTableFixture, ClicksAnnounceTheResourceColumnBeforeTheRowChange) {
    click(3, 2);
    EXPECT_EQ(table.selectedResourceColumn(), 1);
    EXPECT_EQ(table.selectedRow(), 2);
    click(3, 2);  // the cell already selected
    click(0, 1);  // an ordinary column: only the row
    EXPECT_EQ(table.selectedResourceColumn(), 1);
    // The resource column is announced before the row change. Clicking the already selected cell
    // announces nothing, and an ordinary column reports only the row. The notification is
    // therefore posted just once.
    const std::vector<std::string> expected = {"resource 1", "row 2", "row 1"};
    EXPECT_EQ(document.log, expected);
    EXPECT_EQ(posted.posted.size(), 1u);
}

TEST_F(ResourceTableFixture, OtherButtonsSelectNeitherARowNorAResourceColumn) {
    table.selectRow(0);
    document.log.clear();
    // Each button is pressed and released on a valid resource cell in another row, yet neither
    // moves anything.
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) click(4, 2, button);
    EXPECT_EQ(table.selectedRow(), 0);
    EXPECT_EQ(table.selectedResourceColumn(), 0);
    EXPECT_TRUE(document.log.empty());
}

TEST_F(ResourceTableFixture, AClickBelowTheLastRowStillMovesTheResourceColumn) {
    // Row 7 lies below the three rows, yet table column 5 still selects resource column 3.
    click(5, 7);
    EXPECT_EQ(table.selectedResourceColumn(), 3);
    ASSERT_FALSE(document.log.empty());
    EXPECT_EQ(document.log.front(), "resource 3");
}

TEST_F(ResourceTableFixture, ArrowKeysStepTheResourceColumnAndStopAtTheEnds) {
    table.selectRow(0);
    document.log.clear();
    key(Qt::Key_Left);  // at 0: swallowed
    key(Qt::Key_Right, 2);
    key(Qt::Key_Right);
    key(Qt::Key_Right);  // at 3: swallowed
    const std::vector<std::string> expected = {"resource 1", "resource 2", "resource 3"};
    EXPECT_EQ(document.log, expected);
    // Each announced step posts exactly one notification.
    EXPECT_EQ(posted.posted.size(), 3u);
    EXPECT_EQ(table.selectedRow(), 0);

    key(Qt::Key_Down);  // up and down keep moving the row
    EXPECT_EQ(table.selectedRow(), 1);
    EXPECT_EQ(table.selectedResourceColumn(), 3);
}

TEST_F(ResourceTableFixture, SettingTheColumnAnnouncesOnlyARealChange) {
    const void* seenObject = nullptr;
    platform::NotificationCenter::defaultCenter().addObserver(this,
                                                              BQResourceTableViewResourceSelectionDidChangeNotification,
                                                              nullptr, [&](const platform::Notification& note) {
                                                                  seenObject = note.object;
                                                                  document.log.push_back("posted");
                                                              });
    // Column 0 is already selected, so nothing is announced.
    table.setSelectedResourceColumn(0);
    EXPECT_TRUE(document.log.empty());
    table.setSelectedResourceColumn(7);  // no range check
    EXPECT_EQ(table.selectedResourceColumn(), 7);
    // The delegate hears it first, then the default centre posts it.
    const std::vector<std::string> expected = {"resource 7", "posted"};
    EXPECT_EQ(document.log, expected);
    EXPECT_EQ(seenObject, &table);
    // The observer's lambda captures locals by reference, so it has to be removed before the test
    // returns.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

TEST_F(ResourceTableFixture, ColoursAreReachableByTheirBindingNames) {
    test::expectPropertiesByName(
        {{&table, "cellColor", QColor(Qt::cyan)}, {&table, "selectionColor", QColor(Qt::cyan)}});
    EXPECT_EQ(table.cellColor(), QColor(Qt::cyan));
    EXPECT_EQ(table.selectionColor(), QColor(Qt::cyan));
}

class ResourceTableDrawing : public ResourceTableFixture {
protected:
    // Distinct colours let each sampled pixel be traced to the cell fill or to the selection
    // frame.
    const QColor cell{10, 200, 10};
    const QColor selection{200, 10, 10};
    QImage out;

    void SetUp() override {
        ResourceTableFixture::SetUp();
        table.setCellColor(cell);
        table.setSelectionColor(selection);
    }
    // Magenta shows through wherever the viewport paints nothing.
    void render() { out = test::renderView(*table.viewport(), Qt::magenta); }
    QColor centre(int column, int row) const { return out.pixelColor(table.frameOfCell(column, row).center()); }
    // Samples the cell's leftmost pixel at mid-height, where a frame line would be drawn.
    QColor edge(int column, int row) const {
        const QRect frame = table.frameOfCell(column, row);
        return out.pixelColor(frame.left(), frame.center().y());
    }
};

TEST_F(ResourceTableDrawing, RowsAlternateGreysAndCellsShowValidityAndClones) {
    // With no row selected, the rows show their alternating greys instead of the highlight.
    table.selectRow(-1);
    render();
    const QColor grey90 = QColor::fromRgbF(0.9f, 0.9f, 0.9f), grey94 = QColor::fromRgbF(0.94f, 0.94f, 0.94f);
    // Row 0 is 0.9 grey and row 1 is 0.94 grey; a tolerance of 1 absorbs rounding from float to
    // byte.
    EXPECT_TRUE(test::sameColor(centre(1, 0), grey90, 1)) << test::describe(centre(1, 0));
    EXPECT_TRUE(test::sameColor(centre(1, 1), grey94, 1)) << test::describe(centre(1, 1));
    // Valid, not a clone: white inside a mid-grey frame.
    EXPECT_EQ(centre(2, 0), QColor(Qt::white));
    EXPECT_TRUE(test::sameColor(edge(2, 0), QColor(128, 128, 128), 1)) << test::describe(edge(2, 0));
    // Valid clone: white without a frame.
    EXPECT_EQ(centre(3, 0), QColor(Qt::white));
    EXPECT_TRUE(test::sameColor(edge(3, 0), grey90, 1)) << test::describe(edge(3, 0));
    // Not valid: the row colour.
    EXPECT_TRUE(test::sameColor(centre(4, 0), grey90, 1));
}

TEST_F(ResourceTableDrawing, TheSelectedCellIsFramedAndFilledWhenValid) {
    table.selectRow(1);
    table.setSelectedResourceColumn(1);
    render();
    const QColor rowColour = table.palette().color(QPalette::Active, QPalette::Highlight);
    // Row 1, resource column 1 (table column 3) is valid, so the cell is filled with the cell
    // colour and framed with the selection colour.
    EXPECT_EQ(centre(3, 1), cell);
    EXPECT_EQ(edge(3, 1), selection);
    // The row highlight must show in at least one of the two ordinary columns.
    EXPECT_EQ(centre(0, 1).rgb() == rowColour.rgb() || centre(1, 1).rgb() == rowColour.rgb(), true);

    table.setSelectedResourceColumn(3);  // not valid in row 1
    render();
    // An invalid selected cell keeps the row highlight inside but still gets the selection frame.
    EXPECT_EQ(centre(5, 1).rgb(), rowColour.rgb());
    EXPECT_EQ(edge(5, 1), selection);
}

TEST_F(ResourceTableFixture, ColumnsPastTheFourDepthsAreNeverAskedAsDepths) {
    table.setTableColumns({column("size", 40), column("state", 40), column("32", 20), column("8", 20), column("4", 20),
                           column("1", 20), column("name", 60)});
    table.selectRow(0);
    document.asked.clear();
    test::renderView(*table.viewport());
    ASSERT_FALSE(document.asked.empty());
    // With seven columns drawn, the highest resource column ever requested is 3, so the extra
    // "name" column is never treated as a depth.
    EXPECT_EQ(*std::max_element(document.asked.begin(), document.asked.end()), 3);

    click(6, 0);  // the extra column does not become a resource column
    EXPECT_EQ(table.selectedResourceColumn(), 0);
}

TEST_F(ResourceTableFixture, HeaderClicksPutTheColumnsOrderFirstOrReverseIt) {
    std::vector<BQTableColumn> columns = table.tableColumns();
    // Only columns 0 and 1 get prototypes. The sort starts as resourceSize descending, so clicking
    // column 0, which is already first, reverses it to ascending. Clicking column 1 puts
    // resourceState first using its prototype's ascending flag, and clicking column 1 again
    // reverses it.
    columns[0].sortDescriptorPrototype = BQSortDescriptor{"resourceSize", false, "compareResourceSizeName:"};
    columns[1].sortDescriptorPrototype = BQSortDescriptor{"resourceState", true, "compareResourceStateName:"};
    table.setTableColumns(columns);
    table.setSortDescriptors({{"resourceSize", false, "compareResourceSizeName:"}});
    document.log.clear();

    QHeaderView* header = table.horizontalHeader();
    auto clickHeader = [&](int column) {
        const QPointF at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, 5);
        test::press(*header->viewport(), at);
        test::release(*header->viewport(), at);
    };
    clickHeader(0);
    clickHeader(1);
    clickHeader(1);
    clickHeader(3);  // no prototype: nothing
    const std::vector<std::string> expected = {
        "sort size: resourceSize+",
        "sort state: resourceState+ resourceSize+",
        "sort state: resourceState- resourceSize+",
    };
    EXPECT_EQ(document.log, expected);
    // The header's sort indicator follows the first descriptor: column 1, descending.
    EXPECT_EQ(header->sortIndicatorSection(), 1);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(table.selectedRow(), -1);  // a header click selects nothing
}

TEST_F(ResourceTableFixture, WithoutADataSourceNothingIsAskedOrDrawn) {
    table.setDataSource(nullptr);
    EXPECT_EQ(table.numberOfRows(), 0);
    const QImage out = test::renderView(*table.viewport(), Qt::magenta);
    // With no rows, the first row's 0.9 grey is never painted at the top of the viewport.
    EXPECT_NE(out.pixelColor(10, 5), QColor::fromRgbF(0.9f, 0.9f, 0.9f));
}

}  // namespace
}  // namespace gw::editor
