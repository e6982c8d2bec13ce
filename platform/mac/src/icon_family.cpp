/*
 * Holds an icon family as an ordered list of typed elements. It parses and writes the big-endian
 * container: an 8-byte header of magic and total length, then elements, each with its own 8-byte
 * type-and-length header. Parse bounds the input by size and element count and keeps only the
 * first element of each type, while Bytes recomputes every length from the stored data. SetData
 * and GetData convert between raw ARGB pixels and each type's stored form, which is packed 24-bit
 * channels, PNG, or the bytes as given; JPEG 2000 is decoded on read. A variant is a whole nested
 * family stored as one element's data.
 */
#include "glyphwright/platform/mac/icon_family.hpp"

#include <algorithm>
#include <unordered_set>

#include "glyphwright/platform/byte_order.hpp"
#include "glyphwright/platform/mac/icns_packbits.hpp"
#include "glyphwright/platform/mac/jpeg2000_codec.hpp"
#include "glyphwright/platform/mac/png_codec.hpp"

namespace gw::platform::mac {
namespace {

constexpr std::size_t kHeaderBytes = 8;

bool IsPacked24(OSType type) {
    // These four types hold only the colour channels in packed form; their alpha lives in a
    // separate mask element.
    return type == FourCC("is32") || type == FourCC("il32") || type == FourCC("ih32") || type == FourCC("it32");
}

bool IsPngElement(OSType type) { return type == FourCC("ic08") || type == FourCC("ic09"); }

std::vector<std::uint8_t> RgbaToArgb(std::span<const std::uint8_t> rgba) {
    std::vector<std::uint8_t> argb(rgba.size());
    // Moves alpha from the last place to the first, leaving a trailing partial pixel zeroed.
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        argb[i] = rgba[i + 3];
        argb[i + 1] = rgba[i];
        argb[i + 2] = rgba[i + 1];
        argb[i + 3] = rgba[i + 2];
    }
    return argb;
}

}  // namespace

// Gives the side in pixels of a square element type, or 0 for any type not listed.
std::uint32_t IconElementSize(OSType type) {
    switch (type) {
        case FourCC("ics#"):
        case FourCC("ics4"):
        case FourCC("ics8"):
        case FourCC("is32"):
        case FourCC("s8mk"):
        case FourCC("icp4"):
        case FourCC("ic04"):
            return 16;
        case FourCC("ICN#"):
        case FourCC("icl4"):
        case FourCC("icl8"):
        case FourCC("il32"):
        case FourCC("l8mk"):
        case FourCC("icp5"):
        case FourCC("ic05"):
        case FourCC("ic11"):
            return 32;
        case FourCC("ich#"):
        case FourCC("ich4"):
        case FourCC("ich8"):
        case FourCC("ih32"):
        case FourCC("h8mk"):
            return 48;
        case FourCC("icp6"):
        case FourCC("ic12"):
            return 64;
        case FourCC("it32"):
        case FourCC("t8mk"):
        case FourCC("ic07"):
            return 128;
        case FourCC("ic08"):
        case FourCC("ic13"):
            return 256;
        case FourCC("ic09"):
        case FourCC("ic14"):
            return 512;
        case FourCC("ic10"):
            return 1024;
        default:
            return 0;
    }
}

