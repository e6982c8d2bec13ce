#pragma once

#include <QPointF>
#include <memory>

#include "glyphwright/documents/BQResourceContent.hpp"
#include "glyphwright/editor/views/BQScalingView.hpp"
#include "glyphwright/editor/views/TranslucentColor.hpp"

namespace gw::editor {

// Slot overlay of the capture area, in layer pixels (y down): dims the layer
// outside every placed slot and frames each slot with a band just outside it.
// It draws straight from the controller's document array, which it shares,
// so edits show at the next redraw. It never takes a press.
class BQLayerResourceView : public BQScalingView {
    Q_OBJECT
    // Named as the settings bindings name them.
    Q_PROPERTY(QColor overlayColor READ overlayColor WRITE setOverlayColor)
    Q_PROPERTY(float overlayOpacity READ overlayOpacity WRITE setOverlayOpacity)
public:
    explicit BQLayerResourceView(QWidget* parent = nullptr);

    // Where the preset's (0, 0) lies in the layer; no redisplay.
    void setOrigin(const QPointF& origin) { originPoint_ = origin; }
    QPointF origin() const { return originPoint_; }

    // Keeps the current opacity.
    void setOverlayColor(const QColor& color);
    // The colour with its opacity; invalid when none is set.
    QColor overlayColor() const { return overlayColor_.color(); }
    void setOverlayOpacity(float opacity);
    float overlayOpacity() const { return overlayColor_.opacity(); }

    // Holds the array itself (no copy); no redisplay.
    void setResourceContentArray(std::shared_ptr<BQResourceContentArray> array);
    const std::shared_ptr<BQResourceContentArray>& resourceContentArray() const { return resourceContentArray_; }

    BQScalingView* hitTest(const QPointF& pointInSuperview) override;

    // The placed slots in drawing order: every valid slot that is not a clone,
    // group by group, depths 0 to 3, moved by the origin.
    std::vector<QRectF> slotRects() const;

protected:
    void drawRect(QPainter& painter) override;

private:
    QPointF originPoint_;
    TranslucentColor overlayColor_;
    std::shared_ptr<BQResourceContentArray> resourceContentArray_;
};

}  // namespace gw::editor
