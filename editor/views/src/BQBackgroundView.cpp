/*
 * Keeps a scroll area's document view at least as large as the viewport and as the combined frames
 * of its subviews, and centres those subviews on a whole-unit origin. It watches its parent
 * through an event filter, which is moved whenever the parent changes, so each viewport resize
 * reruns the resize.
 */
#include "glyphwright/editor/views/BQBackgroundView.hpp"

#include <QEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ViewPainting.hpp"

namespace gw::editor {

namespace {

bool isEmptyRect(const QRectF& rect) { return !(rect.width() > 0.0 && rect.height() > 0.0); }

// Union where an empty rectangle adds nothing.
QRectF unionOfNonEmpty(const QRectF& a, const QRectF& b) {
    // Two empty rectangles give a null rectangle, whose size is 0 by 0.
    if (isEmptyRect(a)) return isEmptyRect(b) ? QRectF() : b;
    if (isEmptyRect(b)) return a;
    return a.united(b);
}

QRectF frameOf(const QWidget& subview) {
    if (const auto* scaling = qobject_cast<const BQScalingView*>(&subview)) return scaling->frame();
    return QRectF(subview.geometry());
}

void setFrameOriginOf(QWidget& subview, const QPointF& origin) {
    if (auto* scaling = qobject_cast<BQScalingView*>(&subview)) scaling->setFrameOrigin(origin);
    else subview.move(int(origin.x()), int(origin.y()));
}

}  // namespace

BQBackgroundView::BQBackgroundView(QWidget* parent) : BQScalingView(parent) { watchSuperview(); }

void BQBackgroundView::setBackgroundColor(const QColor& color) {
    backgroundColor_ = color;
    update();
}

void BQBackgroundView::resizeWithOldSuperviewSize(const QSizeF&) {
    const QSizeF visible = visibleSize();
    QRectF unionFrame;
    QList<QWidget*> subviews = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // With no subviews the union stays null, so the view simply takes the visible size.
    for (const QWidget* subview : subviews) unionFrame = unionOfNonEmpty(unionFrame, frameOf(*subview));

    setFrameSize(
        QSizeF(std::max(visible.width(), unionFrame.width()), std::max(visible.height(), unionFrame.height())));

    const QPointF centre = bounds().center();
    // Example at scale 1: visible 800x600 and a 300x201 union give centre (400, 300) and origin
    // (250, 199).
    const QPointF origin(std::floor(centre.x() - unionFrame.width() / 2.0),
                         std::floor(centre.y() - unionFrame.height() / 2.0));
    // Every subview gets the same origin, so they are stacked at the centre.
    for (QWidget* subview : subviews) setFrameOriginOf(*subview, origin);
}

void BQBackgroundView::drawRect(QPainter& painter) { copyFill(painter, bounds(), backgroundColor_); }

bool BQBackgroundView::event(QEvent* event) {
    // Moves the filter to the new parent before the base class handles the event.
    if (event->type() == QEvent::ParentChange) watchSuperview();
    return BQScalingView::event(event);
}

bool BQBackgroundView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedSuperview_ && event->type() == QEvent::Resize) resizeWithOldSuperviewSize();
    return BQScalingView::eventFilter(watched, event);
}

QSizeF BQBackgroundView::visibleSize() const {
    // A scroll area's viewport shows exactly its own rectangle.
    const QWidget* superview = parentWidget();
    return superview ? QSizeF(superview->size()) : QSizeF();
}

void BQBackgroundView::watchSuperview() {
    // Returning early keeps the filter from being installed twice on the same parent.
    if (watchedSuperview_ == parentWidget()) return;
    if (watchedSuperview_) watchedSuperview_->removeEventFilter(this);
    watchedSuperview_ = parentWidget();
    if (watchedSuperview_) watchedSuperview_->installEventFilter(this);
}

}  // namespace gw::editor
