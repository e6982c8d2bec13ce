#include "OpenWindowHooks.hpp"

#include "glyphwright/editor/window/MainController.hpp"

namespace gw::editor {

void OpenWindowHooks::resourceContentStructureChanged() {
    controller_.resourceArrayController->contentWillChange();
    controller_.resourceArrayController->rearrangeObjects();
    if (controller_.resourceTableView) controller_.resourceTableView->reloadData();
    controller_.resourceArrayController->contentDidChange();
}

// The readers store pixels: every valid slot is rendered again.
void OpenWindowHooks::setResourceContent(BQResourceContent& group) { controller_.setResourceContent(group); }

void OpenWindowHooks::refreshAfterOpen() {
    controller_.refreshResourceViews();
    if (controller_.resourceTableView) controller_.resourceTableView->viewport()->update();
}

}  // namespace gw::editor
