#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

class QPainter;

namespace gw::editor {

// Base of every editor view: a widget whose bounds are in its own units (for
// the capture area one unit per layer pixel, y down) and which can be zoomed
// uniformly. The frame is kept in the superview's units; the Qt geometry
// follows from it and the superview's scale. A view's scale includes the
// scaling of enclosing BQScalingViews, so overlays placed in a zoomed view
// line up with it at every scale.
class BQScalingView : public QWidget {
    Q_OBJECT
    // The hidden flag the settings bind (QWidget declares no such property).
    Q_PROPERTY(bool hidden READ isHidden WRITE setHidden)
public:
    explicit BQScalingView(QWidget* parent = nullptr);

    QRectF frame() const { return frame_; }
    void setFrame(const QRectF& frame);
    void setFrameOrigin(const QPointF& origin);
    void setFrameSize(const QSizeF& size);

    // (0, 0, frame size divided by the view's own zoom).
    QRectF bounds() const;

    // Back to scale 1 relative to the superview.
    void resetScaling();
    // Starts from scale 1 and zooms by the given size; (2, 2) makes one unit two
    // superview units. The frame does not change, and there is no redisplay.
    void setScale(const QSizeF& scale);
    // Size of one unit in window pixels, enclosing views' zoom included.
    QSizeF scale() const;
    void setScalePercent(float percent);
    float scalePercent() const;

    // The view's own zoom, without enclosing views.
    QSizeF ownScale() const { return ownScale_; }

    // Converts a position in widget pixels into the view's units.
    QPointF pointFromWidget(const QPointF& widgetPosition) const;
    // The whole unit under a widget position: each coordinate rounded down.
    QPointF pixelFromWidget(const QPointF& widgetPosition) const;

    // Scrolls the enclosing scroll area, as little as needed, so that the
    // rectangle (in this view's units) is visible. False when nothing scrolls it.
    bool scrollRectToVisible(const QRectF& rect);

    // The frontmost view under a point given in the superview's units; nullptr
    // when the point lies outside the frame.
    virtual BQScalingView* hitTest(const QPointF& pointInSuperview);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    // Draws the whole bounds in view units; the painter is already scaled.
    virtual void drawRect(QPainter& painter);

    // Scale of the enclosing BQScalingView (1 when there is none).
    QSizeF superviewScale() const;

private:
    void applyGeometry();
    void applyGeometryToSubviews();
    void adoptGeometry();

    QRectF frame_;
    QSizeF ownScale_{1.0, 1.0};
    bool applyingGeometry_ = false;
};

// True when the view draws magnified or at 1: no smoothing is used unless the
// view is reduced on both axes.
bool drawsWithoutSmoothing(const QSizeF& scale);

}  // namespace gw::editor
