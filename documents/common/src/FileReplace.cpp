/*
 * Passes the whole-file replacement to the platform's file-replace routine and returns its result
 * code unchanged.
 */
#include "glyphwright/documents/common/FileReplace.h"

#include "glyphwright/platform/mac/file_replace.hpp"

namespace gw::documents {

std::int32_t WriteFileReplacing(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  return gw::mac::ReplaceFileContents(path, bytes);
}

}  // namespace gw::documents
