#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gw::viewer {

// Property under which an icon entry's stored colour depth is kept.
inline constexpr std::string_view kXPIconImageDepth = "XPIconImageDepth";
// Property (1) of the stand-in for an image that a file holds but whose pixels
// cannot be decoded, so that it is listed rather than left out unseen.
inline constexpr std::string_view kUndecodedImage = "UndecodedImage";

// Largest width or height of a bitmap the viewer makes; icons are far smaller,
// and hostile headers must not demand gigabytes.
inline constexpr std::int64_t kMaxBitmapSide = 4096;

// One decoded image: 8 bits per sample, red, green, blue, alpha, rows top
// first, width * 4 bytes a row, colour premultiplied by alpha. The stand-in
// for an image that cannot be decoded has no pixels.
struct BitmapRep {
    int pixelsWide = 0;
    int pixelsHigh = 0;
    std::vector<std::uint8_t> rgba;
    std::map<std::string, std::int64_t, std::less<>> properties;

    // A cleared bitmap of the given size, or nothing when a side is not
    // between 1 and kMaxBitmapSide.
    static std::optional<BitmapRep> make(std::int64_t width, std::int64_t height);
    // A bitmap from straight-alpha RGBA (rows top first, width * 4 bytes a
    // row), premultiplied; nothing when the size is refused or the bytes do not
    // match it.
    static std::optional<BitmapRep> fromStraightRgba(std::int64_t width, std::int64_t height,
                                                     std::span<const std::uint8_t> straight);
    // The stand-in for an image that cannot be decoded: the size the file
    // gives for it (0 by 0 when it gives none, or one past kMaxBitmapSide),
    // no pixels, and kUndecodedImage set.
    static BitmapRep undecoded(std::int64_t width, std::int64_t height);

    bool hasPixels() const { return !rgba.empty(); }

    std::size_t bytesPerRow() const { return static_cast<std::size_t>(pixelsWide) * 4; }
    std::size_t byteCount() const { return rgba.size(); }
    std::optional<std::int64_t> property(std::string_view key) const;
    std::uint8_t* pixel(int x, int y) { return rgba.data() + y * bytesPerRow() + std::size_t(x) * 4; }
    const std::uint8_t* pixel(int x, int y) const { return rgba.data() + y * bytesPerRow() + std::size_t(x) * 4; }
};

// An opened file's image: its representations are the decoded images.
struct Image {
    std::vector<BitmapRep> representations;
};

}  // namespace gw::viewer
