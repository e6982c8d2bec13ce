/*
 * A single-selection table of resources that paints every row and cell itself, taking values from
 * a data source and letting a delegate adjust cells and hear about changes. Columns come from
 * setTableColumns; the two leading ones are ordinary and the next four are resource columns that
 * map to depths in reverse. Alongside the selected row, the view keeps a selected resource column,
 * changed by clicking a resource cell or by the left and right arrows, and announced to the
 * delegate and the default notification center. Header clicks reorder the sort descriptors and
 * report the column to the delegate, and reloadData rebuilds the model while keeping the selected
 * row where it still exists.
 */
#include "glyphwright/editor/views/BQResourceTableView.hpp"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionHeader>
#include <algorithm>

#include "ResourceTableModel.hpp"
#include "ViewPainting.hpp"

namespace gw::editor {

namespace {

// Table columns before the first resource column.
constexpr int kFirstResourceColumn = 2;
// One resource column per depth, numbered 0 to 3 from the first resource column.
constexpr int kResourceColumnCount = 4;
constexpr double kCellFrameWidth = 2.0;
// Text keeps this far from the cell's sides.
constexpr int kCellTextInset = 2;

// n is counted from the first resource column, so -1 or anything past 3 is not a resource column.
bool isResourceColumn(int n) { return n >= 0 && n < kResourceColumnCount; }

// An opaque grey with equal red, green and blue at level, which runs from 0 to 1.
QColor deviceGrey(double level) { return QColor::fromRgbF(float(level), float(level), float(level), 1.0f); }

}  // namespace

// Selection is one whole row at a time and nothing is editable; the grid is off because the rows
// and cells are painted by hand.
BQResourceTableView::BQResourceTableView(QWidget* parent) : QTableView(parent), model_(new ResourceTableModel(*this)) {
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    verticalHeader()->hide();
    // Every selection change goes through rowSelectionChanged, which passes on only changes of the
    // selected row.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { rowSelectionChanged(); });
    horizontalHeader()->setSectionsClickable(true);
    // Header clicks drive the sort descriptors here instead of sorting the model.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) { headerClicked(column); });
}

void BQResourceTableView::setSortDescriptors(std::vector<BQSortDescriptor> descriptors) {
    sortDescriptors_ = std::move(descriptors);
    showSortIndicator();
}

// Moves the clicked column's key to the front of the descriptors, drops any other entry with that
// key, and flips the direction when the key was already first: [name ascending, size descending]
// becomes [name descending, size descending] on a name click, and [size as in its prototype, name
// ascending] on a size click.
void BQResourceTableView::headerClicked(int column) {
    // The header moves its indicator by itself; it shows our order instead.
    if (column < 0 || column >= int(columns_.size()) || !columns_[std::size_t(column)].sortDescriptorPrototype) {
        // A click on a column without a prototype only puts the indicator back on the current
        // primary column.
        showSortIndicator();
        return;
    }
    const BQTableColumn& clicked = columns_[std::size_t(column)];
    BQSortDescriptor primary = *clicked.sortDescriptorPrototype;
    if (!sortDescriptors_.empty() && sortDescriptors_.front().key == primary.key)
        primary.ascending = !sortDescriptors_.front().ascending;
    std::erase_if(sortDescriptors_, [&](const BQSortDescriptor& d) { return d.key == primary.key; });
    sortDescriptors_.insert(sortDescriptors_.begin(), primary);
    showSortIndicator();
    // The delegate hears of the click only after the new order is stored and shown.
    if (delegate_) delegate_->tableViewDidClickTableColumn(*this, clicked);
}

void BQResourceTableView::showSortIndicator() {
    QHeaderView* header = horizontalHeader();
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const auto& prototype = columns_[i].sortDescriptorPrototype;
        // The indicator follows only the first descriptor and sits on the first column whose
        // prototype has its key; if none matches it is hidden.
        if (!sortDescriptors_.empty() && prototype && prototype->key == sortDescriptors_.front().key) {
            header->setSortIndicatorShown(true);
            header->setSortIndicator(int(i),
                                     sortDescriptors_.front().ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
            return;
        }
    }
    header->setSortIndicatorShown(false);
}

BQResourceTableView::~BQResourceTableView() = default;

int BQResourceTableView::depthForResourceColumn(int resourceColumn) {
    // Reversed mapping: resource column 0 is depth 3 and column 3 is depth 0; out-of-range input
    // gives -1.
    return isResourceColumn(resourceColumn) ? kResourceColumnCount - 1 - resourceColumn : -1;
}

int BQResourceTableView::resourceColumnForDepth(int depth) {
    // The mapping is its own inverse, so depth to column uses the same formula.
    return isResourceColumn(depth) ? kResourceColumnCount - 1 - depth : -1;
}

void BQResourceTableView::setTableColumns(std::vector<BQTableColumn> columns) {
    columns_ = std::move(columns);
    // The model is reset before the widths are set.
    reloadData();
    for (std::size_t i = 0; i < columns_.size(); ++i)
        setColumnWidth(int(i), std::max(columns_[i].width, headerWidthFor(columns_[i])));
    showSortIndicator();
}

int BQResourceTableView::columnWidthForText(const QString& text) const {
    // The text advance plus the inset on both sides, plus 2 more.
    return fontMetrics().horizontalAdvance(text) + 2 * kCellTextInset + 2;
}

int BQResourceTableView::headerWidthFor(const BQTableColumn& column) const {
    const QHeaderView* header = horizontalHeader();
    QStyleOptionHeader option;
    option.initFrom(header);
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, &option, header);
    // Titles of selected columns are drawn bold, and a selected row selects them all.
    QFont bold = header->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // The style draws the indicator about as wide as a line is high.
    const int indicator = column.sortDescriptorPrototype ? metrics.height() + margin : 0;
    return metrics.horizontalAdvance(column.title) + 2 * margin + indicator + 2;
}

