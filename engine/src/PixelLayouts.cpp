// Moving 32-bit slot pixels in and out in the byte layouts of other image libraries.
#include <algorithm>

#include "EngineInternal.hpp"
#include "glyphwright/engine/IMPixels.h"
#include "glyphwright/engine/IMResourceGroup.h"

using namespace gw::engine;

namespace {

// Holds the checks shared by loading and saving, run as group, slot, pixels and buffer, then
// depth. So a non-32-bit slot without pixels reports kIMErrNoPixels, not kIMErrInvalidResource.
// Returns 0 when every check passes.
int32_t CheckLayoutCall(IMResourceGroup* group, int32_t depth, const void* buffer) {
    if (!IsValidGroup(group)) return kIMErrInvalidGroup;
    if (ExistingSlot(group, depth) == nullptr) return kIMErrInvalidResource;
    if (IMResourcePixels(group, depth) == nullptr || buffer == nullptr) return kIMErrNoPixels;
    if (depth != kIMDepth32Bit) return kIMErrInvalidResource;
    return 0;
}

// Premultiplied colour back to straight colour; a colour above its alpha is not valid
// premultiplied data and is clamped.
uint8_t Unpremultiply(uint8_t value, uint8_t alpha) {
    // Zero alpha leaves no colour to recover, so 0 is returned instead of dividing by zero.
    if (alpha == 0) return 0;
    // The result is truncated: value 64 at alpha 128 gives 127.5, stored as 127, and value 200 at
    // alpha 100 gives 510, clamped to 255.
    const float straight = static_cast<float>(value) / static_cast<float>(alpha) * 255.0f;
    return static_cast<uint8_t>(std::min(straight, 255.0f));
}

}  // namespace

// Fills the 32-bit slot's top-down RGBA pixels from a caller buffer of height rows, each width * 4
// bytes.
int32_t IMLoadPixels(IMResourceGroup* group, int32_t depth, const uint8_t* source, int32_t layout) {
    if (const int32_t error = CheckLayoutCall(group, depth, source)) return error;
    uint8_t* pixels = IMResourcePixels(group, depth);
    const int32_t width = group->width;
    const int32_t height = group->height;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    // Only ARGB and premultiplied RGBA are read top-down. Bottom-up BGRA and any unrecognised
    // layout value are read with their rows reversed.
    const bool bottomUp = layout != kIMPixelLayoutARGB && layout != kIMPixelLayoutPremultipliedRGBA;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* in = source + static_cast<size_t>(bottomUp ? height - 1 - y : y) * rowBytes;
        uint8_t* out = pixels + static_cast<size_t>(y) * rowBytes;
        for (int32_t x = 0; x < width; ++x, in += 4, out += 4) {
            switch (layout) {
                case kIMPixelLayoutARGB:
                    // ARGB puts alpha first, so in[0] moves to out[3] and each colour byte moves
                    // down one place.
                    out[0] = in[1], out[1] = in[2], out[2] = in[3], out[3] = in[0];
                    break;
                case kIMPixelLayoutBGRABottomUp:
                    out[0] = in[2], out[1] = in[1], out[2] = in[0], out[3] = in[3];
                    break;
                case kIMPixelLayoutPremultipliedRGBA:
                    out[0] = Unpremultiply(in[0], in[3]);
                    out[1] = Unpremultiply(in[1], in[3]);
                    out[2] = Unpremultiply(in[2], in[3]);
                    out[3] = in[3];
                    break;
                default:
                    // Any other layout value is taken as RGBA and copied byte for byte, still with
                    // its rows reversed.
                    out[0] = in[0], out[1] = in[1], out[2] = in[2], out[3] = in[3];
                    break;
            }
        }
    }
    return 0;
}

// Writes the slot's pixels into a destination of height rows, each width * 4 bytes, reversing the
// conversions IMLoadPixels does for ARGB and bottom-up BGRA.
int32_t IMSavePixels(IMResourceGroup* group, int32_t depth, uint8_t* destination, int32_t layout) {
    if (const int32_t error = CheckLayoutCall(group, depth, destination)) return error;
    const uint8_t* pixels = IMResourcePixels(group, depth);
    const int32_t width = group->width;
    const int32_t height = group->height;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    // Layout 3 is for loading only; saving writes it like every other unknown layout.
    const bool bottomUp = layout != kIMPixelLayoutARGB;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* in = pixels + static_cast<size_t>(y) * rowBytes;
        uint8_t* out = destination + static_cast<size_t>(bottomUp ? height - 1 - y : y) * rowBytes;
        for (int32_t x = 0; x < width; ++x, in += 4, out += 4) {
            switch (layout) {
                case kIMPixelLayoutARGB:
                    // The slot's alpha, in[3], goes first to make ARGB.
                    out[0] = in[3], out[1] = in[0], out[2] = in[1], out[3] = in[2];
                    break;
                case kIMPixelLayoutBGRABottomUp:
                    // Swapping red and blue undoes itself, so loading and saving use the same
                    // assignments.
                    out[0] = in[2], out[1] = in[1], out[2] = in[0], out[3] = in[3];
                    break;
                default:
                    out[0] = in[0], out[1] = in[1], out[2] = in[2], out[3] = in[3];
                    break;
            }
        }
    }
    return 0;
}
