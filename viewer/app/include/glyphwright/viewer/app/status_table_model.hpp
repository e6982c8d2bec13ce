#pragma once

#include <QAbstractTableModel>
#include <QStringList>

namespace gw::viewer {

class MainController;

// The table's data source: asks the controller for rows and cell values by
// the column identifiers "index", "size" and "depth".
class StatusTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static const QStringList& columnIdentifiers();

    explicit StatusTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    void setDataSource(const MainController* controller) { controller_ = controller; }
    void reloadData();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const MainController* controller_ = nullptr;
};

}  // namespace gw::viewer
