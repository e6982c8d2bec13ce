// The resource table's data source and delegate.
#include <QPainter>

#include <algorithm>

#include "TableImageCache.hpp"
#include "glyphwright/editor/core/GroupSizeLimit.hpp"
#include "glyphwright/editor/core/ResourceTableRules.hpp"
#include "glyphwright/editor/window/MainController.hpp"

namespace gw::editor {

namespace {

// An RGBA image object goes through the cache. Otherwise the value is tried in this order: bool,
// integer (as qlonglong), other number (as double), then string. Anything else gives an invalid
// QVariant, which is an empty cell.
QVariant toVariant(const platform::Value& value, TableImageCache& tableImages) {
    if (const auto image = std::dynamic_pointer_cast<documents::RGBAImage>(value.toObject()))
        return tableImages.imageFor(image);
    if (value.isBool()) return value.toBool();
    if (value.isInteger()) return qlonglong(value.toInt64());
    if (value.isNumber()) return value.toDouble();
    if (value.isString()) return QString::fromStdString(value.toString());
    return {};
}

}  // namespace

void MainController::awakeTable() {
    // Ascending sort on the key, compared with the named comparator.
    const auto sortedBy = [](const char* key, const char* comparator) {
        return BQSortDescriptor{key, true, comparator};
    };
    // The size column shows the largest size whole.
    const int sizeWidth =
        std::max(72, outlets_.resourceTableView->columnWidthForText(QString("%1x%1").arg(kLargestGroupSide)));
    std::vector<BQTableColumn> columns{
        {"resourceSizeName", tr("Size"), sizeWidth, Qt::AlignCenter,
         sortedBy("resourceSizeName", "compareResourceSizeName:")},
        {"resourceStateName", tr("State"), 72, Qt::AlignCenter,
         sortedBy("resourceStateName", "compareResourceStateName:")},
    };
    // Four image columns, named "depth32bit.resourceImage" down to "depth1bit.resourceImage" and
    // titled "32-bit" and so on. Each is 40 wide and has no sort descriptor, so it cannot be
    // sorted.
    for (const char* depth : {"32", "8", "4", "1"})
        columns.push_back({std::string("depth") + depth + "bit.resourceImage", tr("%1-bit").arg(depth), 40,
                           Qt::AlignCenter, std::nullopt});
    outlets_.resourceTableView->setTableColumns(std::move(columns));
}

// The table argument is ignored here and in the queries below; every answer comes from the
// resource array controller.
int MainController::numberOfRowsInTableView(BQResourceTableView&) {
    return numberOfRows(*outlets_.resourceArrayController);
}

QVariant MainController::tableViewObjectValue(BQResourceTableView&, const BQTableColumn& column, int row) {
    // The image cache is made on the first cell request and kept for later ones.
    if (!tableImages_) tableImages_ = std::make_shared<TableImageCache>();
    return toVariant(tableObjectValue(*outlets_.resourceArrayController, column.identifier, row), *tableImages_);
}

bool MainController::tableViewIsValidForResourceColumn(BQResourceTableView&, int resourceColumn, int row) {
    return tableIsValidForResourceColumn(*outlets_.resourceArrayController, resourceColumn, row);
}

bool MainController::tableViewIsCloneForResourceColumn(BQResourceTableView&, int resourceColumn, int row) {
    return tableIsCloneForResourceColumn(*outlets_.resourceArrayController, resourceColumn, row);
}

void MainController::tableViewSelectionDidChange(BQResourceTableView&) {
    gw::editor::tableViewSelectionDidChange(editingContext());
}

void MainController::tableViewResourceSelectionDidChange(const platform::Notification&) {
    gw::editor::tableViewResourceSelectionDidChange(editingContext());
}

void MainController::tableViewDidClickTableColumn(BQResourceTableView& table, const BQTableColumn&) {
    // The clicked column is not read: the table's own sort descriptors, in order, are copied into
    // core descriptors and used to resort.
    std::vector<SortDescriptor> descriptors;
    for (const BQSortDescriptor& descriptor : table.sortDescriptors())
        descriptors.push_back(SortDescriptor{descriptor.key, descriptor.ascending, descriptor.comparator});
    resortResourceTable(editingContext(), std::move(descriptors));
}

QImage MainController::tableImage(const QImage& image) {
    // A null image, or one that tableImageNeedsCopy lets through, is returned unchanged; any other
    // image is redrawn as a kTableImageSide square.
    if (image.isNull() || !tableImageNeedsCopy(image.width(), image.height())) return image;
    return scaledImageFromImage(image, QSize(kTableImageSide, kTableImageSide));
}

// Draws the whole source stretched over a transparent canvas of the given size with smooth
// filtering. The aspect ratio is not kept: a 64x32 image drawn into 32x32 is halved in width only.
QImage MainController::scaledImageFromImage(const QImage& image, const QSize& size) {
    QImage scaled(size, QImage::Format_ARGB32_Premultiplied);
    scaled.fill(Qt::transparent);
    QPainter painter(&scaled);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), image, QRectF(image.rect()));
    return scaled;
}

}  // namespace gw::editor
