/*
 * A ScaledImageView that is never its own hit: a point over it yields a hit subview or nullptr.
 */
#include "glyphwright/editor/views/BQLayerImageView.hpp"

namespace gw::editor {

BQLayerImageView::BQLayerImageView(QWidget* parent) : ScaledImageView(parent) {}

BQScalingView* BQLayerImageView::hitTest(const QPointF& pointInSuperview) {
    BQScalingView* hit = ScaledImageView::hitTest(pointInSuperview);
    return hit == this ? nullptr : hit;
}

}  // namespace gw::editor
