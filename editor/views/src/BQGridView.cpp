#include "glyphwright/editor/views/BQGridView.hpp"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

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

BQGridView::BQGridView(QWidget* parent) : BQScalingView(parent) {}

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

void BQGridView::drawRect(QPainter& painter) {
    if (!gridColor_.hasColor()) return;
    const QColor color = gridColor_.color();
    const QRectF b = bounds();
    const float x = float(b.x()), y = float(b.y()), w = float(b.width()), h = float(b.height());
    painter.setRenderHint(QPainter::Antialiasing, true);

    QPainterPath border;
    border.addRect(b);
    strokePath(painter, border, color, 0.5);

    QPainterPath cross;
    cross.moveTo(x, y + h / 2.0f);
    cross.lineTo(x + w, y + h / 2.0f);
    cross.moveTo(x + w / 2.0f, y);
    cross.lineTo(x + w / 2.0f, y + h);
    strokePath(painter, cross, color, 0.25);

    QPainterPath grid;
    for (float row : gridLinePositions(y, h, gridSpacing_)) {
        grid.moveTo(x, row);
        grid.lineTo(x + w, row);
    }
    for (float column : gridLinePositions(x, w, gridSpacing_)) {
        grid.moveTo(column, y);
        grid.lineTo(column, y + h);
    }
    if (!grid.isEmpty()) strokePath(painter, grid, color, 0.125);
}

}  // namespace gw::editor
