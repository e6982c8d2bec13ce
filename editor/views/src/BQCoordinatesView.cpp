/*
 * Tracks the pointer over a scaled view in whole-pixel units and draws either a crosshair at the
 * pointer or a rectangle the user drags out, posting notifications as both change. Qt mouse events
 * are turned into pixels and routed to mouseDown, mouseDragged, mouseUp and mouseMoved, which
 * share coordinatesPoint_, coordinatesRect_ and the isTracking_, isMoving_ and movePoint_ drag
 * state. A press on the rectangle moves it; a press elsewhere starts a new one whose size may go
 * negative while dragging and is made positive only on release. drawRect reads the same state to
 * stroke the crosshair, a line or a frame.
 */
#include "glyphwright/editor/views/BQCoordinatesView.hpp"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "ViewPainting.hpp"
#include "glyphwright/platform/notification_center.hpp"

namespace gw::editor {

namespace {

void post(std::string_view name) { platform::NotificationCenter::defaultCenter().post(name); }

// Both sides must be zero: a rectangle with only one zero side is a line and still counts as
// having a size.
bool hasNoSize(const QRectF& rect) { return rect.width() == 0.0 && rect.height() == 0.0; }

}  // namespace

BQCoordinatesView::BQCoordinatesView(QWidget* parent) : BQScalingView(parent) {
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
}

void BQCoordinatesView::setCoordinatesColor(const QColor& color) {
    coordinatesColor_.setColorKeepingOpacity(color);
    update();
}

void BQCoordinatesView::setCoordinatesOpacity(float opacity) {
    coordinatesColor_.setOpacity(opacity);
    update();
}

void BQCoordinatesView::mouseMoved(const QPointF& pixel) {
    coordinatesPoint_ = pixel;
    update();
    // The point is posted only while there is no rectangle; once one exists, plain pointer moves
    // repaint without posting.
    if (hasNoSize(coordinatesRect_)) post(BQCoordinatesView_PointMoved);
}

void BQCoordinatesView::mouseDown(const QPointF& pixel) {
    coordinatesPoint_ = pixel;
    update();
    post(BQCoordinatesView_PointMoved);
    // Drags and the release are ignored unless a left press in this view set this flag.
    isTracking_ = true;
    // The rectangle with its last row and column.
    const QRectF& r = coordinatesRect_;
    // The +1 makes the last row and column hit: for x 10 and width 5, pixel 15 is inside because
    // 15 < 16.
    const bool onRect = r.x() <= pixel.x() && pixel.x() < r.x() + r.width() + 1 && r.y() <= pixel.y() &&
                        pixel.y() < r.y() + r.height() + 1;
    isMoving_ = onRect;
    // The press offset inside the rectangle is kept so a move follows the pointer without jumping;
    // off the rectangle, a new zero-size rectangle starts at the pixel.
    if (onRect) movePoint_ = pixel - r.topLeft();
    else coordinatesRect_ = QRectF(pixel, QSizeF(0, 0));
}

void BQCoordinatesView::mouseDragged(const QPointF& pixel) {
    if (!isTracking_) return;
    if (isMoving_) {
        coordinatesRect_.moveTopLeft(pixel - movePoint_);
    } else {
        coordinatesPoint_ = pixel;
        // The size is measured from the fixed top-left, so dragging left or up makes it negative:
        // top-left (10, 10) and pointer (4, 12) give width -6, height 2.
        const QPointF size = pixel - coordinatesRect_.topLeft();
        coordinatesRect_.setSize(QSizeF(size.x(), size.y()));
    }
    update();
    post(BQCoordinatesView_RectMoved);
}

void BQCoordinatesView::mouseUp() {
    if (!isTracking_) return;
    isTracking_ = false;
    isMoving_ = false;
    // Release turns a negative size into a positive one by moving the origin: x 10 with width -6
    // becomes x 4 with width 6.
    double x = coordinatesRect_.x(), y = coordinatesRect_.y();
    double w = coordinatesRect_.width(), h = coordinatesRect_.height();
    if (w < 0.0) {
        x += w;
        w = -w;
    }
    if (h < 0.0) {
        y += h;
        h = -h;
    }
    coordinatesRect_ = QRectF(x, y, w, h);
}

void BQCoordinatesView::mousePressEvent(QMouseEvent* event) {
    // Positions are floored to whole pixels in the view's own units before any handler sees them.
    if (event->button() == Qt::LeftButton) mouseDown(pixelFromWidget(event->position()));
    else event->ignore();
}

void BQCoordinatesView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF pixel = pixelFromWidget(event->position());
    // A move with only another button held is that button's drag, not a
    // pointer move: it neither follows the pointer nor posts.
    if (event->buttons() & Qt::LeftButton) mouseDragged(pixel);
    else if (event->buttons() == Qt::NoButton) mouseMoved(pixel);
}

void BQCoordinatesView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) mouseUp();
}

void BQCoordinatesView::drawRect(QPainter& painter) {
    if (!coordinatesColor_.hasColor()) return;
    const QRectF& r = coordinatesRect_;
    const QRectF b = bounds();
    QPainterPath path;
    if (hasNoSize(r)) {
        // The 0.5 puts the 1-unit stroke on the centre of the pixel row and column, so it covers
        // exactly those pixels.
        const double across = coordinatesPoint_.y() + 0.5;
        const double down = coordinatesPoint_.x() + 0.5;
        path.moveTo(b.left(), across);
        path.lineTo(b.right(), across);
        path.moveTo(down, b.top());
        path.lineTo(down, b.bottom());
    } else if (r.height() == 0.0) {
        // From the first to past the last pixel, also while dragging left.
        const double left = std::min(r.x(), r.x() + r.width());
        path.moveTo(left, r.y() + 0.5);
        // The +1 reaches past the last pixel: x 10 with width -3 runs from 7 to 11.
        path.lineTo(left + std::fabs(r.width()) + 1.0, r.y() + 0.5);
    } else if (r.width() == 0.0) {
        const double top = std::min(r.y(), r.y() + r.height());
        path.moveTo(r.x() + 0.5, top);
        path.lineTo(r.x() + 0.5, top + std::fabs(r.height()) + 1.0);
    } else {
        // Shifting by half a unit lays the 1-unit stroke along pixel centres.
        path.addRect(r.translated(0.5, 0.5));
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    strokePath(painter, path, coordinatesColor_.color(), 1.0);
}

}  // namespace gw::editor
