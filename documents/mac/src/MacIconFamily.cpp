/*
 * Turns a document's depth slots into icon family elements. MacResourceType picks the data and
 * mask types for a slot's size, depth and state. MakeSlotElements reduces the slot's pixels, or
 * encodes its 32-bit pixels as PNG, into elements in stored form. BuildMacResourceData keeps those
 * elements per save and applies them to the family or to its open-drop variant.
 * BuildMacResourceGroup walks one content's depths and BuildIconFamily walks every content,
 * keeping the whole family per save so that the icns, resource-file and folder writers build it
 * once.
 */
#include "glyphwright/documents/mac/MacIconFamily.hpp"

#include <memory>
#include <span>
#include <vector>

#include "glyphwright/documents/SaveContext.hpp"
#include "glyphwright/documents/images/SlotPng.hpp"
#include "glyphwright/documents/mac/BQOSTypeString.hpp"
#include "glyphwright/documents/mac/MacErrors.hpp"
#include "glyphwright/engine/IMPixels.h"
#include "glyphwright/engine/IMResourceGroup.h"
#include "glyphwright/platform/console_log.hpp"
#include "glyphwright/platform/mac/gestalt.hpp"

using gw::platform::logFormat;
using gw::platform::pointerText;
using gw::platform::mac::FourCC;
using gw::platform::mac::IconFamily;

