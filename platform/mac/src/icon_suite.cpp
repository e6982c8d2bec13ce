/*
 * Maps selector bits to classic icon types in a fixed table order. That same order is used both to
 * copy matching elements from an icon family into a suite and to visit a suite's types.
 */
#include "glyphwright/platform/mac/icon_suite.hpp"

namespace gw::platform::mac {
namespace {

struct SelectorBit {
    IconSelectorValue bit;
    OSType type;
};

// Bits missing from this table, such as 0x0020, select nothing.
constexpr SelectorBit kSelectorBits[] = {
    {0x0001, FourCC("ICN#")}, {0x0002, FourCC("icl4")}, {0x0004, FourCC("icl8")}, {0x0008, FourCC("il32")},
    {0x0010, FourCC("l8mk")}, {0x0100, FourCC("ics#")}, {0x0200, FourCC("ics4")}, {0x0400, FourCC("ics8")},
    {0x0800, FourCC("is32")}, {0x1000, FourCC("s8mk")},
};

}  // namespace

const std::vector<std::uint8_t>* IconSuite::DataFor(OSType type) const {
    for (const auto& icon : icons) {
        if (icon.type == type) return &icon.data;
    }
    return nullptr;
}

std::vector<OSType> IconTypesOfSelector(IconSelectorValue selector) {
    std::vector<OSType> types;
    for (const auto& entry : kSelectorBits) {
        if (selector & entry.bit) types.push_back(entry.type);
    }
    return types;
}

std::optional<IconSuite> IconFamilyToIconSuite(const IconFamily& family, IconSelectorValue selector) {
    IconSuite suite;
    for (OSType type : IconTypesOfSelector(selector)) {
        // Elements are copied into the suite, and selected types the family lacks are skipped.
        if (const IconElement* element = family.Find(type)) suite.icons.push_back(*element);
    }
    // A suite with no matching elements is reported as absent rather than empty.
    if (suite.icons.empty()) return std::nullopt;
    return suite;
}

OSErr ForEachIconDo(const IconSuite& suite, IconSelectorValue selector,
                    const std::function<OSErr(OSType type, const std::vector<std::uint8_t>* data)>& action) {
    for (OSType type : IconTypesOfSelector(selector)) {
        // Types the suite lacks are still visited, with a null data pointer. The first nonzero
        // error stops the walk and is returned.
        if (OSErr error = action(type, suite.DataFor(type))) return error;
    }
    return noErr;
}

}  // namespace gw::platform::mac
