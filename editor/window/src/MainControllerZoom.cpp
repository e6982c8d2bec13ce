// Scale and zoom: the fit scale, the layout of the capture and preview areas,
// the zoom commands, a new layer, and the inspector.
#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QScrollArea>
#include <cmath>

#include "CommandWiring.hpp"
#include "EditingWindowHooks.hpp"
#include "glyphwright/editor/core/CaptureStepping.hpp"
#include "glyphwright/editor/core/EditingKeys.hpp"
#include "glyphwright/editor/core/ViewScale.hpp"
#include "glyphwright/editor/views/BQBackgroundView.hpp"
#include "glyphwright/editor/views/BQCoordinatesView.hpp"
#include "glyphwright/editor/views/BQGridView.hpp"
#include "glyphwright/editor/views/BQLayerImageView.hpp"
#include "glyphwright/editor/views/BQLayerResourceView.hpp"
#include "glyphwright/editor/views/BQMarqueeView.hpp"
#include "glyphwright/editor/views/BQResourceImageView.hpp"
#include "glyphwright/editor/window/ImageConversion.hpp"
#include "glyphwright/editor/window/MainController.hpp"
#include "glyphwright/platform/console_log.hpp"

namespace gw::editor {

namespace {

// Set on the scroll area of the area that the zoom commands act on.
constexpr const char* kZoomTargetProperty = "gwZoomTarget";

// The same factor on both axes; every scale in this file is uniform.
QSizeF uniformScale(float factor) { return QSizeF(factor, factor); }

platform::Size toSize(const QSizeF& size) { return platform::Size{float(size.width()), float(size.height())}; }

// Writes a rect as "{{x, y}, {w, h}}", for example "{{0, 0}, {64, 32}}", for the NaN log.
std::string rectText(const QRectF& rect) {
    return platform::formatString("{{%g, %g}, {%g, %g}}", rect.x(), rect.y(), rect.width(), rect.height());
}

// Lays out one area: the image view zoomed to the scale and centred on whole
// units in its background view, its overlays as large as the image in pixels.
QSizeF layOutArea(BQBackgroundView& area, ScaledImageView& imageView, std::initializer_list<BQScalingView*> overlays,
                  const QSizeF& scale) {
    // The shown size is the scale times the image in pixels: a 32x32 image at 2.5 shows as 80x80.
    // A null image shows as 0x0. The shown size is returned to the caller.
    imageView.setScale(scale);
    const QSizeF image = imageView.image().isNull() ? QSizeF() : QSizeF(imageView.image().size());
    const QSizeF shown(scale.width() * image.width(), scale.height() * image.height());
    imageView.setFrameSize(shown);
    for (BQScalingView* overlay : overlays) overlay->setFrameSize(imageView.bounds().size());
    // Grows to the visible area or the image and centres the image on whole units.
    area.resizeWithOldSuperviewSize();
    area.update();
    return shown;
}

// Stores the width factor; the same value again leaves no pending change.
void storeScale(platform::Settings& settings, std::string_view key, const QSizeF& scale) {
    // The width goes through float before the comparison, so a value stored earlier from a float
    // compares equal. A missing value reads as NaN, which never compares equal, so it is always
    // written.
    const double stored = static_cast<float>(scale.width());
    if (settings.value(key).toDouble(std::nan("")) != stored) settings.setValue(key, stored);
}

// Walks up from the view's parent; a null view, or no scroll area above it, gives null.
QScrollArea* enclosingScrollArea(QWidget* view) {
    for (QWidget* parent = view ? view->parentWidget() : nullptr; parent; parent = parent->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(parent)) return area;
    return nullptr;
}

// Both areas keep a frame of the same width, so marking one moves nothing.
void markZoomTarget(QScrollArea* area, bool target) {
    if (!area) return;
    area->setFrameShape(QFrame::Box);
    area->setFrameShadow(QFrame::Plain);
    area->setLineWidth(2);
    QPalette palette = area->palette();
    // The target gets the highlight colour and the other area the mid colour; both frames stay 2
    // wide.
    palette.setColor(QPalette::WindowText, palette.color(target ? QPalette::Highlight : QPalette::Mid));
    area->setPalette(palette);
    area->setProperty(kZoomTargetProperty, target);
}

}  // namespace

// The fit factor for the image inside the available size, applied to both axes.
QSizeF MainController::scaleForImageSize(const QSizeF& imageSize, const QSizeF& availableSize) {
    return uniformScale(fitScale(toSize(imageSize), toSize(availableSize)));
}

QSizeF MainController::bestScaleForCapture() const {
    return scaleForImageSize(QSizeF(outlets_.layerImageView->image().size()), outlets_.captureView->visibleSize());
}

QSizeF MainController::bestScaleForPreview() const {
    const QImage& preview = outlets_.previewResourceImageView->image();
    // With no preview image there is nothing to fit, so the scale is 1.
    if (preview.isNull()) return uniformScale(1.0f);
    return scaleForImageSize(QSizeF(preview.size()), outlets_.previewView->visibleSize());
}

void MainController::resizeCaptureViewToScale(QSizeF scale) {
    // A scale that cannot be laid out (0, negative, not a number) is applied as 1.
    scale = uniformScale(usableStoredScale(scale.width()));
    const QSizeF shown = layOutArea(*outlets_.captureView, *outlets_.layerImageView,
                                    {outlets_.layerMarqueeView, outlets_.layerResourceView}, scale);
    const QSizeF visible = outlets_.captureView->visibleSize();
    // If the shown image is wider or taller than the visible part, the marquee is scrolled into
    // sight so it is not left off screen.
    if (shown.width() > visible.width() || shown.height() > visible.height()) scrollMarqueeIntoSight(editingContext());
    // Only the width is stored, as the capture scale.
    storeScale(settings_, kInterfaceCaptureScale, scale);
}

void MainController::resizePreviewViewToScale(QSizeF scale) {
    // A NaN scale is logged with the view's frame, bounds and current scale, then replaced by a
    // usable scale just below, like any other unusable value.
    if (std::isnan(scale.width()) || std::isnan(scale.height())) {
        const QSizeF current = outlets_.previewResourceImageView->scale();
        platform::logFormat("resizePreviewViewToScale: scale is NaN: frame = %@, bounds = %@, scale = %@",
                            rectText(outlets_.previewResourceImageView->frame()),
                            rectText(outlets_.previewResourceImageView->bounds()),
                            platform::formatString("{%g, %g}", current.width(), current.height()));
    }
    scale = uniformScale(usableStoredScale(scale.width()));
    layOutArea(*outlets_.previewView, *outlets_.previewResourceImageView,
               {outlets_.previewCoordinatesView, outlets_.previewGridView}, scale);
    storeScale(settings_, kInterfacePreviewScale, scale);
}

void MainController::captureZoomIn() {
    // When zoomedIn gives no scale, the capture area is left as it is; the same holds for the
    // other zoom steps below.
    if (const auto scale = zoomedIn(toSize(outlets_.layerImageView->scale())))
        resizeCaptureViewToScale(QSizeF(scale->width, scale->height));
}

void MainController::captureZoomOut() {
    if (const auto scale = zoomedOut(toSize(outlets_.layerImageView->scale())))
        resizeCaptureViewToScale(QSizeF(scale->width, scale->height));
}

void MainController::captureZoomReset() { resizeCaptureViewToScale(uniformScale(1.0f)); }

void MainController::captureZoomToView() { resizeCaptureViewToScale(bestScaleForCapture()); }

void MainController::previewZoomIn() {
    if (const auto scale = zoomedIn(toSize(outlets_.previewResourceImageView->scale())))
        resizePreviewViewToScale(QSizeF(scale->width, scale->height));
}

void MainController::previewZoomOut() {
    if (const auto scale = zoomedOut(toSize(outlets_.previewResourceImageView->scale())))
        resizePreviewViewToScale(QSizeF(scale->width, scale->height));
}

void MainController::previewZoomReset() { resizePreviewViewToScale(uniformScale(1.0f)); }

void MainController::previewZoomToView() { resizePreviewViewToScale(bestScaleForPreview()); }

// Runs the capture or the preview command, whichever the view mode makes the target; with no
// target nothing happens, and showViewMode has then disabled these commands.
void MainController::dispatchZoom(void (MainController::*capture)(), void (MainController::*preview)()) {
    switch (zoomTargetForViewMode(settings_.intValue(kInterfaceViewMode))) {
        case ZoomTarget::capture:
            (this->*capture)();
            break;
        case ZoomTarget::preview:
            (this->*preview)();
            break;
        case ZoomTarget::none:
            break;
    }
}

void MainController::zoomIn() { dispatchZoom(&MainController::captureZoomIn, &MainController::previewZoomIn); }

void MainController::zoomOut() { dispatchZoom(&MainController::captureZoomOut, &MainController::previewZoomOut); }

void MainController::zoomReset() { dispatchZoom(&MainController::captureZoomReset, &MainController::previewZoomReset); }

void MainController::zoomToView() {
    dispatchZoom(&MainController::captureZoomToView, &MainController::previewZoomToView);
}

void MainController::swapViewMode() {
    // Only the setting changes; the binding made in awakeZoom calls showViewMode with the new
    // mode.
    settings_.setValue(kInterfaceViewMode, nextViewMode(settings_.intValue(kInterfaceViewMode)));
}

void MainController::awakeZoom() {
    // The binding is kept in bindings_. A value that cannot be read as an integer is shown as mode
    // 0.
    bindings_.push_back(
        settings_.bind(kInterfaceViewMode, [this](const platform::Value& value) { showViewMode(value.toInt32(0)); }));
}

void MainController::showViewMode(std::int32_t viewMode) {
    const ZoomTarget target = zoomTargetForViewMode(viewMode);
    markZoomTarget(enclosingScrollArea(outlets_.captureView), target == ZoomTarget::capture);
    // At most one area is marked as the target; with ZoomTarget::none neither is.
    markZoomTarget(enclosingScrollArea(outlets_.previewView), target == ZoomTarget::preview);
    // With neither area, the commands that pass zooms on would do nothing.
    static const QStringList dispatchers{"zoomIn", "zoomOut", "zoomReset", "zoomToView"};
    for (QAction* action : outlets_.window->findChildren<QAction*>())
        if (dispatchers.contains(action->property(kSelectorProperty).toString()))
            action->setEnabled(target != ZoomTarget::none);
}

void MainController::setImage(const documents::RGBAImageRef& image) {
    const QImage layer = toQImage(image);
    // The three capture views take the layer's size in pixels, and the capture scale is restored
    // from settings, or 1 when none is stored.
    outlets_.layerImageView->setImage(layer);
    for (BQScalingView* view : std::initializer_list<BQScalingView*>{
             outlets_.layerMarqueeView, outlets_.layerResourceView, outlets_.layerImageView})
        view->setFrameSize(QSizeF(layer.size()));
    resizeCaptureViewToScale(uniformScale(static_cast<float>(settings_.doubleValue(kInterfaceCaptureScale, 1.0))));
    // The preview is cleared and its overlays set to zero size, so its layout at the stored
    // preview scale shows 0x0 until a preview image is set.
    outlets_.previewResourceImageView->setImage(QImage());
    outlets_.previewCoordinatesView->setFrameSize(QSizeF());
    outlets_.previewGridView->setFrameSize(QSizeF());
    resizePreviewViewToScale(uniformScale(static_cast<float>(settings_.doubleValue(kInterfacePreviewScale, 1.0))));
}

void MainController::refreshInspector() {
    const bool hide = settings_.boolValue(kInterfaceHideInspector);
    // When the box already matches the setting, the button and the layout are left alone.
    if (outlets_.propertiesBox->isHidden() == hide) return;
    outlets_.inspectorButton->setCheckable(true);
    outlets_.inspectorButton->setChecked(!hide);
    // The layout gives the box's height to the table and takes it back.
    outlets_.propertiesBox->setHidden(hide);
}

void MainController::toggleInspector() {
    settings_.setValue(kInterfaceHideInspector, !settings_.boolValue(kInterfaceHideInspector));
    // The setting is flipped first; refreshInspector then brings the box and the button in line
    // with it.
    refreshInspector();
}

}  // namespace gw::editor