namespace gw::documents {

namespace {

// Variant under which open-drop elements are stored, inside a family of their own.
constexpr std::uint32_t kOdrp = gw::platform::mac::kOpenDropVariant;
// Returned when the Gestalt query fails. It is below kLargeElementsVersion, so the 256 and 512
// elements are then left out.
constexpr std::int32_t kFailedQueryVersion = 0x1039;
constexpr std::int32_t kLargeElementsVersion = 0x1040;

}  // namespace

namespace {

// Normal-state rows, from the largest side to the smallest. MakeResourceTypes copies them once
// more for the open-drop half.
constexpr ResourceTypeEntry kNormalRows[] = {
    {FourCC("ic09"), 0, 0, 512, 32, 3, 0},
    {FourCC("ic08"), 0, 0, 256, 32, 3, 0},
    {FourCC("it32"), FourCC("t8mk"), 0, 128, 32, 3, 0},
    {FourCC("ich#"), FourCC("ich#"), 0, 48, 1, 0, 0},
    {FourCC("ich4"), FourCC("ich#"), 0, 48, 4, 1, 0},
    {FourCC("ich8"), FourCC("ich#"), 0, 48, 8, 2, 0},
    {FourCC("ih32"), FourCC("h8mk"), 0, 48, 32, 3, 0},
    {FourCC("ICN#"), FourCC("ICN#"), 0, 32, 1, 0, 0},
    {FourCC("icl4"), FourCC("ICN#"), 0, 32, 4, 1, 0},
    {FourCC("icl8"), FourCC("ICN#"), 0, 32, 8, 2, 0},
    {FourCC("il32"), FourCC("l8mk"), 0, 32, 32, 3, 0},
    {FourCC("ics#"), FourCC("ics#"), 0, 16, 1, 0, 0},
    {FourCC("ics4"), FourCC("ics#"), 0, 16, 4, 1, 0},
    {FourCC("ics8"), FourCC("ics#"), 0, 16, 8, 2, 0},
    {FourCC("is32"), FourCC("s8mk"), 0, 16, 32, 3, 0},
};

// The first half of the table holds kNormalRows as they stand, and the second half holds the same
// rows with the open-drop variant and state. It relies on kResourceTypeCount being twice the 15
// normal rows, which makes 30.
constexpr std::array<ResourceTypeEntry, kResourceTypeCount> MakeResourceTypes() {
    std::array<ResourceTypeEntry, kResourceTypeCount> rows{};
    constexpr std::size_t half = kResourceTypeCount / 2;
    for (std::size_t i = 0; i < half; ++i) {
        rows[i] = kNormalRows[i];
        rows[i + half] = kNormalRows[i];
        rows[i + half].variant = kOdrp;
        rows[i + half].state = kIMStateOpenDrop;
    }
    return rows;
}

}  // namespace

// Built once, during static initialisation.
const std::array<ResourceTypeEntry, kResourceTypeCount> resourceTypes = MakeResourceTypes();

// Asks Gestalt for the system version on each call, so every caller sees the current answer.
std::int32_t MacSystemVersion() {
    std::int32_t version = 0;
    if (gw::platform::mac::Gestalt(gw::platform::mac::gestaltSystemVersion, &version) != gw::platform::mac::noErr)
        return kFailedQueryVersion;
    return version;
}

bool MacResourceType(std::int32_t width, std::int32_t height, std::int32_t depth, std::int32_t state,
                     std::uint32_t* dataType, std::uint32_t* maskType, std::uint32_t* variant) {
    // The variant is set before the size checks, so it is written even when the function then
    // returns false.
    if (state != kIMStateNormal && state != kIMStateOpenDrop) return false;
    *variant = state == kIMStateOpenDrop ? kOdrp : 0;
    if (width != height) return false;
    // Each 32-bit side up to 128 has its own data type and its own 8-bit mask type.
    if (depth == kIMDepth32Bit) {
        switch (width) {
            case 16:
                *dataType = FourCC("is32");
                *maskType = FourCC("s8mk");
                return true;
            case 32:
                *dataType = FourCC("il32");
                *maskType = FourCC("l8mk");
                return true;
            case 48:
                *dataType = FourCC("ih32");
                *maskType = FourCC("h8mk");
                return true;
            case 128:
                *dataType = FourCC("it32");
                *maskType = FourCC("t8mk");
                return true;
            case 256:
            case 512:
                // The 256 and 512 elements exist only from kLargeElementsVersion on. They have no
                // mask type, and MakeSlotElements takes a mask type of 0 as the sign to encode the
                // slot as PNG.
                if (MacSystemVersion() < kLargeElementsVersion) return false;
                *dataType = width == 256 ? FourCC("ic08") : FourCC("ic09");
                *maskType = 0;
                return true;
            default:
                return false;
        }
    }
    // Depths 1-bit, 4-bit and 8-bit index columns 0 to 2 of kTypes, and column 3 holds the mask.
    // For example, width 32 at 4-bit gives icl4 with mask ICN#, and at 1-bit gives ICN# for both
    // data and mask.
    if (depth < kIMDepth1Bit || depth > kIMDepth8Bit) return false;
    static constexpr const char* kTypes[3][4] = {
        {"ics#", "ics4", "ics8", "ics#"}, {"ICN#", "icl4", "icl8", "ICN#"}, {"ich#", "ich4", "ich8", "ich#"}};
    int row = width == 16 ? 0 : width == 32 ? 1 : width == 48 ? 2 : -1;
    if (row < 0) return false;
    *dataType = FourCC(std::string_view(kTypes[row][depth]));
    *maskType = FourCC(std::string_view(kTypes[row][3]));
    return true;
}

std::optional<IconFamily> GetIconFamilyVariant(const IconFamily& family, std::uint32_t variant) {
    return family.Variant(variant);
}

// Refuses an empty variant family, so an empty family is never stored as a variant.
bool SetIconFamilyVariant(IconFamily& family, std::uint32_t variant, const IconFamily& variantFamily) {
    if (variantFamily.Empty()) return false;
    // Stored with the variant type in place of 'icns' at its head.
    family.SetVariant(variant, variantFamily);
    return true;
}

// Variant 0 writes into the family itself. Any other variant reads that variant's family, or
// starts an empty one, sets the data there and stores the family back.
std::int32_t UpdateIconFamily(IconFamily& family, std::uint32_t variant, std::uint32_t type,
                              std::span<const std::uint8_t> data) {
    if (variant == 0) return family.SetData(type, data);
    IconFamily variantFamily = GetIconFamilyVariant(family, variant).value_or(IconFamily());
    if (const auto error = variantFamily.SetData(type, data)) return error;
    SetIconFamilyVariant(family, variant, variantFamily);
    return 0;
}

namespace {

// One element in the form the family stores it, for the family itself or for a variant's family.
struct ElementChange {
    // 0 for the family itself, otherwise the variant whose family receives the element.
    std::uint32_t variant;
    std::uint32_t type;
    // Already converted, so ApplyElement stores it without a second SetData.
    std::vector<std::uint8_t> data;
};

// What one depth slot gives the family: its elements, and the error that stopped them, if any.
struct SlotElements {
    std::vector<ElementChange> changes;
    // Non-zero when a step failed. Changes made before the failure are still listed.
    std::int32_t error = 0;
};

// UpdateIconFamily with data already in the stored form.
void ApplyElement(IconFamily& family, const ElementChange& change) {
    // Same path as UpdateIconFamily, but SetElement stores the data as given.
    if (change.variant == 0) {
        family.SetElement(change.type, change.data);
        return;
    }
    IconFamily variantFamily = GetIconFamilyVariant(family, change.variant).value_or(IconFamily());
    variantFamily.SetElement(change.type, change.data);
    SetIconFamilyVariant(family, change.variant, variantFamily);
}

// Adds the element converted as the family's SetData would store it; false (and the error) when
// the data does not fit the type.
bool AddElement(SlotElements& elements, std::uint32_t variant, std::uint32_t type, std::span<const std::uint8_t> raw) {
    // Converts through a scratch family and takes its first element. This relies on SetData, on an
    // empty family, leaving that element first.
    IconFamily converted;
    if (const std::int32_t error = converted.SetData(type, raw)) {
        elements.error = error;
        return false;
    }
    elements.changes.push_back({variant, type, converted.Elements().front().data});
    return true;
}

std::shared_ptr<const SlotElements> MakeSlotElements(IMResourceGroup* group, std::int32_t depth, std::uint32_t dataType,
                                                     std::uint32_t maskType, std::uint32_t variant) {
    auto elements = std::make_shared<SlotElements>();
    // A mask type of 0 marks the 256 and 512 elements. They are stored as the PNG of the 32-bit
    // pixels, whatever depth the slot has.
    if (maskType == 0) {
        // The PNG of the slot's 32-bit pixels, which the save's other writers share.
        const std::uint32_t side = gw::platform::mac::IconElementSize(dataType);
        if (IMResourcePixels(group, kIMDepth32Bit) == nullptr) {
            elements->error = kIMErrNoPixels;
            return elements;
        }
        // The group must have exactly the element's side; for example, ic08 needs a 256 by 256
        // group.
        if (IMResourceGroupWidth(group) != static_cast<std::int32_t>(side) ||
            IMResourceGroupHeight(group) != static_cast<std::int32_t>(side)) {
            elements->error = gw::platform::mac::paramErr;  // the element holds another size than the group's
            return elements;
        }
        const auto png = gw::documents::ThirtyTwoBitSlotPng(group, gw::platform::codecs::PngColour::kRgbWhenOpaque);
        if (!png) {
            elements->error = gw::platform::mac::memFullErr;
            return elements;
        }
        elements->changes.push_back({variant, dataType, *png});
        return elements;
    }
    // A size of zero at either buffer means the group has nothing to reduce at this depth.
    std::vector<std::uint8_t> data(static_cast<std::size_t>(IMReducedDataSize(group, depth)));
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(IMReducedMaskSize(group, depth)));
    if (data.empty() || mask.empty()) {
        elements->error = kIMErrNoPixels;
        return elements;
    }
    // Reduces the group's pixels at this depth into separate data and mask buffers.
    if (const std::int32_t error = IMReducePixels(group, depth, data.data(), mask.data(), 1, nullptr)) {
        logFormat("IMReducePixels error = %d for groupId = %@, depth = %d", error, pointerText(group), depth);
        elements->error = error;
        return elements;
    }
    // The 1-bit data is followed by its mask in one element, stored under the # type, which for
    // 1-bit equals the data type.
    if (depth == kIMDepth1Bit) {
        data.insert(data.end(), mask.begin(), mask.end());
        AddElement(*elements, variant, maskType, data);
    } else if (depth != kIMDepth32Bit) {
        AddElement(*elements, variant, dataType, data);
    } else if (AddElement(*elements, variant, dataType, data)) {
        AddElement(*elements, variant, maskType, mask);
    }
    return elements;
}

}  // namespace

