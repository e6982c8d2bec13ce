#include "glyphwright/viewer/icns_image_rep.hpp"

#include <cstring>

#include "glyphwright/platform/mac/icon_image_source.hpp"

namespace gw::viewer {

std::optional<std::vector<BitmapRep>> IcnsImageRep::imageRepsWithData(std::span<const std::uint8_t> data) const {
    const gw::mac::IconImageSource source(data, gw::mac::IconImageListing::kEveryImage);
    std::vector<BitmapRep> reps;
    for (std::size_t i = 0; i < source.Count(); ++i) {
        const gw::mac::IconSourceImage& info = source.ImageAt(i);
        const std::vector<std::uint8_t> pixels = source.DrawPremultipliedRGBA(i);
        auto rep = BitmapRep::make(info.width, info.height);
        if (!rep || pixels.size() != rep->rgba.size()) continue;
        std::memcpy(rep->rgba.data(), pixels.data(), pixels.size());
        reps.push_back(std::move(*rep));
    }
    return reps;
}

}  // namespace gw::viewer
