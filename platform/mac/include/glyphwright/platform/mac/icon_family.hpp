#pragma once
// The icon family: an icns byte container of typed elements, with the nested
// family of a variant (such as 'odrp') stored as one element.
//
// SetData/GetData speak the raw element forms the documents use; the family
// keeps and writes the standard on-disk forms (24-bit colour packed per
// channel, 'it32' with its four-byte prefix, 'ic08'/'ic09' as PNG).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "glyphwright/platform/mac/four_char_code.hpp"
#include "glyphwright/platform/mac/os_errors.hpp"

namespace gw::platform::mac {

inline constexpr OSType kIconFamilyType = FourCC("icns");
inline constexpr OSType kOpenDropVariant = FourCC("odrp");
// Elements larger than this are refused; the biggest standard one is far smaller.
inline constexpr std::size_t kMaxIconFamilyBytes = 64u << 20;
// Elements of one family that are read; a family of every known type has
// fewer than 60. Each element is looked up by type, so a file of thousands of
// empty elements would otherwise cost time that grows with their square.
inline constexpr std::size_t kMaxIconFamilyElements = 1024;

struct IconElement {
    OSType type = 0;
    std::vector<std::uint8_t> data;  // on-disk form, without the 8-byte element header
};

class IconFamily {
public:
    IconFamily() = default;

    // Reads a family whose header carries `magic` ('icns', or the variant type
    // for a nested family). Elements whose length is below 8 or reaches past
    // their parent end the walk, as does the element after the
    // kMaxIconFamilyElements-th kept; what came before is kept. None when the
    // header itself is damaged.
    static std::optional<IconFamily> Parse(std::span<const std::uint8_t> bytes, OSType magic = kIconFamilyType);

    // True while no element was set: the family's block has size 0.
    bool Empty() const { return elements_.empty(); }
    // The family in icns form (empty when it holds no element).
    std::vector<std::uint8_t> Bytes(OSType magic = kIconFamilyType) const;
    std::size_t ByteSize() const;

    const std::vector<IconElement>& Elements() const { return elements_; }
    const IconElement* Find(OSType type) const;

    // Stores element data given in its raw form, converted to the on-disk form;
    // replaces an element of the same type. paramErr when the raw data does not
    // fit the element type.
    OSErr SetData(OSType type, std::span<const std::uint8_t> raw);
    // The element's data in its raw form ('ic08' and 'ic09' decoded from a PNG
    // or JPEG 2000 stream of their size). noSuchIconErr when the family has no
    // such element; paramErr when its data cannot be decoded, or is a JPEG
    // 2000 stream whose decoder work (Jpeg2000WorkUnits) is more than what is
    // left of `jpeg2000WorkLeft`, when given, which the stream's work is
    // taken from.
    OSErr GetData(OSType type, std::vector<std::uint8_t>& raw, std::uint64_t* jpeg2000WorkLeft = nullptr) const;

    // Stores on-disk data as it is.
    void SetElement(OSType type, std::vector<std::uint8_t> data);
    bool RemoveElement(OSType type);

    // The nested family of a variant; none when the family has no such element
    // or it does not hold a readable family.
    std::optional<IconFamily> Variant(OSType variant) const;
    void SetVariant(OSType variant, const IconFamily& family);

private:
    std::vector<IconElement> elements_;
};

// Width of the square image an element type holds; 0 for types that hold none.
std::uint32_t IconElementSize(OSType type);

}  // namespace gw::platform::mac
