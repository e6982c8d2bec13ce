// The resource table's data source and delegate.
#include "glyphwright/editor/window/MainController.hpp"

namespace gw::editor {

int MainController::numberOfRowsInTableView(BQResourceTableView&) {
    return static_cast<int>(resourceContentArray.size());
}

QVariant MainController::tableViewObjectValue(BQResourceTableView&, const BQTableColumn&, int) { return {}; }

bool MainController::tableViewIsValidForResourceColumn(BQResourceTableView&, int, int) { return false; }

bool MainController::tableViewIsCloneForResourceColumn(BQResourceTableView&, int, int) { return false; }

}  // namespace gw::editor
