#pragma once
// The icon a file manager shows for a file or folder, as images of several
// sizes. A desktop build installs a provider backed by the icon theme; the
// built-in generic provider draws a plain document or folder.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "glyphwright/platform/mac/icon_family.hpp"
#include "glyphwright/platform/mac/png_codec.hpp"

namespace gw::platform::mac {

class IconProvider {
public:
    virtual ~IconProvider() = default;
    // Square straight-alpha RGBA images; empty when the path has no icon
    // (for instance because nothing exists there).
    virtual std::vector<RgbaPixels> IconForPath(const std::string& path) = 0;
};

class GenericIconProvider final : public IconProvider {
public:
    std::vector<RgbaPixels> IconForPath(const std::string& path) override;
};

// The provider in use; the generic one until another is installed.
IconProvider& CurrentIconProvider();
// Installs `provider` (none restores the generic one).
void SetIconProvider(std::shared_ptr<IconProvider> provider);

// An icon family holding the images whose sizes have a 32-bit element
// (16, 32, 48, 128, 256, 512); other sizes are left out.
IconFamily IconFamilyFromImages(const std::vector<RgbaPixels>& images);

}  // namespace gw::platform::mac
