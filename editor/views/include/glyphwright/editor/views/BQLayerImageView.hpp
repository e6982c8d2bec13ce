#pragma once

#include "glyphwright/editor/views/ScaledImageView.hpp"

namespace gw::editor {

// The host layer in the capture area, zoomed with setScale(). It carries the
// slot overlay and the marquee view as subviews and never takes a press
// itself: presses go to the marquee view above it.
class BQLayerImageView : public ScaledImageView {
    Q_OBJECT
public:
    explicit BQLayerImageView(QWidget* parent = nullptr);

    BQScalingView* hitTest(const QPointF& pointInSuperview) override;
};

}  // namespace gw::editor