std::int32_t BuildMacResourceData(IconFamily& family, IMResourceGroup* group, std::int32_t depth,
                                  std::uint32_t dataType, std::uint32_t maskType, std::uint32_t variant) {
    // Within a save the icns, resource-file and folder writers share each slot's elements; one that
    // failed is made again by every writer, which then logs its own failure.
    std::shared_ptr<const SlotElements> failed;
    // The key also holds the 32-bit slot's state, because the PNG path reads those pixels whatever
    // the depth.
    const gw::documents::SaveKey key{
        "mac elements",
        {dataType, maskType, variant},
        {gw::documents::CurrentSlotState(group, depth), gw::documents::CurrentSlotState(group, kIMDepth32Bit)}};
    // A failed result is not kept. It goes out through failed instead, so this call still applies
    // its partial changes and returns its own error.
    std::shared_ptr<const SlotElements> elements = gw::documents::KeptForSave<SlotElements>(key, [&] {
        auto made = MakeSlotElements(group, depth, dataType, maskType, variant);
        if (made->error == 0) return made;
        failed = std::move(made);
        return std::shared_ptr<const SlotElements>();
    });
    if (!elements) elements = failed;
    // Changes are applied even when an error follows. For example, a 32-bit slot whose mask failed
    // still gets its data element, and then its error is returned.
    for (const ElementChange& change : elements->changes) ApplyElement(family, change);
    return elements->error;
}

