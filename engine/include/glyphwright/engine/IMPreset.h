// Preset files: the layout of an icon document without its artwork.
#pragma once

#include "glyphwright/engine/IMTypes.h"

// step: two int32 (width, height). Writes through a temporary file in the same folder.
int32_t IMSave(const char* path, const int32_t* step, IMResourceGroup* const* groups, int32_t count);
// The groups created belong to the caller, also when the result is not 0.
int32_t IMLoad(const char* path, int32_t* step, IMResourceGroup** groups, int32_t capacity, int32_t* count);
