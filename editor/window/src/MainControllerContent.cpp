// Resource content commands.
#include "glyphwright/editor/window/MainController.hpp"

namespace gw::editor {

void MainController::updateResourceAll() {}

void MainController::observeValueForKeyPath(const std::string&) {}

}  // namespace gw::editor
