/*
 * The registry's class for common bitmap extensions. It decodes every image in the data with the
 * shared decoders, and each call starts a fresh budget of kMaxDecodedBytesPerCall.
 */
#include "glyphwright/viewer/bitmap_image_rep.hpp"

#include "glyphwright/viewer/freeimage_decoders.hpp"

namespace gw::viewer {

std::vector<std::string> BitmapImageRep::imageUnfilteredFileTypes() const {
    return {"png", "bmp", "tif", "tiff", "gif", "jpg", "jpeg", "ico"};
}

std::optional<std::vector<BitmapRep>> BitmapImageRep::imageRepsWithData(std::span<const std::uint8_t> data) const {
    DecodeBudget budget(kMaxDecodedBytesPerCall);
    // A failed decode is still returned as a present but empty vector, which the controller treats
    // as no image.
    return decoders_.decodeAll(data, budget);
}

}  // namespace gw::viewer
