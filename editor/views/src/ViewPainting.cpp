#include "ViewPainting.hpp"

#include <QPainterPathStroker>
#include <algorithm>

namespace gw::editor {

void strokePath(QPainter& painter, const QPainterPath& path, const QColor& color, double lineWidth) {
    // Filling the outline rather than drawing with a pen: thin pens take a
    // raster shortcut that leaves the corners of a frame partly uncovered.
    QPainterPathStroker stroker;
    stroker.setWidth(lineWidth);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::MiterJoin);
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.fillPath(stroker.createStroke(path), color);
    painter.restore();
}

void copyFrameInside(QPainter& painter, const QRectF& rect, const QColor& color, double width) {
    if (!(rect.width() > 0.0 && rect.height() > 0.0)) return;
    const double w = std::min(width, rect.width() / 2.0);
    const double h = std::min(width, rect.height() / 2.0);
    // Four non-overlapping sides, so a translucent colour is written once.
    copyFill(painter, QRectF(rect.left(), rect.top(), rect.width(), h), color);
    copyFill(painter, QRectF(rect.left(), rect.bottom() - h, rect.width(), h), color);
    copyFill(painter, QRectF(rect.left(), rect.top() + h, w, rect.height() - 2 * h), color);
    copyFill(painter, QRectF(rect.right() - w, rect.top() + h, w, rect.height() - 2 * h), color);
}

void copyFill(QPainter& painter, const QRectF& rect, const QColor& color) {
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect, color);
    painter.restore();
}

}  // namespace gw::editor
