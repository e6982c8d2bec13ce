#pragma once
// An image source over an icon family's bytes: every full-colour image of the
// family's own elements (not of its variants), in the order they lie in the
// family, each drawn as premultiplied RGBA into a buffer of its own size.
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "glyphwright/platform/mac/icon_family.hpp"

namespace gw::platform::mac {

// No image of an icon family is larger than this a side; PNG streams that
// claim more are not listed.
inline constexpr std::uint32_t kMaxIconImageSide = 1024;

// The pixels (4 bytes each) that the images of one family may come to. Each
// image is charged by the size its header declares before anything is
// decoded; images past the budget are not listed, so a family that repeats
// one large image under many element types costs no more than this. A
// complete family of every size, 1024 by 1024 included, needs about 7 MiB.
inline constexpr std::uint64_t kMaxIconFamilyDecodeBytes = 64ull << 20;

// The JPEG 2000 decoder work (Jpeg2000WorkUnits) that the streams of one
// family may come to, each charged by its headers before anything is
// decoded; a stream past what is left is not listed but named unreadable.
// One and a half times what one stream may ask, at most about half a second
// of CPU in all; a family of every size in JPEG 2000 as encoders write it
// needs about 13,000.
inline constexpr std::uint64_t kMaxIconFamilyJpeg2000Work = 6ull << 20;

// Which elements a source lists.
enum class IconImageListing {
    // What the document readers take: 'is32', 'il32', 'ih32', 'it32' with
    // their masks, and 'ic04', 'ic05', 'ic07' to 'ic14' holding a PNG or JPEG
    // 2000 stream or unpacked ARGB of exactly their size.
    kReaderElements,
    // Every image a viewer shows: the above, every other element holding a PNG
    // or JPEG 2000 stream ('icp4', 'icp5', 'icp6', ...) and 'ic04'/'ic05' in
    // their tagged packed ARGB form.
    kEveryImage,
};

struct IconSourceImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bitsPerPixel = 32;
    OSType elementType = 0;
    std::size_t element = 0;  // the element's place in the family
};

class IconImageSource {
public:
    // An unreadable block gives a source without images. These list the
    // readers' elements.
    explicit IconImageSource(std::span<const std::uint8_t> familyBytes);
    explicit IconImageSource(IconFamily family);
    IconImageSource(std::span<const std::uint8_t> familyBytes, IconImageListing listing);
    IconImageSource(IconFamily family, IconImageListing listing);

    std::size_t Count() const { return images_.size(); }
    const IconSourceImage& ImageAt(std::size_t index) const { return images_.at(index); }

    // The elements, in family order, that the listing takes for images but
    // cannot list: a PNG or JPEG 2000 stream whose header is damaged or
    // refused, or declares a side past kMaxIconImageSide, a JPEG 2000 stream
    // past what is left of kMaxIconFamilyJpeg2000Work, and an element of a
    // type that holds a stream or ARGB pixels with data in none of those forms.
    // Their size is the one their type stands for (0 for a type of no size).
    // An image that is listed may still fail to draw.
    const std::vector<IconSourceImage>& Unreadable() const { return unreadable_; }
    // What is left of kMaxIconFamilyJpeg2000Work once every stream listed is
    // charged, for the family's other JPEG 2000 streams a reader decodes.
    std::uint64_t Jpeg2000WorkLeft() const { return jpeg2000WorkLeft_; }

    // Premultiplied RGBA of the image at `index`, rows top-down, 4 * width bytes
    // per row; empty when its data cannot be decoded.
    std::vector<std::uint8_t> DrawPremultipliedRGBA(std::size_t index) const;
    // The same pixels with straight alpha.
    std::vector<std::uint8_t> StraightRGBA(std::size_t index) const;

private:
    // How an image's element holds its pixels.
    enum class Encoding { kPacked24WithMask, kPng, kJpeg2000, kPackedArgb, kUnpackedArgb };
    struct Origin {
        std::size_t element;  // index into the family's elements
        Encoding encoding;
    };

    void Scan(IconImageListing listing);
    void Add(std::uint32_t width, std::uint32_t height, std::size_t element, Encoding encoding);
    // A stream by the size its header gives, or unreadable without one.
    void AddStream(std::optional<std::pair<std::uint32_t, std::uint32_t>> size, std::size_t element, Encoding encoding);
    void AddUnreadable(std::size_t element);
    std::uint64_t budgetLeft_ = kMaxIconFamilyDecodeBytes;
    std::uint64_t jpeg2000WorkLeft_ = kMaxIconFamilyJpeg2000Work;
    IconFamily family_;
    std::vector<IconSourceImage> images_;
    std::vector<Origin> origins_;  // one per image
    std::vector<IconSourceImage> unreadable_;
};

}  // namespace gw::platform::mac
