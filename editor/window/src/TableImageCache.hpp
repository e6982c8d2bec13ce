#pragma once
// The resource table's cell images, made once per slot image: the table asks
// for every cell at every paint, and a stretched copy costs far more than a
// look-up. A slot that is built again gets a new image, and with it a new
// table image.

#include <QImage>
#include <memory>
#include <unordered_map>

#include "glyphwright/documents/RGBAImage.hpp"

namespace gw::editor {

class TableImageCache {
public:
    // The table image of a slot image (MainController::tableImage of its
    // copy), kept while that image lives; null for none.
    QImage imageFor(const documents::RGBAImageRef& image);

private:
    struct Entry {
        std::weak_ptr<documents::RGBAImage> source;
        QImage image;
    };
    // By address; the weak reference tells a live image from a new one made
    // where a released one lay.
    std::unordered_map<const documents::RGBAImage*, Entry> entries_;
};

}  // namespace gw::editor
