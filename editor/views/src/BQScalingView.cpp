/*
 * Sizes a widget by a frame in its superview's units and draws its content through drawRect in its
 * own units. The total scale multiplies every enclosing BQScalingView's scale with this view's
 * own; pixel geometry is the frame's rounded edges times the superview's scale, and each change of
 * frame or scale pushes new geometry down to every BQScalingView child. Geometry changes made by
 * Qt are written back into the frame, with applyingGeometry_ telling them apart from the view's
 * own. Hit testing walks the same unit coordinates front to back, and painting scales the painter
 * before calling drawRect.
 */
#include "glyphwright/editor/views/BQScalingView.hpp"

#include <QEvent>
#include <QPainter>
#include <QScrollArea>
#include <algorithm>
#include <cmath>

namespace gw::editor {

namespace {

// Widget coordinates stay within what Qt accepts for a geometry.
long toPixel(double value) {
    // Non-finite values become 0 and others are clamped to QWIDGETSIZE_MAX either way before
    // rounding.
    constexpr double kLimit = QWIDGETSIZE_MAX;
    if (!std::isfinite(value)) return 0;
    return std::lround(std::clamp(value, -kLimit, kLimit));
}

QRect pixelRectFromUnits(const QRectF& units, const QSizeF& scale) {
    // Round the edges rather than origin and size, so adjacent frames meet.
    const long left = toPixel(units.left() * scale.width());
    const long top = toPixel(units.top() * scale.height());
    const long right = toPixel(units.right() * scale.width());
    const long bottom = toPixel(units.bottom() * scale.height());
    // A frame with a negative size gets zero pixel width or height.
    return QRect(int(left), int(top), int(std::max(0L, right - left)), int(std::max(0L, bottom - top)));
}

bool isUsableScale(const QSizeF& scale) {
    return std::isfinite(scale.width()) && std::isfinite(scale.height()) && scale.width() > 0.0 && scale.height() > 0.0;
}

}  // namespace

// The pixel geometry is set at once from the initial frame.
BQScalingView::BQScalingView(QWidget* parent) : QWidget(parent) { applyGeometry(); }

void BQScalingView::setFrame(const QRectF& frame) {
    frame_ = frame;
    applyGeometry();
}

void BQScalingView::setFrameOrigin(const QPointF& origin) { setFrame(QRectF(origin, frame_.size())); }

void BQScalingView::setFrameSize(const QSizeF& size) { setFrame(QRectF(frame_.topLeft(), size)); }

QRectF BQScalingView::bounds() const {
    // Bounds are in this view's own units at origin zero: a frame 200 wide with own scale 2 gives
    // bounds 100 wide.
    return QRectF(0.0, 0.0, frame_.width() / ownScale_.width(), frame_.height() / ownScale_.height());
}

void BQScalingView::resetScaling() {
    ownScale_ = QSizeF(1.0, 1.0);
    applyGeometryToSubviews();
}

void BQScalingView::setScale(const QSizeF& scale) {
    // Resetting first means an unusable scale leaves the view at 1:1 rather than at its previous
    // scale.
    resetScaling();
    // A zero, negative or non-finite zoom would make the bounds meaningless.
    if (!isUsableScale(scale)) return;
    ownScale_ = scale;
    applyGeometryToSubviews();
}

QSizeF BQScalingView::scale() const {
    const QSizeF outer = superviewScale();
    // Total scale: a superview at 2 and an own scale of 1.5 give 3.
    return QSizeF(outer.width() * ownScale_.width(), outer.height() * ownScale_.height());
}

void BQScalingView::setScalePercent(float percent) {
    // 150 percent gives a scale of 1.5 on both axes.
    setScale(QSizeF(percent / 100.0, percent / 100.0));
    update();
}

// Only the horizontal scale is reported.
float BQScalingView::scalePercent() const { return static_cast<float>(scale().width() * 100.0); }

QPointF BQScalingView::pointFromWidget(const QPointF& widgetPosition) const {
    const QSizeF s = scale();
    // Widget pixels become this view's units by dividing by the total scale.
    return QPointF(widgetPosition.x() / s.width(), widgetPosition.y() / s.height());
}

QPointF BQScalingView::pixelFromWidget(const QPointF& widgetPosition) const {
    const QPointF point = pointFromWidget(widgetPosition);
    // Flooring gives the pixel containing the point: widget x 7 at scale 2 is 3.5, pixel 3, and
    // -0.5 becomes pixel -1.
    return QPointF(std::floor(point.x()), std::floor(point.y()));
}

bool BQScalingView::scrollRectToVisible(const QRectF& rect) {
    QScrollArea* area = nullptr;
    // The nearest QScrollArea ancestor is used.
    for (QWidget* w = parentWidget(); w != nullptr && area == nullptr; w = w->parentWidget())
        area = qobject_cast<QScrollArea*>(w);
    // Only a view inside that area's content widget can be scrolled; otherwise nothing moves and
    // false is returned.
    if (area == nullptr || area->widget() == nullptr || !area->widget()->isAncestorOf(this)) return false;
    const QSizeF s = scale();
    const QRectF pixels(rect.x() * s.width(), rect.y() * s.height(), rect.width() * s.width(),
                        rect.height() * s.height());
    const QPoint topLeft = mapTo(area->widget(), QPoint(int(toPixel(pixels.left())), int(toPixel(pixels.top()))));
    const int halfWidth = int(toPixel(pixels.width() / 2.0));
    const int halfHeight = int(toPixel(pixels.height() / 2.0));
    // ensureVisible is centred on the rectangle with half its size as margins, so the whole
    // rectangle is brought into view when it fits.
    area->ensureVisible(topLeft.x() + halfWidth, topLeft.y() + halfHeight, std::max(0, halfWidth),
                        std::max(0, halfHeight));
    return true;
}

BQScalingView* BQScalingView::hitTest(const QPointF& pointInSuperview) {
    // A view hidden relative to its parent, or a point outside the frame, is not hit.
    const bool hidden = parentWidget() != nullptr && !isVisibleTo(parentWidget());
    if (hidden || !frame_.contains(pointInSuperview)) return nullptr;
    // The point is taken into this view's units by removing the frame origin and dividing by the
    // own scale.
    const QPointF local((pointInSuperview.x() - frame_.x()) / ownScale_.width(),
                        (pointInSuperview.y() - frame_.y()) / ownScale_.height());
    // Front to back: Qt stacks later children above earlier ones.
    const QObjectList& kids = children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        if (auto* subview = qobject_cast<BQScalingView*>(*it)) {
            // The frontmost hit subview wins; when none is hit, this view is the hit.
            if (BQScalingView* hit = subview->hitTest(local)) return hit;
        }
    }
    return this;
}

