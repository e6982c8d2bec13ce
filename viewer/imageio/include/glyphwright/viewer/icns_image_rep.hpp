#pragma once

#include "glyphwright/viewer/image_rep_class.hpp"

namespace gw::viewer {

// icns files: one bitmap per full-colour image of the icon family.
class IcnsImageRep final : public ImageRepClass {
public:
    std::string_view className() const override { return "IcnsImageRep"; }
    std::vector<std::string> imageUnfilteredFileTypes() const override { return {"icns"}; }
    std::optional<std::vector<BitmapRep>> imageRepsWithData(std::span<const std::uint8_t> data) const override;
};

}  // namespace gw::viewer
