/*
 * Builds an Image from the icon provider's images for a path, one representation per icon, with
 * each icon's straight-alpha RGBA converted into a BitmapRep.
 */
#include "glyphwright/viewer/file_icon_image.hpp"

namespace gw::viewer {

std::optional<Image> fileIconImage(const std::string& path, gw::platform::mac::IconProvider& provider) {
    Image image;
    for (const gw::platform::mac::RgbaPixels& icon : provider.IconForPath(path)) {
        // Icons that fromStraightRgba rejects are skipped; if none is left, the result is nothing.
        if (auto rep = BitmapRep::fromStraightRgba(icon.width, icon.height, icon.rgba)) {
            image.representations.push_back(std::move(*rep));
        }
    }
    if (image.representations.empty()) return std::nullopt;
    return image;
}

}  // namespace gw::viewer
