#pragma once
// The icon the desktop shows for a path, drawn from the icon theme through
// Qt's file icon provider. Needs a QGuiApplication. Without a theme, or for a
// path whose icon the theme cannot draw, the generic icon answers.
#include <string>
#include <vector>

#include "glyphwright/platform/mac/icon_provider.hpp"

namespace gw::platform::qt {

class QtIconProvider final : public gw::platform::mac::IconProvider {
public:
    // One square image per size the icon offers (16 to 512), straight alpha.
    std::vector<gw::platform::mac::RgbaPixels> IconForPath(const std::string& path) override;

private:
    gw::platform::mac::GenericIconProvider generic_;
};

}  // namespace gw::platform::qt
