// Encoding one group's 8-bit slot as a BMP or GIF file in memory (PNG files
// are in SlotPng.hpp, TIFF files in TiffPages.hpp).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "glyphwright/documents/images/FreeImageHandles.hpp"
#include "glyphwright/engine/IMTypes.h"

namespace gw::documents {

// The 8-bit slot reduced to one palette index per pixel, top row first.
struct IndexedImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> indices;            // width bytes per row
    std::array<uint8_t, 256 * 3> palette{};  // the slot's table, red, green, blue
    int32_t transparentIndex = -1;           // -1 when the reduction gave none inside the palette
};

// IMReducePixels of the group's 8-bit slot with a reserved transparent index:
// 0 or the engine's code. A transparent index outside 0 to 255 (a table
// without black) is reported as -1 and nothing is marked transparent.
int32_t ReduceToIndexed(IMResourceGroup* group, uint8_t threshold, IndexedImage& image);

// True when the bottom-left pixel does not carry the transparent index.
bool BottomLeftIsOpaque(const IndexedImage& image);

// Each encoder gives the encoded file in a memory stream, null on failure;
// its bytes go to the file as they are, without another copy.

// 8-bit BMP whose transparent palette entry holds the background colour.
MemoryPtr EncodeBmp(const IndexedImage& image, std::array<uint8_t, 3> background);

// One-frame GIF89a with the transparent index declared and no looping block.
MemoryPtr EncodeGif(const IndexedImage& image);

// trunc(factor x 72 / 0.0254 - 0.5) in double, held to 0 .. 4294967295.
uint32_t DotsPerMeterForScale(float factor);

inline constexpr uint32_t kScreenDotsPerMeter = 2834;  // 72 pixels per inch

}  // namespace gw::documents
