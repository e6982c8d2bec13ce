#pragma once

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

namespace gw::editor {

// Strokes with butt caps and mitred joins, blended over what lies below.
void strokePath(QPainter& painter, const QPainterPath& path, const QColor& color, double lineWidth);

// A band `width` wide along the inside of `rect`, written with the colour
// replacing what lies below (a copy, not a blend).
void copyFrameInside(QPainter& painter, const QRectF& rect, const QColor& color, double width);

// Fills `rect` with the colour replacing what lies below.
void copyFill(QPainter& painter, const QRectF& rect, const QColor& color);

}  // namespace gw::editor
