#include "OpenWindowHooks.hpp"

#include <QProgressBar>

#include "glyphwright/editor/window/MainController.hpp"

namespace gw::editor {

void OpenWindowHooks::startProgress() {
    if (!controller_.outlets().progressIndicator) return;
    controller_.outlets().progressIndicator->setRange(0, 0);
    controller_.outlets().progressIndicator->show();
}

void OpenWindowHooks::stopProgress() {
    if (controller_.outlets().progressIndicator) controller_.outlets().progressIndicator->hide();
}

void OpenWindowHooks::resourceContentStructureChanged() {
    controller_.outlets().resourceArrayController->contentWillChange();
    controller_.outlets().resourceArrayController->rearrangeObjects();
    if (controller_.outlets().resourceTableView) controller_.outlets().resourceTableView->reloadData();
    controller_.outlets().resourceArrayController->contentDidChange();
}

// The readers store pixels: every valid slot is rendered again.
void OpenWindowHooks::setResourceContent(BQResourceContent& group) { controller_.setResourceContent(group); }

void OpenWindowHooks::refreshAfterOpen() {
    controller_.refreshResourceViews();
    if (controller_.outlets().resourceTableView) controller_.outlets().resourceTableView->viewport()->update();
}

}  // namespace gw::editor
