/*
 * Shows a marquee rectangle over a dimmed overlay and lets a left-button drag move either the
 * marquee or the origin point, depending on showMarquee_ at each drag step. A press records
 * lastMousePoint_ and posts whether it landed inside the drawn marquee; each drag step moves by
 * the change since the previous step and posts which of the two moved; release ends the drag.
 * drawRect dims everything outside the marquee and frames it in marquee mode, and draws only the
 * frame otherwise.
 */
#include "glyphwright/editor/views/BQMarqueeView.hpp"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "ViewPainting.hpp"
#include "glyphwright/platform/notification_center.hpp"

namespace gw::editor {

namespace {

// Width of the selection frame, drawn just outside the marquee.
constexpr double kFrameWidth = 2.0;

// Posts a bare notification by name to the default center.
void post(std::string_view name) { platform::NotificationCenter::defaultCenter().post(name); }

}  // namespace

BQMarqueeView::BQMarqueeView(QWidget* parent) : BQScalingView(parent) {
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

void BQMarqueeView::setShowMarquee(bool show) {
    showMarquee_ = show;
    update();
}

void BQMarqueeView::setOverlayColor(const QColor& color) {
    overlayColor_.setColorKeepingOpacity(color);
    update();
}

void BQMarqueeView::setOverlayOpacity(float opacity) {
    overlayColor_.setOpacity(opacity);
    update();
}

void BQMarqueeView::setSelectionColor(const QColor& color) {
    selectionColor_ = color;
    update();
}

void BQMarqueeView::mouseDown(const QPointF& pixel) {
    // The press point seeds lastMousePoint_ so the first drag step measures from here.
    lastMousePoint_ = pixel;
    isDragging_ = true;
    const QRectF drawn = drawnMarquee();
    // Half-open test: the right and bottom edges lie outside, so for left 10 and width 5 pixels 10
    // to 14 are inside and 15 is not.
    const bool inside = drawn.left() <= pixel.x() && pixel.x() < drawn.left() + drawn.width() &&
                        drawn.top() <= pixel.y() && pixel.y() < drawn.top() + drawn.height();
    post(inside ? BQMarqueeView_MarqueeClickedInside : BQMarqueeView_MarqueeClickedOutside);
}

void BQMarqueeView::mouseDragged(const QPointF& pixel) {
    if (!isDragging_) return;
    // The delta is taken from the previous event, not from the press, so each step adds only its
    // own movement.
    const QPointF delta = pixel - lastMousePoint_;
    // The mode is read at every step: a change during a press applies from here.
    const bool marqueeMode = showMarquee_;
    if (marqueeMode) marqueeRect_.translate(delta);
    else originPoint_ += delta;
    lastMousePoint_ = pixel;
    update();
    post(marqueeMode ? BQMarqueeView_MarqueeMoved : BQMarqueeView_OriginMoved);
}

void BQMarqueeView::mouseUp() {
    // Clearing the flag makes later drag events without a new left press do nothing.
    isDragging_ = false;
    setCursor(Qt::PointingHandCursor);
}

void BQMarqueeView::mousePressEvent(QMouseEvent* event) {
    // Right-button presses are swallowed; other buttons go to the superview.
    if (event->button() == Qt::LeftButton) mouseDown(pixelFromWidget(event->position()));
    else if (event->button() != Qt::RightButton) event->ignore();
}

void BQMarqueeView::mouseMoveEvent(QMouseEvent* event) {
    // Despite mouse tracking, moves without the left button held do nothing here.
    if (event->buttons() & Qt::LeftButton) mouseDragged(pixelFromWidget(event->position()));
}

void BQMarqueeView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) mouseUp();
}

void BQMarqueeView::focusInEvent(QFocusEvent* event) {
    update();
    BQScalingView::focusInEvent(event);
}

void BQMarqueeView::drawRect(QPainter& painter) {
    const QRectF r = drawnMarquee();
    // A marquee with zero width or height is neither cut out of the overlay nor framed.
    const bool emptyMarquee = r.width() == 0.0 || r.height() == 0.0;
    // Grown by the frame width on every side, so a frame drawn inside this rectangle lies just
    // outside the marquee.
    const QRectF frameRect = r.adjusted(-kFrameWidth, -kFrameWidth, kFrameWidth, kFrameWidth);
    painter.setRenderHint(QPainter::Antialiasing, true);

    // Outside marquee mode there is no overlay and showFrame_ is not consulted; only a valid
    // selection colour is needed.
    if (!showMarquee_) {
        if (!emptyMarquee && selectionColor_.isValid())
            copyFrameInside(painter, frameRect, selectionColor_, kFrameWidth);
        return;
    }

    if (overlayColor_.hasColor()) {
        QPainterPath dimmed;
        dimmed.addRect(bounds());
        if (!emptyMarquee) {
            // With odd-even filling the marquee becomes a hole, so only the area outside it is
            // dimmed.
            dimmed.setFillRule(Qt::OddEvenFill);
            dimmed.addRect(r);
        }
        painter.fillPath(dimmed, overlayColor_.color());
    }
    // In marquee mode the frame also needs showFrame_.
    if (!emptyMarquee && showFrame_ && selectionColor_.isValid())
        copyFrameInside(painter, frameRect, selectionColor_, kFrameWidth);
}

}  // namespace gw::editor
