// Scale, zoom and the inspector.
#include "glyphwright/editor/views/BQBackgroundView.hpp"
#include "glyphwright/editor/views/BQLayerImageView.hpp"
#include "glyphwright/editor/views/BQLayerResourceView.hpp"
#include "glyphwright/editor/views/BQMarqueeView.hpp"
#include "glyphwright/editor/window/ImageConversion.hpp"
#include "glyphwright/editor/window/MainController.hpp"

namespace gw::editor {

void MainController::setImage(const documents::RGBAImageRef& image) {
    const QImage layer = toQImage(image);
    layerImageView->setImage(layer);
    layerImageView->setFrame(QRectF(QPointF(0, 0), QSizeF(layer.size())));
    layerResourceView->setFrame(layerImageView->bounds());
    layerMarqueeView->setFrame(layerImageView->bounds());
    captureView->resizeWithOldSuperviewSize();
}

void MainController::refreshInspector() {}

}  // namespace gw::editor
