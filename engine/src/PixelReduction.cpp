// Preview of a palette slot (IMMapPixels) and packing of slot pixels into icon data (IMReducePixels).
#include <cstring>

#include "EngineInternal.hpp"
#include "NearestColor.hpp"
#include "glyphwright/engine/IMPixels.h"
#include "glyphwright/engine/IMResourceGroup.h"

using namespace gw::engine;

namespace {

// Mac slots keep every pixel whose alpha is not 0; the others honour the caller's threshold.
uint8_t OpaqueThreshold(const IMResourceGroup* group, int32_t depth, uint8_t threshold) {
    // Example: with threshold 128 on a non-Mac slot, alpha 127 counts as transparent. A threshold
    // of 0 becomes 1, so then only alpha 0 is transparent.
    return IMResourceColorType(group, depth) != kIMColorTypeMac && threshold != 0 ? threshold : 1;
}

// Returns the index of the first entry whose three bytes are all 0, or numColors when the table
// has no such entry.
int32_t FirstBlackIndex(const uint8_t* table, int32_t numColors) {
    for (int32_t i = 0; i < numColors; ++i) {
        if (table[i * 3] == 0 && table[i * 3 + 1] == 0 && table[i * 3 + 2] == 0) return i;
    }
    return numColors;
}

// The entry after the first black one; kept inside the table (and so inside the bit width)
// when black is the last entry or missing.
int32_t ReservedTransparentIndex(int32_t firstBlack, int32_t numColors) {
    // With 16 colours: black at index 0 gives 1, black at 15 gives 14, and no black (firstBlack
    // 16) gives 15.
    if (firstBlack + 1 < numColors) return firstBlack + 1;
    if (firstBlack == numColors - 1) return numColors - 2;
    return numColors - 1;
}

// Writes, for each pixel, 4 data bytes (a 0, then the three colour bytes) and one mask byte
// holding alpha, the layout InflateMac32 reads back. Pixels with alpha 0 get their colour bytes
// zeroed.
void Reduce32Bit(const IMResourceGroup* group, const uint8_t* pixels, uint8_t* data, uint8_t* mask) {
    const size_t count = static_cast<size_t>(group->width) * static_cast<size_t>(group->height);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* pixel = pixels + i * 4;
        uint8_t* out = data + i * 4;
        const bool visible = pixel[3] != 0;
        out[0] = 0;
        out[1] = visible ? pixel[0] : 0;
        out[2] = visible ? pixel[1] : 0;
        out[3] = visible ? pixel[2] : 0;
        mask[i] = pixel[3];
    }
}

// Inputs for PackIndices: the top-down RGBA source, the output rows at their own strides, the
// alpha at or above which a pixel is opaque, and the index written for every other pixel.
struct RowPacking {
    const uint8_t* pixels;
    uint8_t* data;
    uint8_t* mask;
    int32_t width, height;
    size_t dataRowBytes, maskRowBytes;
    uint8_t opaqueThreshold;
    int32_t transparentIndex;
};

// Palette indices packed from the most significant bits, the opaque bit likewise into the mask;
// the unused low bits of a row's last byte stay 0.
template <int32_t kBits>
void PackIndices(const RowPacking& p, NearestColorFinder& finder) {
    NearestColorFinder::Lookup lookup(finder);
    constexpr int32_t kPixelsPerByte = 8 / kBits;
    for (int32_t y = 0; y < p.height; ++y) {
        const uint8_t* pixel = p.pixels + static_cast<size_t>(y) * p.width * 4;
        uint8_t* dataRow = p.data + y * p.dataRowBytes;
        uint8_t* maskRow = p.mask + y * p.maskRowBytes;
        // Each row is cleared first because indices and mask bits are only ORed in.
        std::memset(dataRow, 0, p.dataRowBytes);
        std::memset(maskRow, 0, p.maskRowBytes);
        for (int32_t x = 0; x < p.width; ++x, pixel += 4) {
            // A transparent pixel keeps the reserved index and a clear mask bit. An opaque pixel
            // gets its nearest table colour and a set bit.
            int32_t index = p.transparentIndex;
            if (pixel[3] >= p.opaqueThreshold) {
                index = lookup.FindPixel(pixel);
                maskRow[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
            }
            // With kBits 4, x = 5 gives shift 0 in byte 2. With kBits 1, x = 10 gives shift 5 in
            // byte 1.
            const int32_t shift = (kPixelsPerByte - 1 - x % kPixelsPerByte) * kBits;
            dataRow[x / kPixelsPerByte] |= static_cast<uint8_t>(index << shift);
        }
    }
}

}  // namespace

