// The apply commands and the composed output image.
#include "glyphwright/editor/window/MainController.hpp"

namespace gw::editor {

documents::RGBAImageRef MainController::image() { return nullptr; }

}  // namespace gw::editor
