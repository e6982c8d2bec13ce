// The preset menu and the preset commands.
#include "glyphwright/editor/window/MainController.hpp"

namespace gw::editor {

void MainController::changePreset() {}

void MainController::refreshPresetMenu() {}

void MainController::setPresetMenuSelectionDefault() { _presetIndex = 0; }

void MainController::setPresetMenuSelectionWithPath(const std::string&) { _presetIndex = 0; }

void MainController::refreshPresetMenuSelection() {}

bool MainController::checkDiscardPreset() { return true; }

void MainController::setIsModifiedPreset(bool modified) { _resourceContentIsModified = modified; }

std::string MainController::presetPath() const { return {}; }

}  // namespace gw::editor
