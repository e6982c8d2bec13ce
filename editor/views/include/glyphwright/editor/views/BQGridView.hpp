#pragma once

#include <QRect>
#include <memory>
#include <vector>

#include "glyphwright/editor/views/BQScalingView.hpp"
#include "glyphwright/editor/views/TranslucentColor.hpp"

namespace gw::editor {

class GridLayer;

// Pixel grid over the preview image: a border, a centre cross and grid lines
// every gridSpacing image pixels. Line widths are in image pixels, so they
// grow with the zoom. Only the painted pixels are drawn, from an image of
// them kept until the zoom, the grid or the painted part changes.
class BQGridView : public BQScalingView {
    Q_OBJECT
    // Named as the settings bindings name them.
    Q_PROPERTY(QColor gridColor READ gridColor WRITE setGridColor)
    Q_PROPERTY(float gridOpacity READ gridOpacity WRITE setGridOpacity)
    Q_PROPERTY(float gridSpacing READ gridSpacing WRITE setGridSpacing)
public:
    explicit BQGridView(QWidget* parent = nullptr);
    ~BQGridView() override;

    // Keeps the current opacity.
    void setGridColor(const QColor& color);
    // The colour without its opacity; invalid when none is set.
    QColor gridColor() const { return gridColor_.opaqueColor(); }
    void setGridOpacity(float opacity);
    float gridOpacity() const { return gridColor_.opacity(); }
    void setGridSpacing(float spacing);
    float gridSpacing() const { return gridSpacing_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void drawRect(QPainter& painter) override;

private:
    // Strokes the grid as paths: for painters that are turned or slanted.
    void strokeGrid(QPainter& painter) const;

    TranslucentColor gridColor_;
    float gridSpacing_ = 0.0f;
    // The part of the widget being painted, in widget pixels; null outside a paint event.
    QRect paintedRect_;
    std::unique_ptr<GridLayer> layer_;
};

// Positions of the grid lines strictly between start and start + length,
// accumulated in float from start + spacing on. Empty when the spacing is not
// a positive number that advances the walk, or would give absurdly many lines.
std::vector<float> gridLinePositions(float start, float length, float spacing);

}  // namespace gw::editor
