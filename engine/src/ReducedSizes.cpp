// Sizes of packed 1-, 4-, 8- and 32-bit data and masks of a slot.
#include "EngineInternal.hpp"
#include "glyphwright/engine/IMResourceGroup.h"

using namespace gw::engine;

namespace {

// Bits per pixel, one entry per depth index. The 32-bit depth's 8-bit mask is one alpha byte per
// pixel, as Reduce32Bit writes it.
constexpr int32_t kDataBits[kIMNumDepths] = {1, 4, 8, 32};
constexpr int32_t kMaskBits[kIMNumDepths] = {1, 1, 1, 8};

int32_t BitsOf(const IMResourceGroup* group, int32_t depth, const int32_t (&bits)[kIMNumDepths]) {
    // An invalid group or an out-of-range depth yields 0, which RowBytes and Size return as 0.
    return IsValidGroup(group) && IsDepthInRange(depth) ? bits[depth] : 0;
}

int32_t RowBytes(const IMResourceGroup* group, int32_t depth, const int32_t (&bits)[kIMNumDepths]) {
    const int32_t bitsPerPixel = BitsOf(group, depth, bits);
    if (bitsPerPixel == 0) return 0;
    // An empty result from PackedRowBytes also gives 0, so a caller cannot tell it apart from an
    // invalid group.
    const auto rowBytes = PackedRowBytes(group->width, bitsPerPixel);
    return rowBytes ? static_cast<int32_t>(*rowBytes) : 0;
}

int32_t Size(const IMResourceGroup* group, int32_t depth, const int32_t (&bits)[kIMNumDepths]) {
    const int32_t bitsPerPixel = BitsOf(group, depth, bits);
    if (bitsPerPixel == 0) return 0;
    const auto size = PackedSize(group->width, group->height, bitsPerPixel);
    return size ? static_cast<int32_t>(*size) : 0;
}

}  // namespace

// Returns 1, 4, 8 or 32 according to the depth index, or 0 for an invalid group or depth.
int32_t IMReducedDataBitsPerPixel(const IMResourceGroup* group, int32_t depth) {
    return BitsOf(group, depth, kDataBits);
}

int32_t IMReducedMaskBitsPerPixel(const IMResourceGroup* group, int32_t depth) {
    return BitsOf(group, depth, kMaskBits);
}

int32_t IMReducedDataRowBytes(const IMResourceGroup* group, int32_t depth) { return RowBytes(group, depth, kDataBits); }

int32_t IMReducedMaskRowBytes(const IMResourceGroup* group, int32_t depth) { return RowBytes(group, depth, kMaskBits); }

int32_t IMReducedDataSize(const IMResourceGroup* group, int32_t depth) { return Size(group, depth, kDataBits); }

int32_t IMReducedMaskSize(const IMResourceGroup* group, int32_t depth) { return Size(group, depth, kMaskBits); }