std::int32_t BuildMacResourceGroup(IconFamily& family, const BQResourceContent& content, bool include32) {
    IMResourceGroup* group = content.groupId();
    const std::int32_t width = content.resourceWidth();
    const std::int32_t height = content.resourceHeight();
    // Depth advances by one, so the depth constants must run consecutively from 1-bit to 32-bit.
    const std::int32_t lastDepth = include32 ? kIMDepth32Bit : kIMDepth8Bit;
    for (std::int32_t depth = kIMDepth1Bit; depth <= lastDepth; ++depth) {
        auto depthContent = content.contentForDepth(depth);
        std::uint32_t dataType = 0, maskType = 0, variant = 0;
        // Slots without a writable image, or without a type from MacResourceType, are skipped
        // without error. The first error from a written slot stops the walk.
        if (!depthContent || !depthContent->hasWritableImage()) continue;
        if (!MacResourceType(width, height, depth, content.resourceState(), &dataType, &maskType, &variant)) continue;
        logFormat("BuildMacResourceGroup: writing data: %d x %d, depth = %d (%@ %@)", width, height, depth,
                  BQOSTypeString::stringForOSType(dataType), BQOSTypeString::stringForOSType(maskType));
        if (const std::int32_t error = BuildMacResourceData(family, group, depth, dataType, maskType, variant)) {
            return error;
        }
    }
    return 0;
}

namespace {

// Stops at the first failing content, leaving the family holding what earlier contents added.
std::int32_t BuildEveryGroup(const BQResourceContentArray& contents, IconFamily& family) {
    for (const auto& content : contents) {
        if (!content) continue;
        if (const std::int32_t error = BuildMacResourceGroup(family, *content, true)) return error;
    }
    return 0;
}

// What the whole family is made from: every slot of every group, which of them have a built image,
// and the system version that decides the largest elements.
gw::documents::SaveKey FamilyKey(const BQResourceContentArray& contents) {
    // Parameters start with the system version, followed by one image flag per slot. Slots get
    // each content's four depth states in the same order.
    gw::documents::SaveKey key{"mac family", {MacSystemVersion()}, {}};
    for (const auto& content : contents) {
        if (!content) continue;
        for (std::int32_t depth = kIMDepth1Bit; depth <= kIMDepth32Bit; ++depth) {
            const auto depthContent = content->contentForDepth(depth);
            key.parameters.push_back(depthContent && depthContent->resourceImage() ? 1 : 0);
            key.slots.push_back(gw::documents::CurrentSlotState(content->groupId(), depth));
        }
    }
    return key;
}

}  // namespace

// With an empty family and an active save, the whole family comes from the per-save store.
// Otherwise every group is built straight into the given family, on top of what it already holds.
std::int32_t BuildIconFamily(const BQResourceContentArray& contents, IconFamily& family) {
    std::int32_t error = 0;
    if (family.Empty() && gw::documents::SaveContext::Current() != nullptr) {
        // Built once per save for the icns, resource-file and folder writers.
        const auto built = gw::documents::KeptForSave<IconFamily>(FamilyKey(contents), [&] {
            auto whole = std::make_shared<IconFamily>();
            error = BuildEveryGroup(contents, *whole);
            // A failed or empty build is not kept. error changes only when this runs, so a family
            // already kept for the key leaves it at 0.
            return error == 0 && !whole->Empty() ? whole : nullptr;
        });
        if (built) family = *built;
    } else {
        error = BuildEveryGroup(contents, family);
    }
    if (error != 0) return error;
    if (family.Empty()) {
        // Whatever path left the family empty, the caller gets an empty family and
        // kMacErrEmptyFamily.
        family = IconFamily();
        return kMacErrEmptyFamily;
    }
    return 0;
}

}  // namespace gw::documents
