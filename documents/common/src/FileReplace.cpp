#include "glyphwright/documents/common/FileReplace.h"

#include "glyphwright/platform/mac/file_replace.hpp"

namespace gw::documents {

std::int32_t WriteFileReplacing(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  return gw::mac::ReplaceFileContents(path, bytes);
}

std::int32_t WriteFileReplacingUsing(const std::filesystem::path& path,
                                     const std::function<bool(const std::filesystem::path& temporary)>& write) {
  return gw::mac::ReplaceFileUsing(path, write);
}

}  // namespace gw::documents
