#pragma once
// The calling convention of every reader and writer of icon and image files.
//
// A writer takes the destination (a path, or a path template for one file
// per group, see PathTemplate.hpp) and the document, and returns 0 or an error
// code of its area; a failed file write is an error too. A reader takes the
// source path, the document and a flag that it sets to false first and to
// true when it changes the document's structure (adds a group or a slot, or
// turns a clone into a slot of its own); it returns 0 or an error code.
#include <cstdint>
#include <string>

#include "glyphwright/documents/BQResourceContent.hpp"

namespace gw::documents {

using BQWriterFunction = std::int32_t (*)(const std::string& destination, const BQResourceContentArray& contents);
using BQReaderFunction = std::int32_t (*)(const std::string& source, BQResourceContentArray& contents, bool* changed);

}  // namespace gw::documents
