/*
 * Copies an RGBA image's premultiplied pixels into a QImage that owns them; a null or empty image
 * gives a null QImage.
 */
#include "glyphwright/editor/window/ImageConversion.hpp"

namespace gw::editor {

QImage toQImage(const documents::RGBAImageRef& image) {
    if (!image || image->pixelsWide() <= 0 || image->pixelsHigh() <= 0) return {};
    const QImage view(image->bitmapData(), image->pixelsWide(), image->pixelsHigh(), image->bytesPerRow(),
                      QImage::Format_RGBA8888_Premultiplied);
    // The view only wraps the image's buffer, so copy detaches the pixels from it.
    return view.copy();
}

}  // namespace gw::editor
