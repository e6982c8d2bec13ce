#pragma once

#include <QColor>
#include <QString>
#include <QTableView>
#include <QVariant>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "glyphwright/platform/notification_center.hpp"

namespace gw::editor {

class BQResourceTableView;
class ResourceTableModel;

// Announced with the table as its object whenever the selected resource column
// changes: first to the delegate, then through the default notification centre.
inline constexpr std::string_view BQResourceTableViewResourceSelectionDidChangeNotification =
    "BQResourceTableViewResourceSelectionDidChangeNotification";

// How the groups are ordered: by the value at `key`, compared with the named
// comparator of the model object when one is given.
struct BQSortDescriptor {
    std::string key;
    bool ascending = true;
    std::string comparator;

    bool operator==(const BQSortDescriptor&) const = default;
};

// One column of the table as the window layout defines it.
struct BQTableColumn {
    std::string identifier;
    QString title;
    int width = 48;
    Qt::Alignment alignment = Qt::AlignCenter;
    // A click on the header of a column with a prototype sorts by it.
    std::optional<BQSortDescriptor> sortDescriptorPrototype;
};

// What is drawn in one cell; the delegate may adjust it before drawing.
struct BQTableCell {
    QVariant objectValue;  // text, number, QImage or QPixmap
    Qt::Alignment alignment = Qt::AlignCenter;
    QColor textColor{Qt::black};
};

// Every data source answers all four questions.
class BQResourceTableDataSource {
public:
    virtual ~BQResourceTableDataSource() = default;
    virtual int numberOfRowsInTableView(BQResourceTableView& table) = 0;
    virtual QVariant tableViewObjectValue(BQResourceTableView& table, const BQTableColumn& column, int row) = 0;
    // Whether the group of that row has a valid slot at the column's depth.
    virtual bool tableViewIsValidForResourceColumn(BQResourceTableView& table, int resourceColumn, int row) = 0;
    virtual bool tableViewIsCloneForResourceColumn(BQResourceTableView& table, int resourceColumn, int row) = 0;
};

// Every question is optional: the defaults do nothing.
class BQResourceTableDelegate {
public:
    virtual ~BQResourceTableDelegate() = default;
    virtual void tableViewResourceSelectionDidChange(const platform::Notification&) {}
    // The standard notice of a change of the selected row.
    virtual void tableViewSelectionDidChange(BQResourceTableView&) {}
    virtual void tableViewWillDisplayCell(BQResourceTableView&, BQTableCell&, const BQTableColumn&, int /*row*/) {}
    // After a header click has updated the table's sort descriptors.
    virtual void tableViewDidClickTableColumn(BQResourceTableView&, const BQTableColumn&) {}
};

// The document's groups, one row each, with a selected resource column besides
// the selected row. Columns 0 and 1 are ordinary; from column 2 on each column
// is one depth slot, deepest first. Clicks and the left and right arrow keys
// move the selected resource column; each change is announced.
class BQResourceTableView : public QTableView {
    Q_OBJECT
    // Named as the settings bindings name them.
    Q_PROPERTY(QColor cellColor READ cellColor WRITE setCellColor)
    Q_PROPERTY(QColor selectionColor READ selectionColor WRITE setSelectionColor)
public:
    explicit BQResourceTableView(QWidget* parent = nullptr);
    ~BQResourceTableView() override;

    // Resource column 0..3 <-> depth 3..0; -1 for anything else.
    static int depthForResourceColumn(int resourceColumn);
    static int resourceColumnForDepth(int depth);

    // Each column is at least as wide as its header's title needs, with room
    // for the sort indicator where a click sorts by it.
    void setTableColumns(std::vector<BQTableColumn> columns);
    const std::vector<BQTableColumn>& tableColumns() const { return columns_; }
    // The width a column needs to show the text whole in a cell.
    int columnWidthForText(const QString& text) const;

    // Neither is owned; both must outlive the table or be cleared first.
    void setDataSource(BQResourceTableDataSource* dataSource);
    BQResourceTableDataSource* dataSource() const { return dataSource_; }
    void setDelegate(BQResourceTableDelegate* delegate) { delegate_ = delegate; }
    BQResourceTableDelegate* delegate() const { return delegate_; }

    // Asks the data source again; the selected row stays while it exists.
    void reloadData();
    int numberOfRows() const;
    int selectedRow() const;
    // Selects one row (-1: none) and informs the delegate when it changed.
    void selectRow(int row);

    // No range check and no redisplay; announces only a real change.
    void setSelectedResourceColumn(int resourceColumn);
    int selectedResourceColumn() const { return selectedResourceColumn_; }

    // The first descriptor is the primary order. A header click puts the
    // column's prototype first, or reverses it when it already is.
    void setSortDescriptors(std::vector<BQSortDescriptor> descriptors);
    const std::vector<BQSortDescriptor>& sortDescriptors() const { return sortDescriptors_; }

    void setCellColor(const QColor& color);
    QColor cellColor() const { return cellColor_; }
    void setSelectionColor(const QColor& color);
    QColor selectionColor() const { return selectionColor_; }

    QRect rectOfRow(int row) const;
    QRect frameOfCell(int column, int row) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int headerWidthFor(const BQTableColumn& column) const;
    void announceResourceSelectionChange();
    void drawRow(QPainter& painter, int row);
    void drawCell(QPainter& painter, const BQTableCell& cell, const QRect& frame) const;
    void rowSelectionChanged();
    void headerClicked(int column);
    void showSortIndicator();

    ResourceTableModel* model_;
    std::vector<BQTableColumn> columns_;
    BQResourceTableDataSource* dataSource_ = nullptr;
    BQResourceTableDelegate* delegate_ = nullptr;
    int selectedResourceColumn_ = 0;
    std::vector<BQSortDescriptor> sortDescriptors_;
    QColor cellColor_;
    QColor selectionColor_;
    int lastSelectedRow_ = -1;
    bool reloading_ = false;
};

}  // namespace gw::editor
