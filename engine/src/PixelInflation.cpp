// Turning the packed data and mask of an icon file back into a slot's RGBA pixels.
#include "EngineInternal.hpp"
#include "glyphwright/engine/IMPixels.h"
#include "glyphwright/engine/IMResourceGroup.h"

using namespace gw::engine;

namespace {

// Source rows of packed data and mask. When bottomUp is set, output row y reads source row height
// - 1 - y, so with height 16 output row 0 comes from source row 15. The strides are kept apart
// from the width because they may be larger than the packed row.
struct Rows {
    const uint8_t* data;
    int64_t dataRowBytes;
    const uint8_t* mask;
    int64_t maskRowBytes;
    int32_t height;
    bool bottomUp;

    int64_t SourceRow(int32_t y) const { return bottomUp ? height - 1 - y : y; }
    const uint8_t* DataRow(int32_t y) const { return data + SourceRow(y) * dataRowBytes; }
    const uint8_t* MaskRow(int32_t y) const { return mask + SourceRow(y) * maskRowBytes; }
};

// Tests bit x of a 1-bit row, counted from the most significant bit: x = 10 tests byte 1 against
// 0x20.
inline bool MaskBit(const uint8_t* maskRow, int32_t x) { return (maskRow[x >> 3] & (0x80 >> (x & 7))) != 0; }

// Calls inflate(dataRow, maskRow, x, out) for every pixel, out pointing at the slot's RGBA pixel.
template <typename PixelInflater>
void ForEachPixel(const Rows& rows, int32_t width, uint8_t* pixels, PixelInflater inflate) {
    for (int32_t y = 0; y < rows.height; ++y) {
        const uint8_t* data = rows.DataRow(y);
        const uint8_t* mask = rows.mask != nullptr ? rows.MaskRow(y) : nullptr;
        // Output rows are always top-down and tightly packed at width * 4 bytes, whatever the
        // source order and stride.
        uint8_t* out = pixels + static_cast<size_t>(y) * width * 4;
        for (int32_t x = 0; x < width; ++x, out += 4) inflate(data, mask, x, out);
    }
}

void InflateMac32(const Rows& rows, int32_t width, uint8_t* pixels) {
    // Byte 0 of each 4-byte data pixel is skipped, and alpha is the whole mask byte, one per
    // pixel.
    ForEachPixel(rows, width, pixels, [](const uint8_t* data, const uint8_t* mask, int32_t x, uint8_t* out) {
        out[0] = data[x * 4 + 1];
        out[1] = data[x * 4 + 2];
        out[2] = data[x * 4 + 3];
        out[3] = mask[x];
    });
}

void InflateWindows32(const Rows& rows, int32_t width, uint8_t* pixels) {
    // The source is blue, green, red, alpha. The mask is never read here, because alpha comes from
    // the fourth data byte.
    ForEachPixel(rows, width, pixels, [](const uint8_t* data, const uint8_t*, int32_t x, uint8_t* out) {
        out[0] = data[x * 4 + 2];
        out[1] = data[x * 4 + 1];
        out[2] = data[x * 4];
        out[3] = data[x * 4 + 3];
    });
}

void Inflate24(const Rows& rows, int32_t width, uint8_t* pixels) {
    ForEachPixel(rows, width, pixels, [](const uint8_t* data, const uint8_t* mask, int32_t x, uint8_t* out) {
        out[0] = data[x * 3 + 2];
        out[1] = data[x * 3 + 1];
        out[2] = data[x * 3];
        // A set mask bit makes the pixel fully transparent and a clear bit makes it fully opaque.
        out[3] = MaskBit(mask, x) ? 0 : 255;
    });
}

void InflateIndexed(const Rows& rows, int32_t width, int32_t bits, const uint8_t* table, int32_t numColors,
                    bool windows, uint8_t* pixels) {
    const int32_t pixelsPerByte = 8 / bits;
    // Keeps the low bits of each packed index: with 16 colours the mask is 0xF.
    const int32_t indexMask = numColors - 1;
    // The mask bit means the opposite in each layout: in the Windows layout a set bit is
    // transparent, otherwise a set bit is opaque.
    const uint8_t alphaWhenSet = windows ? 0 : 255;
    ForEachPixel(rows, width, pixels, [&](const uint8_t* data, const uint8_t* mask, int32_t x, uint8_t* out) {
        // Pixels are packed from the high bits down. With 4 bits, pixelsPerByte is 2, so x = 2
        // gives shift 4 and x = 3 gives shift 0, the high and low nibbles of data[1].
        const int32_t shift = (pixelsPerByte - 1 - x % pixelsPerByte) * bits;
        // Table entries are 3 bytes each and are copied unchanged into the first three output
        // bytes.
        const uint8_t* entry = table + ((data[x / pixelsPerByte] >> shift) & indexMask) * 3;
        out[0] = entry[0];
        out[1] = entry[1];
        out[2] = entry[2];
        out[3] = MaskBit(mask, x) ? alphaWhenSet : static_cast<uint8_t>(255 - alphaWhenSet);
    });
}

}  // namespace

