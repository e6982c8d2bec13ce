// Helpers shared by the engine's sources; not part of the public interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "glyphwright/engine/IMTypes.h"

namespace gw::engine {

inline bool IsValidGroup(const IMResourceGroup* group) { return group != nullptr && group->valid != 0; }

inline bool IsDepthInRange(int32_t depth) { return depth >= 0 && depth < kIMNumDepths; }

// The slot at depth when the group is valid, the depth in range and the slot exists.
const IMResource* ExistingSlot(const IMResourceGroup* group, int32_t depth);
IMResource* ExistingSlot(IMResourceGroup* group, int32_t depth);

// Index of the slot whose own offsets and pixels depth uses (clone walk), or -1.
int32_t EffectiveSlotIndex(const IMResourceGroup* group, int32_t depth);

// Table entries of a depth: 2, 16, 256, 0.
int32_t NumColorsOfDepth(int32_t depth);

// width*4*height in bytes when both are non-negative and the product fits an int32.
std::optional<size_t> PixelBufferSize(int32_t width, int32_t height);
std::optional<size_t> PixelBufferSize(const IMResourceGroup* group);

// (width*bits + 7)/8 and that times height, when non-negative and fitting an int32.
std::optional<int64_t> PackedRowBytes(int32_t width, int32_t bitsPerPixel);
std::optional<int64_t> PackedSize(int32_t width, int32_t height, int32_t bitsPerPixel);

// Engine-owned buffers: null when the memory cannot be obtained.
uint8_t* AllocateBuffer(size_t size, bool zeroed);
void FreeBuffer(uint8_t*& buffer);

// Check every slot change shares: group valid, depth in range, slot exists, optionally not a clone.
int32_t CheckSlotChange(const IMResourceGroup* group, int32_t depth, bool refuseClone);

}  // namespace gw::engine
