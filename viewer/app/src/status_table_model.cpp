/*
 * Presents the controller's image as a three-column table of index, size and depth. The model
 * holds no data and asks controller_ on every call, so reloadData must follow any change to the
 * controller's image.
 */
#include "glyphwright/viewer/app/status_table_model.hpp"

#include "glyphwright/viewer/app/main_controller.hpp"

namespace gw::viewer {

const QStringList& StatusTableModel::columnIdentifiers() {
    static const QStringList identifiers{QStringLiteral("index"), QStringLiteral("size"), QStringLiteral("depth")};
    return identifiers;
}

void StatusTableModel::reloadData() {
    // An empty begin/end pair is enough: views discard their cached rows and selection and query
    // rowCount and data again.
    beginResetModel();
    endResetModel();
}

int StatusTableModel::rowCount(const QModelIndex& parent) const {
    // The table is flat, so a valid parent has no children; with no controller the table is empty.
    if (parent.isValid() || !controller_) return 0;
    return controller_->numberOfRowsInTableView();
}

int StatusTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columnIdentifiers().size());
}

QVariant StatusTableModel::data(const QModelIndex& index, int role) const {
    if (!controller_ || !index.isValid() || index.column() >= columnIdentifiers().size()) return {};
    if (role == Qt::TextAlignmentRole) return static_cast<int>(Qt::AlignCenter);
    if (role != Qt::DisplayRole) return {};
    // The order of columnIdentifiers decides which column each identifier the controller checks
    // appears in.
    return controller_->objectValueForTableColumn(columnIdentifiers().at(index.column()), index.row());
}

QVariant StatusTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    // The titles are built and translated once, on the first call.
    static const QStringList titles{tr("Index"), tr("Size"), tr("Depth")};
    return section >= 0 && section < titles.size() ? titles.at(section) : QVariant();
}

}  // namespace gw::viewer
