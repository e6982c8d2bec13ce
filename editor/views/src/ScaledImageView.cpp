#include "glyphwright/editor/views/ScaledImageView.hpp"

#include <QPainter>

namespace gw::editor {

ScaledImageView::ScaledImageView(QWidget* parent) : BQScalingView(parent) {}

void ScaledImageView::setImage(const QImage& image)
{
    image_ = image;
    update();
}

void ScaledImageView::drawRect(QPainter& painter)
{
    if (image_.isNull())
        return;
    painter.save();
    const bool sharp = drawsWithoutSmoothing(scale());
    painter.setRenderHint(QPainter::Antialiasing, !sharp);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !sharp);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QRectF area = bounds();
    painter.drawImage(area, image_, area);
    painter.restore();
}

}  // namespace gw::editor
