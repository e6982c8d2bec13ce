/*
 * Passes an open's requests to the main controller. A structure change to the resource content
 * runs a rearrange and a table reload between the array controller's contentWillChange and
 * contentDidChange, and the refresh after an open re-renders the resource views and repaints the
 * table; the table steps are skipped while it is null.
 */
#include "OpenWindowHooks.hpp"

#include "glyphwright/editor/window/MainController.hpp"

namespace gw::editor {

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
