#pragma once

#include "glyphwright/viewer/bitmap_decoders.hpp"
#include "glyphwright/viewer/image_rep_class.hpp"

namespace gw::viewer {

// The platform's bitmap representation class: every image the platform
// decoders find in a file of a bitmap type.
class BitmapImageRep final : public ImageRepClass {
public:
    explicit BitmapImageRep(const BitmapDecoders& decoders) : decoders_(decoders) {}
    std::string_view className() const override { return "BitmapImageRep"; }
    std::vector<std::string> imageUnfilteredFileTypes() const override;
    std::optional<std::vector<BitmapRep>> imageRepsWithData(std::span<const std::uint8_t> data) const override;

private:
    const BitmapDecoders& decoders_;
};

}  // namespace gw::viewer
