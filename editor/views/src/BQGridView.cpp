#include "glyphwright/editor/views/BQGridView.hpp"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "GridLayer.hpp"
#include "ViewPainting.hpp"

namespace gw::editor {

namespace {

// More lines than this per axis cannot be told apart on any screen; refusing
// them keeps a mistyped spacing from stalling every redraw.
constexpr double kMaxGridLines = 65536.0;

}  // namespace

std::vector<float> gridLinePositions(float start, float length, float spacing) {
    std::vector<float> positions;
    const float end = start + length;
    if (!(spacing > 0.0f) || !std::isfinite(spacing) || !std::isfinite(start) || !std::isfinite(end)) return positions;
    // The float step shrinks relative to the position as it grows; if it no
    // longer advances at the far edge the walk could stall before reaching it.
    const float far = std::max(std::fabs(start), std::fabs(end));
    if (!(far + spacing > far) || double(length) / double(spacing) > kMaxGridLines) return positions;
    for (float position = start + spacing; position < end; position += spacing) positions.push_back(position);
    return positions;
}

BQGridView::BQGridView(QWidget* parent) : BQScalingView(parent), layer_(std::make_unique<GridLayer>()) {}

BQGridView::~BQGridView() = default;

void BQGridView::setGridColor(const QColor& color) {
    gridColor_.setColorKeepingOpacity(color);
    update();
}

void BQGridView::setGridOpacity(float opacity) {
    gridColor_.setOpacity(opacity);
    update();
}

void BQGridView::setGridSpacing(float spacing) {
    gridSpacing_ = spacing;
    update();
}

void BQGridView::paintEvent(QPaintEvent* event) {
    paintedRect_ = event->rect();
    BQScalingView::paintEvent(event);
    paintedRect_ = QRect();
}

void BQGridView::drawRect(QPainter& painter) {
    if (!gridColor_.hasColor()) return;
    const QTransform device = painter.deviceTransform();
    if (device.type() > QTransform::TxScale) {
        strokeGrid(painter);
        return;
    }
    // The painted pixels of the device, from the widget pixels being painted.
    const QTransform widgetToDevice = painter.worldTransform().inverted() * device;
    const QRect area = widgetToDevice.mapRect(QRectF(paintedRect_.isNull() ? rect() : paintedRect_)).toAlignedRect();
    const QImage& layer = layer_->render({bounds(), gridSpacing_, gridColor_.color()}, {device.m11(), device.dx()},
                                         {device.m22(), device.dy()}, area);
    if (layer.isNull()) {
        // No image for it (far too many pixels, or a mapping without size): stroked as paths.
        strokeGrid(painter);
        return;
    }
    painter.save();
    // One layer pixel on one device pixel.
    painter.setWorldTransform(QTransform::fromTranslate(area.x(), area.y()) * device.inverted() *
                              painter.worldTransform());
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QPointF(0.0, 0.0), layer);
    painter.restore();
}

void BQGridView::strokeGrid(QPainter& painter) const {
    const QColor color = gridColor_.color();
    const QRectF b = bounds();
    const float x = float(b.x()), y = float(b.y()), w = float(b.width()), h = float(b.height());
    painter.setRenderHint(QPainter::Antialiasing, true);

    QPainterPath border;
    border.addRect(b);
    strokePath(painter, border, color, kGridBorderWidth);

    QPainterPath cross;
    cross.moveTo(x, y + h / 2.0f);
    cross.lineTo(x + w, y + h / 2.0f);
    cross.moveTo(x + w / 2.0f, y);
    cross.lineTo(x + w / 2.0f, y + h);
    strokePath(painter, cross, color, kGridCrossWidth);

    QPainterPath grid;
    for (float row : gridLinePositions(y, h, gridSpacing_)) {
        grid.moveTo(x, row);
        grid.lineTo(x + w, row);
    }
    for (float column : gridLinePositions(x, w, gridSpacing_)) {
        grid.moveTo(column, y);
        grid.lineTo(column, y + h);
    }
    if (!grid.isEmpty()) strokePath(painter, grid, color, kGridLineWidth);
}

}  // namespace gw::editor
