// Adding, removing and changing the fields of depth slots.
#include <cstring>

#include "EngineInternal.hpp"
#include "glyphwright/engine/IMResourceGroup.h"

using namespace gw::engine;

int32_t IMAddResource(IMResourceGroup* group, int32_t depth, int32_t isClone, int32_t offsetX, int32_t offsetY,
                      int32_t colorType) {
    if (!IsValidGroup(group)) return kIMErrInvalidGroup;
    if (!IsDepthInRange(depth)) return kIMErrInvalidResource;
    IMResource& slot = group->resources[depth];
    // An existing slot is refused, so its buffers are never overwritten and leaked. Remove it
    // first to re-add it.
    if (slot.exists) return kIMErrResourceExists;
    // Both buffer pointers start null. A new slot holds no pixels or colors until a setter or
    // allocator fills them.
    slot = IMResource{1, isClone, offsetX, offsetY, colorType, nullptr, nullptr};
    return 0;
}

namespace {

// Removing and clearing share everything but whether the slot itself goes; an absent slot is no error.
int32_t DropSlotBuffers(IMResourceGroup* group, int32_t depth, bool removeSlot) {
    if (!IsValidGroup(group)) return kIMErrInvalidGroup;
    if (!IsDepthInRange(depth)) return kIMErrInvalidResource;
    IMResource& slot = group->resources[depth];
    // An absent slot returns 0, which lets IMRemoveResourceGroup call this for every depth.
    if (!slot.exists) return 0;
    FreeBuffer(slot.pixels);
    FreeBuffer(slot.colors);
    // Removal resets the slot to the same empty state that IMAddResourceGroup gives it, including
    // kIMColorTypeNone.
    if (removeSlot) slot = IMResource{0, 0, 0, 0, kIMColorTypeNone, nullptr, nullptr};
    return 0;
}

}  // namespace

int32_t IMRemoveResource(IMResourceGroup* group, int32_t depth) { return DropSlotBuffers(group, depth, true); }

// Clearing frees only the two buffers. The slot keeps existing, with its clone flag, offsets and
// color type.
int32_t IMClearResource(IMResourceGroup* group, int32_t depth) { return DropSlotBuffers(group, depth, false); }

int32_t IMSetResourceOffset(IMResourceGroup* group, int32_t depth, int32_t x, int32_t y) {
    if (const int32_t error = CheckSlotChange(group, depth, true)) return error;
    group->resources[depth].offsetX = x;
    group->resources[depth].offsetY = y;
    return 0;
}

int32_t IMSetResourceIsClone(IMResourceGroup* group, int32_t depth, int32_t flag) {
    if (const int32_t error = CheckSlotChange(group, depth, false)) return error;
    IMResource& slot = group->resources[depth];
    // An unchanged flag is a no-op. Only a slot that was not a clone loses its own pixel buffer
    // when flagged. Changing from clone back to 0 frees nothing, and pixels stay as they were.
    if (slot.isClone == flag) return 0;
    if (slot.isClone == 0) FreeBuffer(slot.pixels);
    slot.isClone = flag;
    return 0;
}

int32_t IMSetResourceColorType(IMResourceGroup* group, int32_t depth, int32_t colorType) {
    if (const int32_t error = CheckSlotChange(group, depth, false)) return error;
    IMResource& slot = group->resources[depth];
    if (slot.colorType == colorType) return 0;
    // A different type drops the old table, so a table built for one type is never read as
    // another.
    FreeBuffer(slot.colors);
    slot.colorType = colorType;
    return 0;
}

int32_t IMSetResourceColors(IMResourceGroup* group, int32_t depth, const uint8_t* table) {
    if (const int32_t error = CheckSlotChange(group, depth, false)) return error;
    if (table == nullptr) return kIMErrNoColors;
    IMResource& slot = group->resources[depth];
    FreeBuffer(slot.colors);
    // The caller's table must hold three bytes per color of this depth; for example, 16 colors
    // copy 48 bytes. For a depth with no colors, the old table is freed and nothing is stored.
    const size_t bytes = static_cast<size_t>(NumColorsOfDepth(depth)) * 3;
    if (bytes == 0) return 0;
    slot.colors = AllocateBuffer(bytes, false);
    // On allocation failure the slot is left with no table and kIMErrNoColors.
    if (slot.colors == nullptr) return kIMErrNoColors;
    std::memcpy(slot.colors, table, bytes);
    return 0;
}

namespace gw::engine {

// Neither helper checks the group or the depth. The caller must pass a valid group and an in-range
// depth.
void freeResourceImagePixels(IMResourceGroup* group, int32_t depth) { FreeBuffer(group->resources[depth].pixels); }

void freeResourceImageColors(IMResourceGroup* group, int32_t depth) { FreeBuffer(group->resources[depth].colors); }

}  // namespace gw::engine
