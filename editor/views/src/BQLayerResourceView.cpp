#include "glyphwright/editor/views/BQLayerResourceView.hpp"

#include <QPainter>
#include <QPainterPath>

#include "ViewPainting.hpp"
#include "glyphwright/engine/IMResourceGroup.h"

namespace gw::editor {

namespace {

// The slot frame: a band 2 units wide just outside the slot, drawn as a
// 2-unit stroke centred on the slot grown by 1.
constexpr double kFrameGrowth = 1.0;
constexpr double kFrameLineWidth = 2.0;

}  // namespace

BQLayerResourceView::BQLayerResourceView(QWidget* parent) : BQScalingView(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BQLayerResourceView::setOverlayColor(const QColor& color) {
    overlayColor_.setColorKeepingOpacity(color);
    update();
}

void BQLayerResourceView::setOverlayOpacity(float opacity) {
    overlayColor_.setOpacity(opacity);
    update();
}

void BQLayerResourceView::setResourceContentArray(std::shared_ptr<BQResourceContentArray> array) {
    if (array != resourceContentArray_) resourceContentArray_ = std::move(array);
}

BQScalingView* BQLayerResourceView::hitTest(const QPointF& pointInSuperview) {
    BQScalingView* hit = BQScalingView::hitTest(pointInSuperview);
    return hit == this ? nullptr : hit;
}

std::vector<QRectF> BQLayerResourceView::slotRects() const {
    std::vector<QRectF> rects;
    if (!resourceContentArray_) return rects;
    for (const std::shared_ptr<BQResourceContent>& content : *resourceContentArray_) {
        const IMResourceGroup* group = content ? content->groupId() : nullptr;
        if (group == nullptr) continue;
        for (int32_t depth = 0; depth < kIMNumDepths; ++depth) {
            // A clone shares the window of a deeper slot.
            if (!IMResourceIsValid(group, depth) || IMResourceIsClone(group, depth)) continue;
            rects.emplace_back(float(IMResourceOffsetX(group, depth)) + originPoint_.x(),
                               float(IMResourceOffsetY(group, depth)) + originPoint_.y(),
                               float(IMResourceGroupWidth(group)), float(IMResourceGroupHeight(group)));
        }
    }
    return rects;
}

void BQLayerResourceView::drawRect(QPainter& painter) {
    if (!overlayColor_.hasColor()) return;
    const QColor color = overlayColor_.color();
    const std::vector<QRectF> placed = slotRects();
    painter.setRenderHint(QPainter::Antialiasing, true);

    auto strokeFrame = [&](const QRectF& slot) {
        QPainterPath frame;
        frame.addRect(slot.adjusted(-kFrameGrowth, -kFrameGrowth, kFrameGrowth, kFrameGrowth));
        strokePath(painter, frame, color, kFrameLineWidth);
    };

    // Even-odd: a point is dimmed when it lies in an even number of placed,
    // so overlapping placed are dimmed where they overlap.
    QPainterPath dimmed;
    dimmed.setFillRule(Qt::OddEvenFill);
    dimmed.addRect(bounds());
    for (const QRectF& slot : placed) {
        dimmed.addRect(slot);
        strokeFrame(slot);
    }
    painter.fillPath(dimmed, color);
    for (const QRectF& slot : placed) strokeFrame(slot);
}

}  // namespace gw::editor
