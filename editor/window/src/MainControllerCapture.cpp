// Marquee capture and stepping.
#include "glyphwright/editor/window/MainController.hpp"

namespace gw::editor {

void MainController::changeCaptureMode() {}

void MainController::marqueeMoved() {}

void MainController::marqueeClicked() {}

void MainController::originMoved() {}

void MainController::coordinatesPointMoved() {}

void MainController::coordinatesRectMoved() {}

}  // namespace gw::editor
