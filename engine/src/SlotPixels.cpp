// Filling a slot's pixel buffer: capture from a source image, blank allocation, copy between groups.
#include <cstring>

#include "EngineInternal.hpp"
#include "glyphwright/engine/IMResourceGroup.h"

using namespace gw::engine;

namespace {

// Scans the width by height window at (x0, y0) of a 4-byte-per-pixel image with the given row
// stride. It returns true at the first pixel whose fourth byte is nonzero.
bool WindowHasVisiblePixel(const uint8_t* source, int64_t x0, int64_t y0, int64_t width, int64_t height,
                           int64_t rowBytes) {
    for (int64_t row = 0; row < height; ++row) {
        const uint8_t* pixel = source + (y0 + row) * rowBytes + x0 * 4;
        for (int64_t column = 0; column < width; ++column, pixel += 4) {
            if (pixel[3] != 0) return true;
        }
    }
    return false;
}

}  // namespace

int32_t IMSetResourcePixels(IMResourceGroup* group, int32_t depth, const uint8_t* source, int32_t x, int32_t y,
                            int32_t sourceWidth, int32_t sourceHeight, int32_t sourceRowBytes) {
    if (const int32_t error = CheckSlotChange(group, depth, true)) return error;
    IMResource& slot = group->resources[depth];
    // An adaptive slot's color table is dropped together with its pixels.
    if (slot.colorType == kIMColorTypeAdaptive) FreeBuffer(slot.colors);
    // Both frees happen before any check, so every failure below leaves the slot without pixels.
    FreeBuffer(slot.pixels);

    // 64-bit so that offsets near the int32 limits cannot wrap into the source.
    const int64_t width = group->width;
    const int64_t height = group->height;
    // The window starts at the slot offset plus (x, y). For example, offset 10, x 5 and group
    // width 32 give x0 15, which needs a sourceWidth of at least 47.
    const int64_t x0 = int64_t{slot.offsetX} + x;
    const int64_t y0 = int64_t{slot.offsetY} + y;
    if (x0 < 0 || y0 < 0 || x0 + width > sourceWidth || y0 + height > sourceHeight) return kIMErrOutOfBounds;
    if (source == nullptr) return kIMErrNoPixels;
    // Rows shorter than the image would make the window overlap the next row or run off the buffer.
    if (int64_t{sourceRowBytes} < int64_t{sourceWidth} * 4) return kIMErrOutOfBounds;
    // A group too large for any buffer is refused before its window is scanned.
    const auto size = PixelBufferSize(group);
    if (!size) return kIMErrNoPixels;
    // A fully transparent window is refused with kIMErrNoPixels, and no buffer is allocated.
    if (!WindowHasVisiblePixel(source, x0, y0, width, height, sourceRowBytes)) return kIMErrNoPixels;

    slot.pixels = AllocateBuffer(*size, false);
    if (slot.pixels == nullptr) return kIMErrNoPixels;
    // Destination rows are packed at width * 4 bytes. Source rows advance by sourceRowBytes, which
    // may be larger.
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (int64_t row = 0; row < height; ++row) {
        std::memcpy(slot.pixels + row * rowBytes, source + (y0 + row) * sourceRowBytes + x0 * 4, rowBytes);
    }
    return 0;
}

int32_t IMAllocateResourceColorsAndPixels(IMResourceGroup* group, int32_t depth) {
    if (const int32_t error = CheckSlotChange(group, depth, true)) return error;
    IMResource& slot = group->resources[depth];
    FreeBuffer(slot.colors);
    FreeBuffer(slot.pixels);
    const int32_t numColors = NumColorsOfDepth(depth);
    if (numColors > 0) {
        slot.colors = AllocateBuffer(static_cast<size_t>(numColors) * 3, true);
        // Failing here leaves both buffers empty, because the pixels were freed above.
        if (slot.colors == nullptr) return kIMErrNoColors;
    }
    const auto size = PixelBufferSize(group);
    if (size) slot.pixels = AllocateBuffer(*size, true);
    // This also catches a size refused by PixelBufferSize. Colors are then freed as well, so a
    // failure leaves neither buffer.
    if (slot.pixels == nullptr) {
        FreeBuffer(slot.colors);
        return kIMErrNoPixels;
    }
    return 0;
}

int32_t IMDuplicatePixels(IMResourceGroup* source, IMResourceGroup* destination, int32_t depth) {
    if (!IsValidGroup(source) || !IsValidGroup(destination)) return kIMErrInvalidGroup;
    if (ExistingSlot(source, depth) == nullptr || ExistingSlot(destination, depth) == nullptr) {
        return kIMErrInvalidResource;
    }
    // A clone in either group is refused.
    if (IMResourceIsClone(source, depth) != 0 || IMResourceIsClone(destination, depth) != 0) {
        return kIMErrResourceIsClone;
    }
    if (source->width != destination->width || source->height != destination->height ||
        source->state != destination->state) {
        return kIMErrGroupMismatch;
    }
    // Copying a group onto itself would free the very buffers it reads, so it returns before any
    // buffer is touched.
    if (source == destination) return 0;

    const IMResource& from = source->resources[depth];
    IMResource& to = destination->resources[depth];
    FreeBuffer(to.colors);
    const size_t tableBytes = static_cast<size_t>(NumColorsOfDepth(depth)) * 3;
    // The destination keeps no table when the source has none or the depth has no colors.
    if (from.colors != nullptr && tableBytes > 0) {
        to.colors = AllocateBuffer(tableBytes, false);
        // A failure here returns before the pixels are freed, so the destination keeps its old
        // pixels but loses its table.
        if (to.colors == nullptr) return kIMErrNoColors;
        std::memcpy(to.colors, from.colors, tableBytes);
    }
    FreeBuffer(to.pixels);
    if (from.pixels != nullptr) {
        const auto size = PixelBufferSize(source);
        if (size) to.pixels = AllocateBuffer(*size, false);
        // memcpy is reached only after an allocation succeeded, and that needs a size. So *size is
        // never read when PixelBufferSize refused.
        if (to.pixels == nullptr) return kIMErrNoPixels;
        std::memcpy(to.pixels, from.pixels, *size);
    }
    return 0;
}
