/*
 * Implements the editing hooks by passing each call on to a view reached through the controller's
 * outlets, converting rectangles and points between the platform's float types and Qt's double
 * types on the way. Table selection calls go to the resource table view, and marquee and capture
 * calls go to the layer marquee view. Redisplay goes to both overlay views, and refresh calls go
 * back to the controller. The only state kept is the controller reference, so each call reads the
 * outlets afresh.
 */
#include "EditingWindowHooks.hpp"

#include <QApplication>

#include "glyphwright/editor/views/BQLayerResourceView.hpp"
#include "glyphwright/editor/views/BQMarqueeView.hpp"
#include "glyphwright/editor/views/BQResourceTableView.hpp"
#include "glyphwright/editor/window/MainController.hpp"

namespace gw::editor {

namespace {

// Qt's coordinates are doubles, so each one is narrowed to float here.
platform::Point toPoint(const QPointF& point) { return platform::Point{float(point.x()), float(point.y())}; }

}  // namespace

// The conversion is field for field and does no normalising, so a negative width or height stays
// negative.
QRectF toQRectF(const platform::Rect& rect) {
    return QRectF(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
}

platform::Rect toRect(const QRectF& rect) {
    // This is the inverse of toQRectF: each double is narrowed to float before platform::makeRect
    // builds the rectangle.
    return platform::makeRect(float(rect.x()), float(rect.y()), float(rect.width()), float(rect.height()));
}

std::int32_t EditingWindowHooks::selectedRow() const { return controller_.outlets().resourceTableView->selectedRow(); }

std::int32_t EditingWindowHooks::selectedResourceColumn() const {
    return controller_.outlets().resourceTableView->selectedResourceColumn();
}

void EditingWindowHooks::setSelectedResourceColumn(std::int32_t resourceColumn) {
    controller_.outlets().resourceTableView->setSelectedResourceColumn(resourceColumn);
}

bool EditingWindowHooks::showsMarquee() const { return controller_.outlets().layerMarqueeView->showMarquee(); }

void EditingWindowHooks::setShowMarquee(bool show) { controller_.outlets().layerMarqueeView->setShowMarquee(show); }

platform::Rect EditingWindowHooks::marquee() const { return toRect(controller_.outlets().layerMarqueeView->marquee()); }

// These are two separate calls on the marquee view: the rectangle is set first, then whether its
// frame is drawn.
void EditingWindowHooks::setMarquee(const platform::Rect& marquee, bool showFrame) {
    controller_.outlets().layerMarqueeView->setMarquee(toQRectF(marquee));
    controller_.outlets().layerMarqueeView->setShowFrame(showFrame);
}

platform::Point EditingWindowHooks::marqueeOrigin() const {
    return toPoint(controller_.outlets().layerMarqueeView->origin());
}

platform::Point EditingWindowHooks::lastMousePoint() const {
    return toPoint(controller_.outlets().layerMarqueeView->lastMousePoint());
}

void EditingWindowHooks::scrollCaptureRectToVisible(const platform::Rect& rect) {
    controller_.outlets().layerMarqueeView->scrollRectToVisible(toQRectF(rect));
}

// Both overlay views are asked to repaint, since a capture change can alter what either one draws.
void EditingWindowHooks::redisplayCaptureOverlays() {
    controller_.outlets().layerResourceView->update();
    controller_.outlets().layerMarqueeView->update();
}

void EditingWindowHooks::beep() { QApplication::beep(); }

void EditingWindowHooks::refreshMarqueeView() { controller_.refreshMarqueeView(); }

void EditingWindowHooks::refreshInspector() { controller_.refreshInspector(); }

}  // namespace gw::editor
