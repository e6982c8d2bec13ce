#pragma once
// Icon suites: the classic icons of a family, chosen by a selector of bits.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "glyphwright/platform/mac/icon_family.hpp"

namespace gw::platform::mac {

using IconSelectorValue = std::uint32_t;
inline constexpr IconSelectorValue kSelectorAllOldIcons = 0x0707;      // 1-, 4-, 8-bit, 32 and 16 pixels
inline constexpr IconSelectorValue kSelectorAppearanceIcons = 0x1F1F;  // the same plus 32-bit and 8-bit masks

struct IconSuite {
    // The icons the family provides, in selector bit order, in their stored form.
    std::vector<IconElement> icons;
    const std::vector<std::uint8_t>* DataFor(OSType type) const;
};

// The element types a selector names, in bit order.
std::vector<OSType> IconTypesOfSelector(IconSelectorValue selector);

// None when the family provides none of the selector's icons.
std::optional<IconSuite> IconFamilyToIconSuite(const IconFamily& family, IconSelectorValue selector);

// Calls `action` once per icon type of the selector, with the suite's data
// (none when the suite lacks it); the first non-zero result stops the walk.
OSErr ForEachIconDo(const IconSuite& suite, IconSelectorValue selector,
                    const std::function<OSErr(OSType type, const std::vector<std::uint8_t>* data)>& action);

}  // namespace gw::platform::mac
