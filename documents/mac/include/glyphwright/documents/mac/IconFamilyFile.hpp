#pragma once
// The icon family stored in an icns file.
#include <filesystem>
#include <optional>

#include "glyphwright/platform/mac/icon_family.hpp"

namespace gw::documents {

// None when the file cannot be read, is too large, or holds no icon family.
std::optional<gw::platform::mac::IconFamily> ReadIconFile(const std::filesystem::path& path);

}  // namespace gw::documents
