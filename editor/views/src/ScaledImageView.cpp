#include "glyphwright/editor/views/ScaledImageView.hpp"

#include <QPainter>
#include <cmath>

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
    if (sharp) {
        painter.drawImage(area, image_, area);
    } else {
        // Reduced: average whole areas once per zoom instead of letting the
        // painter sample a few source pixels per screen pixel.
        const QRectF shown = area.intersected(QRectF(image_.rect()));
        const QImage& reduced = reducedImage(shown.toAlignedRect(), scale());
        if (!reduced.isNull())
            painter.drawImage(QRectF(shown.toAlignedRect()), reduced);
    }
    painter.restore();
}

const QImage& ScaledImageView::reducedImage(const QRect& source, const QSizeF& scale)
{
    const QSize target(int(std::lround(source.width() * scale.width())),
                       int(std::lround(source.height() * scale.height())));
    if (target.isEmpty()) {
        reduced_ = QImage();
        return reduced_;
    }
    if (reducedKey_ != image_.cacheKey() || reducedSource_ != source || reduced_.size() != target) {
        reduced_ = image_.copy(source).scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        reducedKey_ = image_.cacheKey();
        reducedSource_ = source;
    }
    return reduced_;
}

}  // namespace gw::editor
