#pragma once
// The editor's RGBA images on screen.

#include <QImage>

#include "glyphwright/documents/RGBAImage.hpp"

namespace gw::editor {

// A premultiplied copy for drawing; a null QImage for a null image.
QImage toQImage(const documents::RGBAImageRef& image);

}  // namespace gw::editor