void BQResourceTableView::setDataSource(BQResourceTableDataSource* dataSource) {
    dataSource_ = dataSource;
    reloadData();
}

void BQResourceTableView::reloadData() {
    // The selected row is read before the reset and restored only if it is still within the new
    // row count.
    const int row = selectedRow();
    // While reloading_ is set, selection changes from the reset are ignored; the single call below
    // then tells the delegate only if the row really differs.
    reloading_ = true;
    model_->beginReload();
    model_->endReload();
    if (row >= 0 && row < numberOfRows()) QTableView::selectRow(row);
    reloading_ = false;
    rowSelectionChanged();
    viewport()->update();
}

int BQResourceTableView::numberOfRows() const { return model_->rowCount(); }

int BQResourceTableView::selectedRow() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    // -1 when no row is selected.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void BQResourceTableView::selectRow(int row) {
    // A row out of range clears the selection rather than being ignored.
    if (row >= 0 && row < numberOfRows()) QTableView::selectRow(row);
    else clearSelection();
}

void BQResourceTableView::rowSelectionChanged() {
    if (reloading_) return;
    viewport()->update();
    const int row = selectedRow();
    // lastSelectedRow_ keeps repeated signals for the same row from reaching the delegate.
    if (row == lastSelectedRow_) return;
    lastSelectedRow_ = row;
    if (delegate_) delegate_->tableViewSelectionDidChange(*this);
}

void BQResourceTableView::setSelectedResourceColumn(int resourceColumn) {
    // Setting the current column again announces nothing.
    if (resourceColumn == selectedResourceColumn_) return;
    selectedResourceColumn_ = resourceColumn;
    announceResourceSelectionChange();
}

void BQResourceTableView::announceResourceSelectionChange() {
    // The notification carries this view as its object and empty extra data; the delegate hears it
    // before the default center posts it.
    const platform::Notification notification{
        std::string(BQResourceTableViewResourceSelectionDidChangeNotification), this, {}};
    if (delegate_) delegate_->tableViewResourceSelectionDidChange(notification);
    platform::NotificationCenter::defaultCenter().post(notification);
}

void BQResourceTableView::setCellColor(const QColor& color) {
    cellColor_ = color;
    viewport()->update();
}

void BQResourceTableView::setSelectionColor(const QColor& color) {
    selectionColor_ = color;
    viewport()->update();
}

QRect BQResourceTableView::rectOfRow(int row) const {
    // The row spans the wider of the header and the viewport, so its background fills the viewport
    // when the columns are narrower.
    const int width = std::max(horizontalHeader()->length(), viewport()->width());
    // Starting at minus the horizontal offset keeps the row in step with horizontal scrolling.
    return QRect(-horizontalOffset(), rowViewportPosition(row), width, rowHeight(row));
}

QRect BQResourceTableView::frameOfCell(int column, int row) const {
    return QRect(columnViewportPosition(column), rowViewportPosition(row), columnWidth(column), rowHeight(row));
}

void BQResourceTableView::mousePressEvent(QMouseEvent* event) {
    // Only the primary button selects; Qt's table would select a row with any
    // button, so other presses go on to the superview untouched.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QPointF p = event->position();
    const int row = rowAt(int(p.y()));
    const int column = columnAt(int(p.x()));
    // The pressed row is repainted so its resource cell can change look.
    if (row >= 0) viewport()->update(rectOfRow(row));
    // The resource column is announced before the standard handling changes
    // the row.
    const int n = column < 0 ? -1 : column - kFirstResourceColumn;
    if (isResourceColumn(n) && n != selectedResourceColumn_) {
        selectedResourceColumn_ = n;
        announceResourceSelectionChange();
    }
    // The standard handling, which selects the row, runs after the announcement.
    QTableView::mousePressEvent(event);
}