std::optional<IconFamily> IconFamily::Parse(std::span<const std::uint8_t> bytes, OSType magic) {
    auto type = platform::ReadU32BE(bytes, 0);
    auto declared = platform::ReadU32BE(bytes, 4);
    // Needs a full header with the expected magic and a declared length that covers at least that
    // header.
    if (!type || !declared || *type != magic || *declared < kHeaderBytes) return std::nullopt;
    if (bytes.size() > kMaxIconFamilyBytes) return std::nullopt;
    // A declared length beyond the data is trusted only as far as the data goes.
    const std::size_t end = std::min<std::size_t>(*declared, bytes.size());
    IconFamily family;
    std::unordered_set<OSType> seen;
    std::size_t offset = kHeaderBytes;
    // end - offset cannot wrap: offset starts at 8, end is at least 8, and each step adds a length
    // no larger than end - offset.
    while (end - offset >= kHeaderBytes) {
        // These reads cannot fail, because the loop condition leaves at least eight bytes before
        // end.
        const std::uint32_t elementType = *platform::ReadU32BE(bytes, offset);
        const std::uint32_t length = *platform::ReadU32BE(bytes, offset + 4);
        // A short or overlong element ends parsing, but the elements read so far are kept.
        if (length < kHeaderBytes || length > end - offset) break;
        // A repeated type keeps its first element, as a lookup by type would.
        if (!seen.contains(elementType)) {
            // Reaching the element cap stops parsing, so any later new types are dropped.
            if (family.elements_.size() == kMaxIconFamilyElements) break;
            seen.insert(elementType);
            auto first = bytes.begin() + static_cast<std::ptrdiff_t>(offset + kHeaderBytes);
            family.elements_.push_back(
                {elementType,
                 std::vector<std::uint8_t>(first, first + static_cast<std::ptrdiff_t>(length - kHeaderBytes))});
        }
        offset += length;
    }
    return family;
}

std::size_t IconFamily::ByteSize() const {
    // An empty family has no bytes, not even a header. For example, one element of 100 bytes gives
    // 8 + 8 + 100 = 116.
    if (elements_.empty()) return 0;
    std::size_t size = kHeaderBytes;
    for (const auto& element : elements_) size += kHeaderBytes + element.data.size();
    return size;
}

std::vector<std::uint8_t> IconFamily::Bytes(OSType magic) const {
    std::vector<std::uint8_t> out;
    if (elements_.empty()) return out;
    out.reserve(ByteSize());
    platform::AppendU32BE(out, magic);
    platform::AppendU32BE(out, static_cast<std::uint32_t>(ByteSize()));
    for (const auto& element : elements_) {
        platform::AppendU32BE(out, element.type);
        platform::AppendU32BE(out, static_cast<std::uint32_t>(element.data.size() + kHeaderBytes));
        out.insert(out.end(), element.data.begin(), element.data.end());
    }
    return out;
}

// Returns a pointer into elements_, which a later SetElement push or RemoveElement can invalidate.
const IconElement* IconFamily::Find(OSType type) const {
    auto found = std::find_if(elements_.begin(), elements_.end(), [type](const auto& e) { return e.type == type; });
    return found == elements_.end() ? nullptr : &*found;
}

// Replacing an element keeps its place in the order, while a new type goes last.
void IconFamily::SetElement(OSType type, std::vector<std::uint8_t> data) {
    for (auto& element : elements_) {
        if (element.type == type) {
            element.data = std::move(data);
            return;
        }
    }
    elements_.push_back({type, std::move(data)});
}

bool IconFamily::RemoveElement(OSType type) {
    auto found = std::find_if(elements_.begin(), elements_.end(), [type](const auto& e) { return e.type == type; });
    if (found == elements_.end()) return false;
    elements_.erase(found);
    return true;
}

OSErr IconFamily::SetData(OSType type, std::span<const std::uint8_t> raw) {
    if (raw.size() > kMaxIconFamilyBytes) return paramErr;
    const std::size_t size = IconElementSize(type);
    if (IsPacked24(type)) {
        // Packed types need exactly side*side*4 bytes, so 'il32' needs 32*32*4 = 4096.
        if (raw.size() != size * size * 4) return paramErr;
        std::vector<std::uint8_t> packed;
        // 'it32' data starts with four zero bytes, which GetData skips on read.
        if (type == FourCC("it32")) packed.assign(4, 0);
        auto channels = PackIcns24(raw);
        packed.insert(packed.end(), channels.begin(), channels.end());
        SetElement(type, std::move(packed));
        return noErr;
    }
    // Raw pixels of the element's size are pixels even when their first bytes
    // look like a JPEG 2000 codestream (an opaque pixel of colour 4F FF 51).
    const bool rawPixels = raw.size() == size * size * 4 && !HasPngSignature(raw);
    // For 'ic08' and 'ic09', data that is neither PNG nor JPEG 2000 must be raw pixels of the
    // right size, which are encoded to PNG. PNG or JPEG 2000 streams, and every other type's data,
    // are stored unchanged.
    if (IsPngElement(type) && (rawPixels || (!HasPngSignature(raw) && !HasJpeg2000Signature(raw)))) {
        if (!rawPixels) return paramErr;
        auto png = EncodeIcnsElementPng(raw, static_cast<std::uint32_t>(size), static_cast<std::uint32_t>(size),
                                        PixelOrder::kARGB);
        // An encoder failure is reported as memory exhaustion.
        if (!png) return memFullErr;
        SetElement(type, std::move(*png));
        return noErr;
    }
    SetElement(type, std::vector<std::uint8_t>(raw.begin(), raw.end()));
    return noErr;
}

