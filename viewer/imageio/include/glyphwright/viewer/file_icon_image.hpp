#pragma once

#include <optional>
#include <string>

#include "glyphwright/platform/mac/icon_provider.hpp"
#include "glyphwright/viewer/bitmap_rep.hpp"

namespace gw::viewer {

// The icon that the system shows for a path, as an image with one
// representation per size; nothing when there is none.
std::optional<Image> fileIconImage(const std::string& path, gw::platform::mac::IconProvider& provider);

}  // namespace gw::viewer
