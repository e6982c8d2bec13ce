// BMP, GIF, PNG and TIFF files of a document's groups. Every writer takes a
// path template (FOLDER/BASE_%dx%d.EXT; WriteTIFF a plain path) and the
// document, and returns 0, kImageErrNoContent, kImageErrSave or, for BMP and
// GIF, the engine's reduction code.
#pragma once

#include <cstdint>
#include <string>

#include "glyphwright/documents/BQResourceContent.hpp"
#include "glyphwright/documents/images/GroupImageWriters.hpp"

namespace gw::documents {

std::int32_t WriteBMP(const std::string& pathTemplate, const BQResourceContentArray& contents);
std::int32_t WriteGIF(const std::string& pathTemplate, const BQResourceContentArray& contents);
std::int32_t WritePNG(const std::string& pathTemplate, const BQResourceContentArray& contents);
std::int32_t WriteTIFFMultiple(const std::string& pathTemplate, const BQResourceContentArray& contents);
std::int32_t WriteTIFF(const std::string& path, const BQResourceContentArray& contents);

}  // namespace gw::documents