// When jpeg2000WorkLeft is given, a JPEG 2000 stream's decode work is charged against it before
// decoding, and a stream over budget fails.
OSErr IconFamily::GetData(OSType type, std::vector<std::uint8_t>& raw, std::uint64_t* jpeg2000WorkLeft) const {
    const IconElement* element = Find(type);
    if (!element) return noSuchIconErr;
    const std::size_t size = IconElementSize(type);
    const std::span<const std::uint8_t> data(element->data);
    if (IsPacked24(type)) {
        const std::size_t pixels = size * size;
        // Unpacked data is accepted when its length says so.
        if (data.size() == pixels * 4) {
            raw.assign(data.begin(), data.end());
            return noErr;
        }
        // 'it32' carries four zero bytes before its packed data; a file that
        // left them out is still read.
        std::optional<std::vector<std::uint8_t>> unpacked;
        // When fewer than four bytes exist, the optional read does not equal zero, so the plain
        // unpack is tried. If unpacking after the zero word fails, the whole data is tried as
        // well.
        if (type == FourCC("it32") && platform::ReadU32BE(data, 0) == 0u)
            unpacked = UnpackIcns24(data.subspan(4), pixels);
        if (!unpacked) unpacked = UnpackIcns24(data, pixels);
        if (!unpacked) return paramErr;
        raw = std::move(*unpacked);
        return noErr;
    }
    // A stream is decoded only when it holds an image of the element's size.
    const bool png = HasPngSignature(data);
    // A PNG is always decoded. JPEG 2000 is decoded only when the data is not exactly side*side*4
    // bytes, so raw pixels that begin like a codestream stay raw.
    if (IsPngElement(type) && (png || (data.size() != size * size * 4 && HasJpeg2000Signature(data)))) {
        const auto side = static_cast<std::uint32_t>(size);
        if (!png && jpeg2000WorkLeft) {
            const auto header = ReadJpeg2000Header(data);
            if (!header || !TakeJpeg2000Work(header->work, *jpeg2000WorkLeft)) return paramErr;
        }
        auto decoded = png ? DecodePng(data, side) : DecodeJpeg2000(data, side);
        // The decoder is capped at the element's side and the result must match it exactly, so a
        // 256-pixel stream in an 'ic09' fails.
        if (!decoded || decoded->width != size || decoded->height != size) return paramErr;
        raw = RgbaToArgb(decoded->rgba);
        return noErr;
    }
    raw.assign(data.begin(), data.end());
    return noErr;
}

std::optional<IconFamily> IconFamily::Variant(OSType variant) const {
    const IconElement* element = Find(variant);
    if (!element) return std::nullopt;
    // Some writers leave 'icns' at the head of the nested family.
    auto nested = Parse(element->data, variant);
    if (!nested) nested = Parse(element->data, kIconFamilyType);
    if (!nested || nested->Empty()) return std::nullopt;
    return nested;
}

void IconFamily::SetVariant(OSType variant, const IconFamily& family) {
    // Setting an empty family removes the variant instead of storing an element with no data.
    if (family.Empty()) {
        RemoveElement(variant);
        return;
    }
    // The nested family is written with the variant type as its magic, which Variant tries first.
    SetElement(variant, family.Bytes(variant));
}

}  // namespace gw::platform::mac