int32_t IMInflatePixels(IMResourceGroup* group, int32_t depth, const uint8_t* data, int32_t dataRowBytes,
                        const uint8_t* mask, int32_t maskRowBytes, int32_t bitCount, int32_t windows) {
    // Checks run in the order group, slot, pixels, colour table, and the first failure's code is
    // returned; only the 32-bit depth may lack a table.
    if (!IsValidGroup(group)) return kIMErrInvalidGroup;
    if (ExistingSlot(group, depth) == nullptr) return kIMErrInvalidResource;
    uint8_t* pixels = IMResourcePixels(group, depth);
    if (pixels == nullptr) return kIMErrNoPixels;
    const uint8_t* table = IMResourceColors(group, depth);
    if (depth != kIMDepth32Bit && table == nullptr) return kIMErrNoColors;

    // A bit count of 24 overrides the slot's depth: the data is 3 bytes per pixel with a 1-bit
    // mask, even in a palette slot, whose table is still required above.
    const bool twentyFour = bitCount == 24;
    const int32_t dataBits = twentyFour ? 24 : IMReducedDataBitsPerPixel(group, depth);
    const int32_t maskBits = twentyFour ? 1 : IMReducedMaskBitsPerPixel(group, depth);
    const bool windowsLayout = windows != 0;
    // The 32-bit Windows layout carries alpha in its data, so it is the only case that reads no
    // mask and accepts a null mask pointer.
    const bool maskRead = !(depth == kIMDepth32Bit && !twentyFour && windowsLayout);
    // Rows shorter than the image's would make one row's reads run into the next or past the buffer.
    const auto dataNeeded = PackedRowBytes(group->width, dataBits);
    const auto maskNeeded = PackedRowBytes(group->width, maskBits);
    if (data == nullptr || (maskRead && mask == nullptr)) return kIMErrNoPixels;
    if (!dataNeeded || dataRowBytes < *dataNeeded) return kIMErrOutOfBounds;
    if (maskRead && (!maskNeeded || maskRowBytes < *maskNeeded)) return kIMErrOutOfBounds;

    const int32_t width = group->width;
    // 24-bit data exists only in the Windows layout; it is read that way whatever the flag.
    const Rows rows{data,         dataRowBytes,  maskRead ? mask : nullptr,
                    maskRowBytes, group->height, windowsLayout || twentyFour};
    // Exactly one inflater runs, and 24-bit is tested first so it takes precedence over the slot's
    // depth.
    if (twentyFour) {
        Inflate24(rows, width, pixels);
    } else if (depth == kIMDepth32Bit) {
        windowsLayout ? InflateWindows32(rows, width, pixels) : InflateMac32(rows, width, pixels);
    } else {
        InflateIndexed(rows, width, dataBits, table, IMResourceNumColors(group, depth), windowsLayout, pixels);
    }
    return 0;
}
