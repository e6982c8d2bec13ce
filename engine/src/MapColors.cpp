// Giving a slot the colour table of its colour type.
#include <array>
#include <memory>
#include <new>

#include "glyphwright/engine/IMColorTables.hpp"
#include "glyphwright/engine/IMResourceGroup.h"

using namespace gw::engine;

namespace {

// Adaptive tables have this many entries of three bytes each, and the median cut asks for this
// many boxes.
constexpr int32_t kAdaptiveEntries = 256;

// Builds a histogram from the 8-bit slot's four-byte pixels and cuts it into up to 256 boxes. It
// then sets the resulting table on the slot. count receives the number of boxes actually made,
// which can be fewer than 256.
int32_t MapAdaptiveColors(IMResourceGroup* group, int32_t* count) {
    const uint8_t* pixels = IMResourcePixels(group, kIMDepth8Bit);
    if (pixels == nullptr) return kIMErrNoPixels;
    // The {} value-initialises every cell count to zero, so the histogram needs no separate
    // clearing; nothrow turns an allocation failure into an error return instead of an exception.
    std::unique_ptr<IMColorHistogram> histogram(new (std::nothrow) IMColorHistogram{});
    if (histogram == nullptr) return kIMErrNoPixels;
    AddColors(pixels, IMResourceGroupWidth(group), IMResourceGroupHeight(group), IMResourceGroupPixelsRowBytes(group),
              histogram.get());
    std::array<IMColorBox, kAdaptiveEntries> boxes{};
    std::array<uint8_t, kAdaptiveEntries * 3> table{};
    ColorsToColorTable(histogram.get(), boxes.data(), kAdaptiveEntries, table.data(), count);
    return IMSetResourceColors(group, kIMDepth8Bit, table.data());
}

}  // namespace

int32_t IMMapColors(IMResourceGroup* group, int32_t depth, int32_t* count) {
    const int32_t colorType = IMResourceColorType(group, depth);
    // count reports the slot's current number of colours before any check, so it is set even when
    // an error is returned.
    if (count != nullptr) *count = IMResourceNumColors(group, depth);
    if (depth == kIMDepth32Bit) return kIMErrBadColorType;

    const uint8_t* table = nullptr;
    // 1- and 4-bit slots only have fixed Mac and Windows tables; an adaptive type is rejected for
    // them.
    if (depth == kIMDepth1Bit || depth == kIMDepth4Bit) {
        const bool oneBit = depth == kIMDepth1Bit;
        switch (colorType) {
            case kIMColorTypeMac:
                table = oneBit ? Mac1Bit : Mac4Bit;
                break;
            case kIMColorTypeWindows:
                table = oneBit ? Win1Bit : Win4Bit;
                break;
            case kIMColorTypeAdaptive:
                return kIMErrBadColorType;
            default:
                return colorType;
        }
    } else if (depth == kIMDepth8Bit) {
        switch (colorType) {
            case kIMColorTypeMac:
                table = Mac8Bit;
                break;
            case kIMColorTypeWindows:
                table = Win8Bit;
                break;
            case kIMColorTypeAdaptive:
                return MapAdaptiveColors(group, count);
            default:
                return colorType;
        }
    } else {
        return colorType;
    }
    // Fixed tables are used as given; only the 8-bit adaptive case builds its own table.
    return IMSetResourceColors(group, depth, table);
}
