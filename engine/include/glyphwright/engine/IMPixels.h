// Mapping of slot pixels through palettes, reduction to packed data, inflation back,
// and 32-bit pixels in and out in several byte layouts.
#pragma once

#include "glyphwright/engine/IMTypes.h"

// destination: RGBA, width*4 row bytes, the group's height.
int32_t IMMapPixels(IMResourceGroup* group, int32_t depth, uint8_t* destination, uint8_t threshold);
// data and mask: IMReducedDataSize / IMReducedMaskSize bytes; transparentIndex may be null.
int32_t IMReducePixels(IMResourceGroup* group, int32_t depth, uint8_t* data, uint8_t* mask, uint8_t threshold,
                       int32_t* transparentIndex);
// windows: 0 Mac OS layout, 1 Windows layout; bitCount 24 selects 24-bit data.
int32_t IMInflatePixels(IMResourceGroup* group, int32_t depth, const uint8_t* data, int32_t dataRowBytes,
                        const uint8_t* mask, int32_t maskRowBytes, int32_t bitCount, int32_t windows);
// Depth 3 only; width*4 row bytes in the given IMPixelLayout.
int32_t IMLoadPixels(IMResourceGroup* group, int32_t depth, const uint8_t* source, int32_t layout);
int32_t IMSavePixels(IMResourceGroup* group, int32_t depth, uint8_t* destination, int32_t layout);
