#include "glyphwright/viewer/bitmap_rep.hpp"

#include "glyphwright/platform/premultiply.hpp"

namespace gw::viewer {

std::optional<BitmapRep> BitmapRep::make(std::int64_t width, std::int64_t height) {
    if (width < 1 || height < 1 || width > kMaxBitmapSide || height > kMaxBitmapSide) {
        return std::nullopt;
    }
    BitmapRep rep;
    rep.pixelsWide = static_cast<int>(width);
    rep.pixelsHigh = static_cast<int>(height);
    // With both sides at most kMaxBitmapSide, the product is at most 4096*4096*4 = 67,108,864
    // bytes, so the int64 multiplication cannot overflow.
    rep.rgba.assign(static_cast<std::size_t>(width * height * 4), 0);
    return rep;
}

std::optional<BitmapRep> BitmapRep::fromStraightRgba(std::int64_t width, std::int64_t height,
                                                     std::span<const std::uint8_t> straight) {
    auto rep = make(width, height);
    if (!rep || straight.size() != rep->rgba.size()) return std::nullopt;
    // Steps one pixel at a time. The length check above equals width*height*4, so i+3 stays in
    // range.
    for (std::size_t i = 0; i < straight.size(); i += 4) {
        const std::uint8_t alpha = straight[i + 3];
        for (std::size_t c = 0; c < 3; ++c) {
            rep->rgba[i + c] = gw::platform::premultiplyRounding(straight[i + c], alpha);
        }
        // Alpha is copied unchanged, and only the colour samples are scaled, with rounding.
        rep->rgba[i + 3] = static_cast<std::uint8_t>(alpha);
    }
    return rep;
}

BitmapRep BitmapRep::undecoded(std::int64_t width, std::int64_t height) {
    // Out-of-range sizes, such as 5000 by 16 or 0 by 7, become 0 by 0 rather than being clamped.
    const bool known = width >= 1 && height >= 1 && width <= kMaxBitmapSide && height <= kMaxBitmapSide;
    BitmapRep rep;
    rep.pixelsWide = known ? static_cast<int>(width) : 0;
    rep.pixelsHigh = known ? static_cast<int>(height) : 0;
    rep.properties.emplace(kUndecodedImage, 1);
    return rep;
}

std::optional<std::int64_t> BitmapRep::property(std::string_view key) const {
    // The transparent comparator std::less<> lets a string_view key search the map directly.
    const auto found = properties.find(key);
    if (found == properties.end()) return std::nullopt;
    return found->second;
}

}  // namespace gw::viewer
