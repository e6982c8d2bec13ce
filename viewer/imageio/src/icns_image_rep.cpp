#include "glyphwright/viewer/icns_image_rep.hpp"

#include <cstdint>
#include <cstring>

#include "glyphwright/platform/mac/icon_image_source.hpp"

namespace gw::viewer {

std::optional<std::vector<BitmapRep>> IcnsImageRep::imageRepsWithData(std::span<const std::uint8_t> data) const {
    const gw::platform::mac::IconImageSource source(data, gw::platform::mac::IconImageListing::kEveryImage);
    // The images and the elements that cannot be decoded, in family order.
    const std::vector<gw::platform::mac::IconSourceImage>& unreadable = source.Unreadable();
    std::vector<BitmapRep> reps;
    std::size_t nextUnreadable = 0;
    const auto addUnreadableBefore = [&](std::size_t element) {
        for (; nextUnreadable < unreadable.size() && unreadable[nextUnreadable].element < element; ++nextUnreadable) {
            reps.push_back(BitmapRep::undecoded(unreadable[nextUnreadable].width, unreadable[nextUnreadable].height));
        }
    };
    for (std::size_t i = 0; i < source.Count(); ++i) {
        const gw::platform::mac::IconSourceImage& info = source.ImageAt(i);
        addUnreadableBefore(info.element);
        const std::vector<std::uint8_t> pixels = source.DrawPremultipliedRGBA(i);
        auto rep = BitmapRep::make(info.width, info.height);
        if (!rep || pixels.size() != rep->rgba.size()) {
            reps.push_back(BitmapRep::undecoded(info.width, info.height));
            continue;
        }
        std::memcpy(rep->rgba.data(), pixels.data(), pixels.size());
        reps.push_back(std::move(*rep));
    }
    // SIZE_MAX is above every element number, so this flushes the unreadable elements after the
    // last readable one.
    addUnreadableBefore(SIZE_MAX);
    return reps;
}

}  // namespace gw::viewer
