// Engine groups for writer and reader tests: owned records, slots filled from
// generated artwork, colour tables put in place as the save command does.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "glyphwright/engine/IconEngine.h"

namespace gw::testing {

struct GroupDeleter {
    void operator()(IMResourceGroup* group) const { IMRemoveResourceGroup(group); }
};
using GroupPtr = std::unique_ptr<IMResourceGroup, GroupDeleter>;

GroupPtr MakeGroup(int32_t width, int32_t height, int32_t state = kIMStateNormal);

// Artwork of width x height RGBA pixels, top row first: a gradient with a
// transparent left column, a half-transparent second column and an opaque
// remainder, so that channel order, orientation and alpha all show.
std::vector<uint8_t> Artwork(int32_t width, int32_t height);

// Adds the slot (not a clone) and captures the whole artwork into it.
void FillSlot(IMResourceGroup* group, int32_t depth, const std::vector<uint8_t>& rgba);
// Adds the slot as a clone of the deeper slots.
void AddCloneSlot(IMResourceGroup* group, int32_t depth);
// Gives a slot of depth 0 to 2 the table of the colour type.
void SetColorTable(IMResourceGroup* group, int32_t depth, int32_t colorType);

}  // namespace gw::testing
