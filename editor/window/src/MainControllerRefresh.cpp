// Refreshing what shows the selected slot: the views (editing family) and the
// report (results family).
#include "glyphwright/editor/window/MainController.hpp"

namespace gw::editor {

void MainController::refreshResourceViews() {}

void MainController::refreshMarqueeView() {}

void MainController::refreshReport() {}

}  // namespace gw::editor
