#pragma once
// icns files: the whole document as one file, one file per group, and reading.
#include <cstdint>
#include <string>

#include "glyphwright/documents/BQResourceContent.hpp"

namespace gw::documents {

// 0, kMacErrEmptyFamily, the first building error, or the error of the file write.
std::int32_t WriteMacICNS(const std::string& path, const BQResourceContentArray& contents);
// pathTemplate: "%@" for the state prefix ("odrp_" or ""), then "%d" for the
// width and "%d" for the height. One file per group of size 16, 32, 48, 128,
// 256 or 512 that yields an element. 0, the first building error, or the
// error of a file write.
std::int32_t WriteMacICNSMultiple(const std::string& pathTemplate, const BQResourceContentArray& contents);
// A file-reference error, kMacErrNoFamily, or the result of ExtractIconFamily.
std::int32_t ReadMacICNS(const std::string& path, BQResourceContentArray& contents, bool* changed);

}  // namespace gw::documents