void BQScalingView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QSizeF s = scale();
    // The painter is scaled by the total scale, so drawRect works in unit coordinates.
    painter.scale(s.width(), s.height());
    drawRect(painter);
}

// Draws nothing; subclasses supply the content.
void BQScalingView::drawRect(QPainter&) {}

bool BQScalingView::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::ParentChange:
            // A new parent can bring a different superview scale, so the pixel geometry is
            // recomputed.
            applyGeometry();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            // Moved or sized by someone else (a scroll area, a layout): keep the
            // frame in step with the geometry.
            if (!applyingGeometry_) adoptGeometry();
            break;
        default:
            break;
    }
    return QWidget::event(event);
}

QSizeF BQScalingView::superviewScale() const {
    // Only a BQScalingView parent contributes its scale; any other parent counts as 1.
    if (const auto* superview = qobject_cast<const BQScalingView*>(parentWidget())) return superview->scale();
    return QSizeF(1.0, 1.0);
}

void BQScalingView::applyGeometry() {
    // The flag marks the Move and Resize events of this call as the view's own so they are not
    // written back into the frame.
    applyingGeometry_ = true;
    setGeometry(pixelRectFromUnits(frame_, superviewScale()));
    applyingGeometry_ = false;
    // Children's pixel geometry depends on this view's total scale, so they are recomputed too.
    applyGeometryToSubviews();
}

void BQScalingView::adoptGeometry() {
    const QRect pixels = geometry();
    // Geometry that already matches the frame is not written back, so rounding does not make
    // frame_ drift.
    if (pixels == pixelRectFromUnits(frame_, superviewScale())) return;
    const QSizeF outer = superviewScale();
    // The pixel geometry goes back into superview units by dividing by the superview scale.
    frame_ = QRectF(pixels.x() / outer.width(), pixels.y() / outer.height(), pixels.width() / outer.width(),
                    pixels.height() / outer.height());
    applyGeometryToSubviews();
}

void BQScalingView::applyGeometryToSubviews() {
    for (QObject* child : children()) {
        if (auto* subview = qobject_cast<BQScalingView*>(child)) subview->applyGeometry();
    }
}

// True unless both axes shrink below 1: (0.5, 1.0) gives true and (0.5, 0.5) gives false.
bool drawsWithoutSmoothing(const QSizeF& scale) { return !(scale.width() < 1.0 && scale.height() < 1.0); }

}  // namespace gw::editor
