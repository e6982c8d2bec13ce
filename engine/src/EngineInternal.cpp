/*
 * Holds the engine's shared checks and size arithmetic. It finds existing slots in valid groups,
 * follows clone slots to the slot whose data a depth uses, and gives the table size of each depth.
 * It also works out pixel and packed sizes, rejecting negative values and results past the int32
 * range, and allocates and frees engine buffers. CheckSlotChange fixes the order of checks: group
 * first, then depth and existence, then the clone flag.
 */
#include "EngineInternal.hpp"

#include <cstring>
#include <limits>
#include <new>

#include "glyphwright/engine/IMResourceGroup.h"

namespace gw::engine {

const IMResource* ExistingSlot(const IMResourceGroup* group, int32_t depth) {
    if (!IsValidGroup(group) || !IsDepthInRange(depth)) return nullptr;
    const IMResource& slot = group->resources[depth];
    return slot.exists ? &slot : nullptr;
}

IMResource* ExistingSlot(IMResourceGroup* group, int32_t depth) {
    // The non-const overload reuses the const look-up; the cast only gives back the constness the
    // caller already had.
    return const_cast<IMResource*>(ExistingSlot(static_cast<const IMResourceGroup*>(group), depth));
}

int32_t EffectiveSlotIndex(const IMResourceGroup* group, int32_t depth) {
    if (!IsValidGroup(group) || !IsDepthInRange(depth)) return -1;
    // Walks upward from depth past cloned slots. For example, with depth 1 a clone and depth 2 its
    // own, depth 1 resolves to 2. Depth 3 ends the walk whatever its clone flag.
    for (int32_t e = depth; e < kIMNumDepths; ++e) {
        if (e == kIMDepth32Bit) return group->resources[e].exists ? e : -1;
        if (group->resources[e].exists && IMResourceIsClone(group, e) == 0) return e;
    }
    return -1;
}

int32_t NumColorsOfDepth(int32_t depth) {
    switch (depth) {
        case kIMDepth1Bit:
            return 2;
        case kIMDepth4Bit:
            return 16;
        case kIMDepth8Bit:
            return 256;
        default:
            return 0;
    }
}

namespace {
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
}

std::optional<size_t> PixelBufferSize(int32_t width, int32_t height) {
    if (width < 0 || height < 0) return std::nullopt;
    // width*4 fits 34 bits, height 31: the product fits 65 bits only in theory, so check.
    int64_t size = 0;
    // For example, width 100 and height 50 give 20000 bytes. Width 32768 and height 16384 give
    // 2^31, which is past the int32 maximum, so there is no size.
    if (__builtin_mul_overflow(int64_t{width} * 4, int64_t{height}, &size) || size > kInt32Max) {
        return std::nullopt;
    }
    return static_cast<size_t>(size);
}

std::optional<size_t> PixelBufferSize(const IMResourceGroup* group) {
    if (!IsValidGroup(group)) return std::nullopt;
    return PixelBufferSize(group->width, group->height);
}

std::optional<int64_t> PackedRowBytes(int32_t width, int32_t bitsPerPixel) {
    if (width < 0 || bitsPerPixel <= 0) return std::nullopt;
    // Rounds up to whole bytes: width 10 at 1 bit per pixel gives (10 + 7) / 8 = 2 bytes.
    const int64_t rowBytes = (int64_t{width} * bitsPerPixel + 7) / 8;
    if (rowBytes > kInt32Max) return std::nullopt;
    return rowBytes;
}

std::optional<int64_t> PackedSize(int32_t width, int32_t height, int32_t bitsPerPixel) {
    const auto rowBytes = PackedRowBytes(width, bitsPerPixel);
    if (!rowBytes || height < 0) return std::nullopt;
    int64_t size = 0;
    if (__builtin_mul_overflow(*rowBytes, int64_t{height}, &size) || size > kInt32Max) {
        return std::nullopt;
    }
    return size;
}

uint8_t* AllocateBuffer(size_t size, bool zeroed) {
    // Never a null pointer for an empty buffer: a slot of a 0-sized group still "has pixels".
    uint8_t* buffer = new (std::nothrow) uint8_t[size == 0 ? 1 : size];
    // An empty request zeroes the single byte actually allocated.
    if (buffer != nullptr && zeroed) std::memset(buffer, 0, size == 0 ? 1 : size);
    return buffer;
}

void FreeBuffer(uint8_t*& buffer) {
    delete[] buffer;
    buffer = nullptr;
}

int32_t CheckSlotChange(const IMResourceGroup* group, int32_t depth, bool refuseClone) {
    if (!IsValidGroup(group)) return kIMErrInvalidGroup;
    if (!IsDepthInRange(depth) || !group->resources[depth].exists) return kIMErrInvalidResource;
    // The clone check runs only when asked for, after the slot is known to exist.
    if (refuseClone && IMResourceIsClone(group, depth) != 0) return kIMErrResourceIsClone;
    return 0;
}

}  // namespace gw::engine