void BQResourceTableView::keyPressEvent(QKeyEvent* event) {
    int step = 0;
    if (event->key() == Qt::Key_Left) step = -1;
    else if (event->key() == Qt::Key_Right) step = 1;
    if (step == 0) {
        QTableView::keyPressEvent(event);
        return;
    }
    // A compressed event carries several presses of the same arrow.
    for (int i = 0; i < std::max(1, event->count()); ++i) {
        const int next = selectedResourceColumn_ + step;
        // At either end the step is skipped, as are any remaining presses: Right from column 3
        // gives 4, which is not a resource column.
        if (!isResourceColumn(next)) continue;  // swallowed at either end
        selectedResourceColumn_ = next;
        // Only the selected row is repainted, since only it shows the selected resource column.
        if (selectedRow() >= 0) viewport()->update(rectOfRow(selectedRow()));
        announceResourceSelectionChange();
    }
    // The arrows are accepted even when every press was swallowed, so they never move the table's
    // own current cell.
    event->accept();
}

void BQResourceTableView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    // The whole viewport is filled with the base colour first, since rows and cells are painted
    // here rather than by QTableView.
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Base));
    const int rows = numberOfRows();
    if (rows == 0) return;
    // rowAt gives -1 where there is no row; the first row is clamped to 0, and when the rows end
    // above the bottom of the viewport the last row is the final one.
    const int first = std::max(0, rowAt(0));
    int last = rowAt(viewport()->height() - 1);
    if (last < 0) last = rows - 1;
    for (int row = first; row <= last; ++row) drawRow(painter, row);
}

void BQResourceTableView::drawRow(QPainter& painter, int row) {
    if (dataSource_ == nullptr) return;
    // Even rows use grey 0.9 and odd rows 0.94; the selected row takes the active highlight
    // colour.
    const bool rowIsSelected = row == selectedRow();
    const QColor rowColor =
        rowIsSelected ? palette().color(QPalette::Active, QPalette::Highlight) : deviceGrey(row % 2 == 0 ? 0.9 : 0.94);
    copyFill(painter, rectOfRow(row), rowColor);

    for (int i = 0; i < int(columns_.size()); ++i) {
        const BQTableColumn& column = columns_[std::size_t(i)];
        const int n = i - kFirstResourceColumn;
        BQTableCell cell;
        cell.alignment = column.alignment;
        // The delegate sees the cell before the data source fills objectValue, so a value the
        // delegate sets is replaced.
        if (delegate_) delegate_->tableViewWillDisplayCell(*this, cell, column, row);
        cell.objectValue = dataSource_->tableViewObjectValue(*this, column, row);
        const QRect frame = frameOfCell(i, row);
        // Columns past the four depths are ordinary: no depth is asked for them.
        if (isResourceColumn(n)) {
            const bool valid = dataSource_->tableViewIsValidForResourceColumn(*this, n, row);
            const bool clone = dataSource_->tableViewIsCloneForResourceColumn(*this, n, row);
            // The fill is inset by 1 on every side, inside the frame.
            const QRectF inner = QRectF(frame).adjusted(1, 1, -1, -1);
            if (rowIsSelected && n == selectedResourceColumn_) {
                // The selected row's selected resource cell gets cellColor_ when valid and the row
                // colour otherwise, framed in the selection colour.
                const QColor fill = valid ? cellColor_ : rowColor;
                if (fill.isValid()) copyFill(painter, inner, fill);
                if (selectionColor_.isValid()) copyFrameInside(painter, frame, selectionColor_, kCellFrameWidth);
            } else if (valid) {
                copyFill(painter, inner, Qt::white);
                // Valid clones get the white fill but no grey frame; invalid cells outside the
                // selection get no background.
                if (!clone) copyFrameInside(painter, frame, deviceGrey(0.5), kCellFrameWidth);
            }
        }
        // Content is drawn after the backgrounds so it sits on top.
        drawCell(painter, cell, frame);
    }
}

void BQResourceTableView::drawCell(QPainter& painter, const BQTableCell& cell, const QRect& frame) const {
    const QVariant& value = cell.objectValue;
    QImage image;
    // QImage and QPixmap values are drawn as images; any other valid value is drawn as text.
    if (value.typeId() == QMetaType::QImage) image = value.value<QImage>();
    else if (value.typeId() == QMetaType::QPixmap) image = value.value<QPixmap>().toImage();
    painter.save();
    if (!image.isNull()) {
        // Shrunk to fit, never enlarged, centred.
        QSizeF size = image.size();
        // Only larger images are scaled: a 64 by 32 image in a 40 by 40 cell is drawn 40 by 20,
        // centred.
        if (size.width() > frame.width() || size.height() > frame.height())
            size.scale(frame.size(), Qt::KeepAspectRatio);
        QRectF target(QPointF(), size);
        target.moveCenter(QRectF(frame).center());
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(target, image);
    } else if (value.isValid()) {
        // Text is cut at the right with an ellipsis to fit between the insets.
        painter.setPen(cell.textColor);
        const QRect textArea = frame.adjusted(kCellTextInset, 0, -kCellTextInset, 0);
        painter.drawText(textArea, int(cell.alignment),
                         painter.fontMetrics().elidedText(value.toString(), Qt::ElideRight, textArea.width()));
    }
    painter.restore();
}

}  // namespace gw::editor
