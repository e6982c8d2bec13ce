/*
 * Reads the file's bytes, up to kMaxIconFamilyBytes, and parses them as an icon family. A failed
 * read or a failed parse gives no family.
 */
#include "glyphwright/documents/mac/IconFamilyFile.hpp"

#include <vector>

#include "glyphwright/platform/file_contents.hpp"

namespace gw::documents {

std::optional<gw::platform::mac::IconFamily> ReadIconFile(const std::filesystem::path& path) {
    const std::optional<std::vector<std::uint8_t>> bytes =
        gw::platform::readFileBytes(path, gw::platform::mac::kMaxIconFamilyBytes);
    if (!bytes) return std::nullopt;
    return gw::platform::mac::IconFamily::Parse(*bytes);
}

}  // namespace gw::documents
