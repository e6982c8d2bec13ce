#pragma once

#include <QImage>
#include <QString>

#include "glyphwright/viewer/bitmap_rep.hpp"

namespace gw::viewer {

// The application's named images: "Background" (the window's pattern) and
// "Glyphscope" (shown before a file is opened). Null for other names.
QImage namedImage(const QString& name);

// A bitmap as a premultiplied image for drawing.
QImage imageFromBitmap(const BitmapRep& bitmap);
BitmapRep bitmapFromImage(const QImage& image);

}  // namespace gw::viewer
