#include "glyphwright/editor/views/ScaledImageView.hpp"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace gw::editor {

namespace {

// The largest n with 2^n at or below the reduction 1 / scale on both axes, so
// that what is left to the painter is a reduction by less than 2. No level
// goes past the one where the image is a single pixel.
int reductionLevel(const QSizeF& scale, const QSize& image) {
    const double reduction = 1.0 / std::max(scale.width(), scale.height());
    const int largestSide = std::max(image.width(), image.height());
    int level = 0;
    while (std::ldexp(1.0, level + 1) <= reduction && (1 << level) < largestSide) ++level;
    return level;
}

}  // namespace

ScaledImageView::ScaledImageView(QWidget* parent) : BQScalingView(parent) {}

void ScaledImageView::setImage(const QImage& image) {
    image_ = image;
    update();
}

void ScaledImageView::drawRect(QPainter& painter) {
    if (image_.isNull()) return;
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QSizeF zoom = scale();
    if (drawsWithoutSmoothing(zoom)) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        const QRectF area = bounds();
        painter.drawImage(area, image_, area);
    } else {
        drawReduced(painter, zoom);
    }
    painter.restore();
}

void ScaledImageView::drawReduced(QPainter& painter, const QSizeF& zoom) {
    // Each paint draws only what is visible; the averaging is done once per
    // image and power of two, not at every zoom change.
    const int level = reductionLevel(zoom, image_.size());
    const QImage& reduced = reductions_.level(image_, level);
    if (reduced.isNull()) return;
    const double factor = std::ldexp(1.0, level);
    painter.scale(factor, factor);
    // At a power-of-two zoom the reduced image lies pixel on pixel: a copy.
    const bool exact = zoom.width() * factor == 1.0 && zoom.height() * factor == 1.0;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !exact);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawImage(QPointF(0.0, 0.0), reduced);
}

}  // namespace gw::editor
