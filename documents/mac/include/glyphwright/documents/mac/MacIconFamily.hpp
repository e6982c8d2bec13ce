#pragma once
// Turning the document's groups into an icon family and icon families back
// into the document.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "glyphwright/documents/BQResourceContent.hpp"
#include "glyphwright/platform/mac/icon_family.hpp"

namespace gw::documents {

// One row of the element table: the element types of one depth slot of one
// size and state.
struct ResourceTypeEntry {
    std::uint32_t dataType;  // element type of the image data
    std::uint32_t maskType;  // element type of the mask, 0 when the image carries its own alpha
    std::uint32_t variant;   // 0 or 'odrp'
    std::uint32_t size;      // width = height in pixels
    std::uint32_t bitCount;
    std::uint32_t depth;  // IMResourceDepth
    std::uint32_t state;  // IMResourceState
};

// The rows in reading order: normal state from 512 down to 16 pixels, then the
// same rows for the open/drop variant.
inline constexpr std::size_t kResourceTypeCount = 30;
extern const std::array<ResourceTypeEntry, kResourceTypeCount> resourceTypes;

inline constexpr std::uint32_t iconRefCreator = gw::platform::mac::FourCC("Glwr");
inline constexpr std::uint32_t iconRefType = gw::platform::mac::FourCC("temp");

// The platform's version from Gestalt 'sysv', 0x1039 when the query fails.
std::int32_t MacSystemVersion();

// True when a slot of that size, depth and state has an element type. The
// variant is set for state 0 and 1 even when no type is found.
bool MacResourceType(std::int32_t width, std::int32_t height, std::int32_t depth, std::int32_t state,
                     std::uint32_t* dataType, std::uint32_t* maskType, std::uint32_t* variant);

// Sets the element in the family, or in its variant family. The platform's
// code when the data does not fit the element type.
std::int32_t UpdateIconFamily(gw::platform::mac::IconFamily& family, std::uint32_t variant, std::uint32_t type,
                              std::span<const std::uint8_t> data);
// A copy of the variant's family; none when the family has no such variant.
std::optional<gw::platform::mac::IconFamily> GetIconFamilyVariant(const gw::platform::mac::IconFamily& family,
                                                                  std::uint32_t variant);
bool SetIconFamilyVariant(gw::platform::mac::IconFamily& family, std::uint32_t variant,
                          const gw::platform::mac::IconFamily& variantFamily);

// The element(s) of one depth slot: 0 or the error of reducing the pixels.
std::int32_t BuildMacResourceData(gw::platform::mac::IconFamily& family, IMResourceGroup* group, std::int32_t depth,
                                  std::uint32_t dataType, std::uint32_t maskType, std::uint32_t variant);
// The elements of one group (depths 0 to 3, or 0 to 2 without include32).
std::int32_t BuildMacResourceGroup(gw::platform::mac::IconFamily& family, const BQResourceContent& content,
                                   bool include32);
// Every group's elements. kMacErrEmptyFamily (and an emptied family) when none was added.
std::int32_t BuildIconFamily(const BQResourceContentArray& contents, gw::platform::mac::IconFamily& family);

// Merges every element the family holds for a row of resourceTypes into the
// document. kMacErrEmptyFamily when nothing was loaded, else the result of the
// last element loaded.
std::int32_t ExtractIconFamily(BQResourceContentArray& contents, bool* changed,
                               const gw::platform::mac::IconFamily& family);

}  // namespace gw::documents
