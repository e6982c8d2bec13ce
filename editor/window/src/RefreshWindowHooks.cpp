/*
 * Forwards the window-refresh requests to the main controller's outlets: the busy indicator, the
 * resource table's reload, repaint and row selection, the resource views, and the origin shared by
 * the capture area's two overlays. Every call that touches an outlet does nothing while that
 * outlet is null.
 */
#include "RefreshWindowHooks.hpp"

#include <QPointF>
#include <QProgressBar>

#include "glyphwright/editor/views/BQLayerResourceView.hpp"
#include "glyphwright/editor/views/BQMarqueeView.hpp"
#include "glyphwright/editor/views/BQResourceTableView.hpp"
#include "glyphwright/editor/window/MainController.hpp"

namespace gw::editor {

// The outlets and views are null until the window is loaded; what needs
// them does nothing before.

void RefreshWindowHooks::startProgress() {
    if (!controller_.outlets().progressIndicator) return;
    // A range of 0 to 0 makes the bar show an endless busy animation rather than a fraction.
    controller_.outlets().progressIndicator->setRange(0, 0);
    controller_.outlets().progressIndicator->show();
}

void RefreshWindowHooks::stopProgress() {
    if (controller_.outlets().progressIndicator) controller_.outlets().progressIndicator->hide();
}

void RefreshWindowHooks::reloadResourceTable() {
    if (controller_.outlets().resourceTableView) controller_.outlets().resourceTableView->reloadData();
}

void RefreshWindowHooks::redisplayResourceTable() {
    // Only repaints the visible rows; it does not ask the table for its rows again.
    if (controller_.outlets().resourceTableView) controller_.outlets().resourceTableView->viewport()->update();
}

void RefreshWindowHooks::selectResourceTableRow(std::int32_t row) {
    if (controller_.outlets().resourceTableView) controller_.outlets().resourceTableView->selectRow(row);
}

void RefreshWindowHooks::refreshResourceViews() { controller_.refreshResourceViews(); }

void RefreshWindowHooks::setViewOrigin(platform::Point origin) {
    // Both overlays take the same origin or neither does, so the marquee and the layer view never
    // stand at different points.
    if (!controller_.outlets().layerMarqueeView || !controller_.outlets().layerResourceView) return;
    const QPointF point(origin.x, origin.y);
    controller_.outlets().layerMarqueeView->setOrigin(point);
    controller_.outlets().layerResourceView->setOrigin(point);
}

}  // namespace gw::editor
