// Asking the host for the layer, and the records that describe it to the editor.
#include <algorithm>
#include <cstring>

#include "glyphwright/filter/plugin_entry.h"
#include "glyphwright/filter/plugin_state.hpp"

namespace gw::filter {
namespace {

// 1.0 in 16.16 fixed point, so input and mask are requested without scaling.
constexpr Fixed kUnitRate = 0x10000;

// A zero width or height counts as empty.
bool emptyOrInverted(const VRect& r) { return r.right <= r.left || r.bottom <= r.top; }

bool insideImage(const VRect& r, const VPoint& imageSize) {
    // Right and bottom are exclusive and may equal the image size.
    return !emptyOrInverted(r) && r.left >= 0 && r.top >= 0 && r.right <= imageSize.h && r.bottom <= imageSize.v;
}

// The last byte of a width x height buffer of 4-byte pixels lies within the
// rows the host described.
bool rowsHoldPixels(int32_t rowBytes, int32_t columnBytes, int64_t width) {
    // A column stride under 4 would overlap pixels, and a non-positive row stride cannot hold any.
    if (columnBytes < 4 || rowBytes <= 0) return false;
    // 64-bit so that a large width cannot overflow. For example, width 100 with 4-byte columns
    // ends at byte 400, which needs rowBytes of at least 400.
    return (width - 1) * int64_t{columnBytes} + 4 <= int64_t{rowBytes};
}

void copyHandleText(Handle handle, char* name) {
    const int32_t size = sPSHandle->getSizeProc(handle);
    if (size > 0) {
        const char* bytes = sPSHandle->lockProc(handle, false);
        if (bytes != nullptr) {
            // At most kLayerNameCapacity - 1 bytes are copied, stopping at an embedded NUL. The
            // name is always terminated once bytes are read.
            const auto limit = std::min<std::size_t>(static_cast<std::size_t>(size), kLayerNameCapacity - 1);
            const auto* end = static_cast<const char*>(std::memchr(bytes, '\0', limit));
            const std::size_t length = end != nullptr ? static_cast<std::size_t>(end - bytes) : limit;
            std::memcpy(name, bytes, length);
            name[length] = '\0';
        }
    }
    // The handle is unlocked and disposed whatever happened above, so this routine takes over the
    // handle from its caller.
    sPSHandle->unlockProc(handle);
    sPSHandle->disposeProc(handle);
}

bool handleSuiteUsable() {
    // These are exactly the four procs that copyHandleText calls.
    return sPSHandle != nullptr && sPSHandle->getSizeProc != nullptr && sPSHandle->lockProc != nullptr &&
           sPSHandle->unlockProc != nullptr && sPSHandle->disposeProc != nullptr;
}

}  // namespace

void ReadTargetLayer(LayerRecord* layer) {
    layer->name[0] = '\0';
    layer->layerIndex = 0;
    if (sPSProperty == nullptr || sPSProperty->getPropertyProc == nullptr) return;
    intptr_t index = 0;
    // If the index query fails, the record keeps index 0 and an empty name.
    if (sPSProperty->getPropertyProc(kPhotoshopSignature, propTargetLayerIndex, 0, &index, nullptr) != noErr) return;
    layer->layerIndex = static_cast<int32_t>(index);
    intptr_t unused = 0;
    Handle name = nullptr;
    // The name is asked for the index just obtained.
    if (sPSProperty->getPropertyProc(kPhotoshopSignature, propLayerName, layer->layerIndex, &unused, &name) != noErr ||
        name == nullptr || !handleSuiteUsable()) {
        return;
    }
    copyHandleText(name, layer->name);
}

namespace {

// The fields both records share: the document and the described rectangle.
LayerRecord recordOfRect(const VRect& rect) {
    const FilterRecord& r = *gFilterRecord;
    LayerRecord layer{};
    layer.imageWidth = r.imageSize.h;
    layer.imageHeight = r.imageSize.v;
    layer.bitsPerSample = 8;
    layer.left = rect.left;
    layer.top = rect.top;
    // No check is made for inverted rectangles here; callEditor runs LayerBuffersUsable before
    // either record is built.
    layer.width = rect.right - rect.left;
    layer.height = rect.bottom - rect.top;
    return layer;
}

}  // namespace

LayerRecord DialogLayerRecord() {
    LayerRecord layer = recordOfRect(gFilterRecord->filterRect);
    ReadTargetLayer(&layer);
    layer.columnBytes = 4;
    // The dialog reads input through inRowBytes with packed 4-byte columns, matching the four
    // planes LoadLayerImage requests.
    layer.rowBytes = gFilterRecord->inRowBytes;
    return layer;
}

LayerRecord ImageLayerRecord() {
    LayerRecord layer = recordOfRect(gFilterRecord->inRect);
    std::strcpy(layer.name, "Unknown");
    layer.layerIndex = 0;
    // The image record describes the output buffer, with the host's own column and row strides and
    // a fixed name.
    layer.columnBytes = gFilterRecord->outColumnBytes;
    layer.rowBytes = gFilterRecord->outRowBytes;
    return layer;
}

bool LayerBuffersUsable(const FilterRecord& r, bool needInput) {
    if (!insideImage(r.filterRect, r.imageSize) || !insideImage(r.inRect, r.imageSize) ||
        !insideImage(r.outRect, r.imageSize)) {
        return false;
    }
    // The input rectangle's size is the reference. filterRect and outRect must match it, so one
    // width and height serve every buffer.
    const int64_t width = int64_t{r.inRect.right} - r.inRect.left;
    const int64_t height = int64_t{r.inRect.bottom} - r.inRect.top;
    if (int64_t{r.filterRect.right} - r.filterRect.left != width ||
        int64_t{r.filterRect.bottom} - r.filterRect.top != height ||
        int64_t{r.outRect.right} - r.outRect.left != width || int64_t{r.outRect.bottom} - r.outRect.top != height) {
        return false;
    }
    // Output is always required. Input is checked only when needInput is set, which ShowEditor
    // does and FetchImage does not.
    if (r.outData == nullptr || !rowsHoldPixels(r.outRowBytes, r.outColumnBytes, width)) return false;
    if (needInput && (r.inData == nullptr || !rowsHoldPixels(r.inRowBytes, 4, width))) return false;
    return true;
}

}  // namespace gw::filter

using namespace gw::filter;

extern "C" OSErr LoadLayerImage(void) {
    if (gFilterRecord == nullptr) return errPlugInHostInsufficient;
    FilterRecord& r = *gFilterRecord;
    // Input and output both cover the whole filter rectangle, as planes 0 to 3.
    r.inRect = r.filterRect;
    r.outRect = r.filterRect;
    r.outLoPlane = 0;
    r.inLoPlane = 0;
    r.outHiPlane = 3;
    r.inHiPlane = 3;
    if (r.haveMask) r.maskRect = r.inRect;
    r.inputRate = kUnitRate;
    if (r.haveMask) r.maskRate = kUnitRate;
    r.inputPadding = -1;
    r.outputPadding = -1;
    if (r.haveMask) r.maskPadding = 0;
    // Without advanceState, the request fields have already been written but nothing is fetched.
    if (r.advanceState == nullptr) return errPlugInHostInsufficient;
    return r.advanceState();
}
