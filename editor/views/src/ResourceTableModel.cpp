/*
 * Exposes the table view's data source as a flat Qt table model: rows come from the source,
 * columns from the view's column list, and cell text from the source for that column and row. A
 * valid parent always yields no rows or columns.
 */
#include "ResourceTableModel.hpp"

#include <algorithm>

#include "glyphwright/editor/views/BQResourceTableView.hpp"

namespace gw::editor {

ResourceTableModel::ResourceTableModel(BQResourceTableView& table) : QAbstractTableModel(&table), table_(table) {}

int ResourceTableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || table_.dataSource() == nullptr) return 0;
    // A negative count from the source becomes zero rows.
    return std::max(0, table_.dataSource()->numberOfRowsInTableView(table_));
}

int ResourceTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(table_.tableColumns().size());
}

QVariant ResourceTableModel::data(const QModelIndex& index, int role) const {
    const auto& columns = table_.tableColumns();
    // Only display text is served; an out-of-range column gives an empty value.
    if (role != Qt::DisplayRole || !index.isValid() || table_.dataSource() == nullptr ||
        index.column() >= int(columns.size()))
        return QVariant();
    return table_.dataSource()->tableViewObjectValue(table_, columns[std::size_t(index.column())], index.row());
}

QVariant ResourceTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    const auto& columns = table_.tableColumns();
    // Only horizontal headers have titles.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= int(columns.size()))
        return QVariant();
    return columns[std::size_t(section)].title;
}

}  // namespace gw::editor
