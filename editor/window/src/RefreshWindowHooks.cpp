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
    if (!controller_.progressIndicator) return;
    controller_.progressIndicator->setRange(0, 0);
    controller_.progressIndicator->show();
}

void RefreshWindowHooks::stopProgress() {
    if (controller_.progressIndicator) controller_.progressIndicator->hide();
}

void RefreshWindowHooks::reloadResourceTable() {
    if (controller_.resourceTableView) controller_.resourceTableView->reloadData();
}

void RefreshWindowHooks::refreshResourceViews() { controller_.refreshResourceViews(); }

void RefreshWindowHooks::setViewOrigin(platform::Point origin) {
    if (!controller_.layerMarqueeView || !controller_.layerResourceView) return;
    const QPointF point(origin.x, origin.y);
    controller_.layerMarqueeView->setOrigin(point);
    controller_.layerResourceView->setOrigin(point);
}

}  // namespace gw::editor
