// Read-only queries of depth slots, with the clone walk for offsets and pixels.
#include "EngineInternal.hpp"
#include "glyphwright/engine/IMResourceGroup.h"

using namespace gw::engine;

int32_t IMResourceIsValid(const IMResourceGroup* group, int32_t depth) {
    return ExistingSlot(group, depth) != nullptr ? 1 : 0;
}

int32_t IMResourceIsClone(const IMResourceGroup* group, int32_t depth) {
    const IMResource* slot = ExistingSlot(group, depth);
    if (slot == nullptr) return 0;
    // The flag is reported only when some deeper slot exists. For example, with flagged slots at
    // depths 1 and 3, depth 1 reports its flag and depth 3 reports 0.
    for (int32_t deeper = depth + 1; deeper < kIMNumDepths; ++deeper) {
        if (group->resources[deeper].exists) return slot->isClone;
    }
    return 0;
}

int32_t IMResourceOffsetX(const IMResourceGroup* group, int32_t depth) {
    // Offsets are read from the slot that EffectiveSlotIndex picks. A negative index gives 0.
    const int32_t index = EffectiveSlotIndex(group, depth);
    return index < 0 ? 0 : group->resources[index].offsetX;
}

int32_t IMResourceOffsetY(const IMResourceGroup* group, int32_t depth) {
    const int32_t index = EffectiveSlotIndex(group, depth);
    return index < 0 ? 0 : group->resources[index].offsetY;
}

int32_t IMResourceHasPixels(const IMResourceGroup* group, int32_t depth) {
    const IMResource* slot = ExistingSlot(group, depth);
    // Unlike IMResourcePixels, this looks only at the slot's own buffer, without the
    // EffectiveSlotIndex lookup, so the two can disagree.
    return slot != nullptr && slot->pixels != nullptr ? 1 : 0;
}

uint8_t* IMResourcePixels(const IMResourceGroup* group, int32_t depth) {
    const int32_t index = EffectiveSlotIndex(group, depth);
    return index < 0 ? nullptr : group->resources[index].pixels;
}

int32_t IMResourceColorType(const IMResourceGroup* group, int32_t depth) {
    const IMResource* slot = ExistingSlot(group, depth);
    return slot == nullptr ? kIMColorTypeNone : slot->colorType;
}

int32_t IMResourceNumColors(const IMResourceGroup* group, int32_t depth) {
    // The count depends only on the depth, even when no table has been allocated.
    return ExistingSlot(group, depth) == nullptr ? 0 : NumColorsOfDepth(depth);
}

uint8_t* IMResourceColors(const IMResourceGroup* group, int32_t depth) {
    const IMResource* slot = ExistingSlot(group, depth);
    return slot == nullptr ? nullptr : slot->colors;
}
