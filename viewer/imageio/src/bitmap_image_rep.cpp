#include "glyphwright/viewer/bitmap_image_rep.h"

namespace glyphwright::viewer {

std::vector<std::string> BitmapImageRep::imageUnfilteredFileTypes() const {
  return {"png", "bmp", "tif", "tiff", "gif", "jpg", "jpeg", "ico"};
}

std::optional<std::vector<BitmapRep>> BitmapImageRep::imageRepsWithData(std::span<const std::uint8_t> data) const {
  return decoders_.decodeAll(data);
}

}  // namespace glyphwright::viewer
