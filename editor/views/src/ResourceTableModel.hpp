#pragma once

#include <QAbstractTableModel>

namespace gw::editor {

class BQResourceTableView;

// Lets the Qt table machinery (row geometry, selection, headers) see the
// table's data source and columns.
class ResourceTableModel : public QAbstractTableModel {
public:
    explicit ResourceTableModel(BQResourceTableView& table);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void beginReload() { beginResetModel(); }
    void endReload() { endResetModel(); }

private:
    BQResourceTableView& table_;
};

}  // namespace gw::editor
