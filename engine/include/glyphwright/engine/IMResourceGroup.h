// Resource groups and their depth slots: creation, queries, changes, copies.
#pragma once

#include "glyphwright/engine/IMTypes.h"

// Groups.
int32_t IMAddResourceGroup(int32_t width, int32_t height, int32_t state, const char* name, IMResourceGroup** group);
int32_t IMRemoveResourceGroup(IMResourceGroup* group);
int32_t IMResourceGroupIsValid(const IMResourceGroup* group);
int32_t IMResourceGroupWidth(const IMResourceGroup* group);
int32_t IMResourceGroupHeight(const IMResourceGroup* group);
int32_t IMResourceGroupState(const IMResourceGroup* group);
const char* IMResourceGroupName(const IMResourceGroup* group);
// 0 also when the value does not fit an int32 (such a group never holds pixels).
int32_t IMResourceGroupPixelsRowBytes(const IMResourceGroup* group);
int32_t IMResourceGroupPixelsSize(const IMResourceGroup* group);
// A changed size drops every slot's pixels and colour table.
int32_t IMSetResourceGroupDimensions(IMResourceGroup* group, int32_t width, int32_t height);
int32_t IMSetResourceGroupState(IMResourceGroup* group, int32_t state);
int32_t IMSetResourceGroupName(IMResourceGroup* group, const char* name);

// Slot queries.
int32_t IMResourceIsValid(const IMResourceGroup* group, int32_t depth);
int32_t IMResourceIsClone(const IMResourceGroup* group, int32_t depth);
int32_t IMResourceOffsetX(const IMResourceGroup* group, int32_t depth);
int32_t IMResourceOffsetY(const IMResourceGroup* group, int32_t depth);
int32_t IMResourceHasPixels(const IMResourceGroup* group, int32_t depth);
uint8_t* IMResourcePixels(const IMResourceGroup* group, int32_t depth);
int32_t IMResourceColorType(const IMResourceGroup* group, int32_t depth);
int32_t IMResourceNumColors(const IMResourceGroup* group, int32_t depth);
uint8_t* IMResourceColors(const IMResourceGroup* group, int32_t depth);

// Slot changes.
int32_t IMAddResource(IMResourceGroup* group, int32_t depth, int32_t isClone, int32_t offsetX, int32_t offsetY,
                      int32_t colorType);
int32_t IMRemoveResource(IMResourceGroup* group, int32_t depth);
int32_t IMClearResource(IMResourceGroup* group, int32_t depth);
int32_t IMSetResourceOffset(IMResourceGroup* group, int32_t depth, int32_t x, int32_t y);
int32_t IMSetResourceIsClone(IMResourceGroup* group, int32_t depth, int32_t flag);
int32_t IMSetResourceColorType(IMResourceGroup* group, int32_t depth, int32_t colorType);
int32_t IMSetResourceColors(IMResourceGroup* group, int32_t depth, const uint8_t* table);
int32_t IMSetResourcePixels(IMResourceGroup* group, int32_t depth, const uint8_t* source, int32_t x, int32_t y,
                            int32_t sourceWidth, int32_t sourceHeight, int32_t sourceRowBytes);
int32_t IMAllocateResourceColorsAndPixels(IMResourceGroup* group, int32_t depth);
int32_t IMDuplicatePixels(IMResourceGroup* source, IMResourceGroup* destination, int32_t depth);

// Sizes of reduced data; 0 for a group that is not valid or a size that does not fit an int32.
int32_t IMReducedDataBitsPerPixel(const IMResourceGroup* group, int32_t depth);
int32_t IMReducedMaskBitsPerPixel(const IMResourceGroup* group, int32_t depth);
int32_t IMReducedDataRowBytes(const IMResourceGroup* group, int32_t depth);
int32_t IMReducedMaskRowBytes(const IMResourceGroup* group, int32_t depth);
int32_t IMReducedDataSize(const IMResourceGroup* group, int32_t depth);
int32_t IMReducedMaskSize(const IMResourceGroup* group, int32_t depth);

// Version and the process-wide step pair.
const char* IMGetVersion();
int32_t IMSetGlobalStep(int32_t width, int32_t height);
int32_t IMGlobalStepWidth();
int32_t IMGlobalStepHeight();

namespace gw::engine {

// Free one buffer of a slot and clear its pointer; no check of any kind.
void freeResourceImagePixels(IMResourceGroup* group, int32_t depth);
void freeResourceImageColors(IMResourceGroup* group, int32_t depth);

}  // namespace gw::engine