// Replaces each pixel with its nearest table colour and an alpha of either 255 or 0. The
// destination holds width * height * 4 bytes and may be the slot's own pixels.
int32_t IMMapPixels(IMResourceGroup* group, int32_t depth, uint8_t* destination, uint8_t threshold) {
    if (!IsValidGroup(group)) return kIMErrInvalidGroup;
    // 32-bit slots have no table to map to, so they are refused before the slot is looked up.
    if (depth == kIMDepth32Bit) return kIMErrCannotReduce;
    if (ExistingSlot(group, depth) == nullptr) return kIMErrInvalidResource;
    const uint8_t* pixels = IMResourcePixels(group, depth);
    if (pixels == nullptr || destination == nullptr) return kIMErrNoPixels;
    const uint8_t* table = IMResourceColors(group, depth);
    if (table == nullptr) return kIMErrNoColors;

    const uint8_t opaque = OpaqueThreshold(group, depth, threshold);
    // Passes -1 as the excluded entry, the same value IMReducePixels uses when no transparent
    // index is requested.
    NearestColorFinder& finder = FinderForTable(table, IMResourceNumColors(group, depth), -1);
    NearestColorFinder::Lookup lookup(finder);
    const size_t count = static_cast<size_t>(group->width) * static_cast<size_t>(group->height);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* pixel = pixels + i * 4;
        const uint8_t alpha = pixel[3] >= opaque ? 255 : 0;  // read before the write, which may overlap it
        const uint8_t index = lookup.FindPixel(pixel);
        uint8_t* out = destination + i * 4;
        // The entry's colour bytes in one copy; its index byte is then replaced by the alpha.
        std::memcpy(out, &lookup.ColorOf(index), 4);
        out[3] = alpha;
    }
    finder.ReleaseSpareMemory();
    return 0;
}

// Packs the slot into icon data and mask. A 32-bit slot gets 4 data bytes plus one mask byte per
// pixel. A palette slot gets 1-, 4- or 8-bit indices and a 1-bit mask, written at the
// IMReducedDataRowBytes and IMReducedMaskRowBytes strides.
int32_t IMReducePixels(IMResourceGroup* group, int32_t depth, uint8_t* data, uint8_t* mask, uint8_t threshold,
                       int32_t* transparentIndex) {
    if (!IsValidGroup(group)) return kIMErrInvalidGroup;
    if (ExistingSlot(group, depth) == nullptr) return kIMErrInvalidResource;
    const uint8_t* pixels = IMResourcePixels(group, depth);
    if (pixels == nullptr || data == nullptr || mask == nullptr) return kIMErrNoPixels;
    if (depth == kIMDepth32Bit) {
        // 32-bit data uses no table, so the reported transparent index is fixed at 1.
        if (transparentIndex != nullptr) *transparentIndex = 1;
        Reduce32Bit(group, pixels, data, mask);
        return 0;
    }
    const uint8_t* table = IMResourceColors(group, depth);
    if (table == nullptr) return kIMErrNoColors;

    const int32_t numColors = IMResourceNumColors(group, depth);
    const int32_t firstBlack = FirstBlackIndex(table, numColors);
    // When no index is requested, transparent pixels take the first black entry, or entry 0 when
    // the table has no black, and no entry is excluded.
    int32_t transparent = firstBlack < numColors ? firstBlack : 0;
    int32_t excluded = -1;
    if (transparentIndex != nullptr) {
        // When the caller asks for an index, the entry chosen next to black is used for
        // transparent pixels, reported to the caller, and handed to FinderForTable as the excluded
        // entry.
        transparent = excluded = ReservedTransparentIndex(firstBlack, numColors);
        *transparentIndex = transparent;
    }

    const RowPacking packing{pixels,
                             data,
                             mask,
                             group->width,
                             group->height,
                             static_cast<size_t>(IMReducedDataRowBytes(group, depth)),
                             static_cast<size_t>(IMReducedMaskRowBytes(group, depth)),
                             OpaqueThreshold(group, depth, threshold),
                             transparent};
    NearestColorFinder& finder = FinderForTable(table, numColors, excluded);
    // Depths other than 1 and 4 bits pack 8-bit indices; 32-bit slots have already returned.
    switch (depth) {
        case kIMDepth1Bit:
            PackIndices<1>(packing, finder);
            break;
        case kIMDepth4Bit:
            PackIndices<4>(packing, finder);
            break;
        default:
            PackIndices<8>(packing, finder);
            break;
    }
    finder.ReleaseSpareMemory();
    return 0;
}
