#pragma once

#include <QPointF>
#include <QRectF>
#include <string_view>

#include "glyphwright/editor/views/BQScalingView.hpp"
#include "glyphwright/editor/views/TranslucentColor.hpp"

namespace gw::editor {

// Posted through the default notification centre with no object, synchronously;
// observers read coordinatesPoint() and coordinatesRect() from the view.
inline constexpr std::string_view BQCoordinatesView_PointMoved = "BQCoordinatesView_PointMoved";
inline constexpr std::string_view BQCoordinatesView_RectMoved = "BQCoordinatesView_RectMoved";

// Front view of the preview, in image pixels (y down): a crosshair at the
// pixel under the pointer, or a measuring rectangle the user drags out and
// moves. The rectangle's size runs from its first to its last pixel, so it
// covers width + 1 by height + 1 pixels; it is negative while dragging up or
// left and normalised on release.
class BQCoordinatesView : public BQScalingView {
    Q_OBJECT
    // Named as the settings bindings name them.
    Q_PROPERTY(QColor coordinatesColor READ coordinatesColor WRITE setCoordinatesColor)
    Q_PROPERTY(float coordinatesOpacity READ coordinatesOpacity WRITE setCoordinatesOpacity)
public:
    explicit BQCoordinatesView(QWidget* parent = nullptr);

    void setCoordinatesRect(const QRectF& rect) { coordinatesRect_ = rect; }
    QRectF coordinatesRect() const { return coordinatesRect_; }
    QPointF coordinatesPoint() const { return coordinatesPoint_; }
    bool isTracking() const { return isTracking_; }
    bool isMoving() const { return isMoving_; }

    // Keeps the current opacity.
    void setCoordinatesColor(const QColor& color);
    // The colour without its opacity; invalid when none is set.
    QColor coordinatesColor() const { return coordinatesColor_.opaqueColor(); }
    void setCoordinatesOpacity(float opacity);
    float coordinatesOpacity() const { return coordinatesColor_.opacity(); }

protected:
    void drawRect(QPainter& painter) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void mouseMoved(const QPointF& pixel);
    void mouseDown(const QPointF& pixel);
    void mouseDragged(const QPointF& pixel);
    void mouseUp();

    QRectF coordinatesRect_;
    QPointF coordinatesPoint_;
    QPointF movePoint_;
    bool isTracking_ = false;
    bool isMoving_ = false;
    TranslucentColor coordinatesColor_;
};

}  // namespace gw::editor
