#pragma once

#include "glyphwright/editor/views/BQScalingView.hpp"
#include "glyphwright/editor/views/TranslucentColor.hpp"

#include <vector>

namespace gw::editor {

// Pixel grid over the preview image: a border, a centre cross and grid lines
// every gridSpacing image pixels. Line widths are in image pixels, so they
// grow with the zoom.
class BQGridView : public BQScalingView {
    Q_OBJECT
    // Named as the settings bindings name them.
    Q_PROPERTY(QColor gridColor READ gridColor WRITE setGridColor)
    Q_PROPERTY(float gridOpacity READ gridOpacity WRITE setGridOpacity)
    Q_PROPERTY(float gridSpacing READ gridSpacing WRITE setGridSpacing)
public:
    explicit BQGridView(QWidget* parent = nullptr);

    // Keeps the current opacity.
    void setGridColor(const QColor& color);
    // The colour without its opacity; invalid when none is set.
    QColor gridColor() const { return gridColor_.opaqueColor(); }
    void setGridOpacity(float opacity);
    float gridOpacity() const { return gridColor_.opacity(); }
    void setGridSpacing(float spacing);
    float gridSpacing() const { return gridSpacing_; }

protected:
    void drawRect(QPainter& painter) override;

private:
    TranslucentColor gridColor_;
    float gridSpacing_ = 0.0f;
};

// Positions of the grid lines strictly between start and start + length,
// accumulated in float from start + spacing on. Empty when the spacing is not
// a positive number that advances the walk, or would give absurdly many lines.
std::vector<float> gridLinePositions(float start, float length, float spacing);

}  // namespace gw::editor
