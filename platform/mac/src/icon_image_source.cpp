/*
 * Lists the images an icon family can supply and decodes them on demand. Scan walks the elements
 * once and records, for each readable one, its size and encoding. Each image's pixel bytes are
 * charged against a budget, and JPEG 2000 decode work against a second budget. Elements that
 * cannot be read go into a separate list at their nominal size. images_ and origins_ grow
 * together, so an index valid for one is valid for the other. StraightRGBA uses the recorded
 * encoding to produce straight-alpha RGBA, which DrawPremultipliedRGBA then premultiplies.
 */
#include "glyphwright/platform/mac/icon_image_source.hpp"

#include "glyphwright/platform/mac/icns_argb.hpp"
#include "glyphwright/platform/mac/jpeg2000_codec.hpp"
#include "glyphwright/platform/mac/png_codec.hpp"
#include "glyphwright/platform/premultiply.hpp"

namespace gw::platform::mac {
namespace {

// The 8-bit mask that belongs to a packed 24-bit element.
OSType MaskFor(OSType type) {
    switch (type) {
        case FourCC("is32"):
            return FourCC("s8mk");
        case FourCC("il32"):
            return FourCC("l8mk");
        case FourCC("ih32"):
            return FourCC("h8mk");
        case FourCC("it32"):
            return FourCC("t8mk");
        default:
            // Returns 0 for every other type, which Scan uses to pick out packed 24-bit elements.
            return 0;
    }
}

bool HoldsPngOrArgb(OSType type) {
    switch (type) {
        case FourCC("ic04"):
        case FourCC("ic05"):
        case FourCC("ic07"):
        case FourCC("ic08"):
        case FourCC("ic09"):
        case FourCC("ic10"):
        case FourCC("ic11"):
        case FourCC("ic12"):
        case FourCC("ic13"):
        case FourCC("ic14"):
            return true;
        default:
            return false;
    }
}

// Only these two types may hold the 'ARGB'-tagged packed form.
bool MayHoldPackedArgb(OSType type) { return type == FourCC("ic04") || type == FourCC("ic05"); }

bool WithinSideCap(std::uint32_t width, std::uint32_t height) {
    return width > 0 && height > 0 && width <= kMaxIconImageSide && height <= kMaxIconImageSide;
}

}  // namespace

IconImageSource::IconImageSource(std::span<const std::uint8_t> familyBytes)
    : IconImageSource(familyBytes, IconImageListing::kReaderElements) {}

IconImageSource::IconImageSource(IconFamily family)
    : IconImageSource(std::move(family), IconImageListing::kReaderElements) {}

IconImageSource::IconImageSource(std::span<const std::uint8_t> familyBytes, IconImageListing listing) {
    // Bytes that do not parse leave an empty family, so no images are listed.
    if (auto parsed = IconFamily::Parse(familyBytes)) family_ = std::move(*parsed);
    Scan(listing);
}

IconImageSource::IconImageSource(IconFamily family, IconImageListing listing) : family_(std::move(family)) {
    Scan(listing);
}

void IconImageSource::Add(std::uint32_t width, std::uint32_t height, std::size_t element, Encoding encoding) {
    // Each image is charged its full 32-bit size, so 128x128 costs 65536 bytes. The 64-bit
    // arithmetic keeps large sides from wrapping.
    const std::uint64_t bytes = std::uint64_t{width} * height * 4;
    if (bytes > budgetLeft_) {
        // An image that does not fit empties the budget, which stops Scan at its next check, so no
        // later element is listed either.
        budgetLeft_ = 0;
        return;
    }
    budgetLeft_ -= bytes;
    images_.push_back({width, height, 32, family_.Elements()[element].type, element});
    origins_.push_back({element, encoding});
}

void IconImageSource::AddStream(std::optional<std::pair<std::uint32_t, std::uint32_t>> size, std::size_t element,
                                Encoding encoding) {
    // A stream whose size is unknown, zero or above kMaxIconImageSide is listed as unreadable at
    // the type's nominal side.
    if (size && WithinSideCap(size->first, size->second)) {
        Add(size->first, size->second, element, encoding);
    } else {
        AddUnreadable(element);
    }
}

void IconImageSource::AddUnreadable(std::size_t element) {
    const OSType type = family_.Elements()[element].type;
    const std::uint32_t side = IconElementSize(type);
    unreadable_.push_back({side, side, 32, type, element});
}

void IconImageSource::Scan(IconImageListing listing) {
    const bool everyImage = listing == IconImageListing::kEveryImage;
    const auto& elements = family_.Elements();
    // Scanning stops as soon as the pixel budget is spent.
    for (std::size_t index = 0; index < elements.size() && budgetLeft_ > 0; ++index) {
        const IconElement& element = elements[index];
        const std::uint32_t size = IconElementSize(element.type);
        // Packed 24-bit elements are listed without checking their data, so a bad one shows up
        // only when StraightRGBA returns nothing.
        if (MaskFor(element.type) != 0) {
            Add(size, size, index, Encoding::kPacked24WithMask);
            continue;
        }
        const bool readerType = HoldsPngOrArgb(element.type);
        // Without kEveryImage, only the PNG-or-ARGB types are considered.
        if (!readerType && !everyImage) continue;
        const std::size_t pixels = std::size_t{size} * size;
        // A stream gives its own size, whatever the element type says.
        if (HasPngSignature(element.data)) {
            AddStream(PngDimensions(element.data), index, Encoding::kPng);
        } else if (everyImage && MayHoldPackedArgb(element.type) && UnpackPackedArgb(element.data, pixels)) {
            Add(size, size, index, Encoding::kPackedArgb);
        } else if (readerType && element.data.size() == pixels * 4) {
            // Unpacked pixels, also when their first bytes look like a JPEG 2000 signature.
            Add(size, size, index, Encoding::kUnpackedArgb);
        } else if (HasJpeg2000Signature(element.data)) {
            // Each stream's decoder work is charged before it is listed; one
            // past what the family has left is not decoded.
            const auto header = ReadJpeg2000Header(element.data);
            std::optional<std::pair<std::uint32_t, std::uint32_t>> size;
            // A header that cannot be read, or whose work exceeds what is left, leaves the size
            // empty, so AddStream lists the element as unreadable.
            if (header && TakeJpeg2000Work(header->work, jpeg2000WorkLeft_))
                size.emplace(header->width, header->height);
            AddStream(size, index, Encoding::kJpeg2000);
        } else if (!readerType) {
            // Another program's element of a type we know nothing of.
        } else if (!everyImage && MayHoldPackedArgb(element.type) && HasPackedArgbTag(element.data)) {
            // The readers leave the packed form of 'ic04' and 'ic05' to the viewer.
        } else {
            AddUnreadable(index);
        }
    }
}

std::vector<std::uint8_t> IconImageSource::StraightRGBA(std::size_t index) const {
    // An out-of-range index gives an empty vector, as does every failure below.
    if (index >= images_.size()) return {};
    const IconSourceImage& image = images_[index];
    const Origin& origin = origins_[index];
    const std::vector<std::uint8_t>& data = family_.Elements()[origin.element].data;
    const std::size_t pixels = std::size_t{image.width} * image.height;
    switch (origin.encoding) {
        case Encoding::kPacked24WithMask: {
            std::vector<std::uint8_t> xrgb;
            // GetData unpacks the colour channels with a zero first byte. The loop fills that byte
            // from the mask, or with full opacity when the mask is missing or too short.
            if (family_.GetData(image.elementType, xrgb) != noErr || xrgb.size() != pixels * 4) return {};
            const IconElement* mask = family_.Find(MaskFor(image.elementType));
            const bool hasMask = mask && mask->data.size() >= pixels;
            for (std::size_t i = 0; i < pixels; ++i) xrgb[i * 4] = hasMask ? mask->data[i] : 0xFF;
            return ArgbToRgba(xrgb);
        }
        case Encoding::kPng:
        case Encoding::kJpeg2000: {
            // Decoding is capped only at kMaxIconImageSide, but the result must match the size
            // recorded during the scan.
            auto decoded = origin.encoding == Encoding::kPng ? DecodePng(data, kMaxIconImageSide)
                                                             : DecodeJpeg2000(data, kMaxIconImageSide);
            if (!decoded || decoded->width != image.width || decoded->height != image.height) return {};
            return std::move(decoded->rgba);
        }
        case Encoding::kPackedArgb: {
            auto argb = UnpackPackedArgb(data, pixels);
            return argb ? ArgbToRgba(*argb) : std::vector<std::uint8_t>{};
        }
        case Encoding::kUnpackedArgb:
            return data.size() == pixels * 4 ? ArgbToRgba(data) : std::vector<std::uint8_t>{};
    }
    return {};
}

std::vector<std::uint8_t> IconImageSource::DrawPremultipliedRGBA(std::size_t index) const {
    auto pixels = StraightRGBA(index);
    // Each colour channel is scaled by alpha with rounding, and alpha itself is left as it is.
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const std::uint8_t alpha = pixels[i + 3];
        for (std::size_t c = 0; c < 3; ++c) pixels[i + c] = platform::premultiplyRounding(pixels[i + c], alpha);
    }
    return pixels;
}

}  // namespace gw::platform::mac
