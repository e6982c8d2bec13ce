// The PNG of a group's 32-bit slot, encoded once a save: the icns elements,
// the PNG images of icon files and the PNG files of one save share it, and so
// do groups whose 32-bit pixels are the same byte for byte (both states of
// one icon mostly are).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "glyphwright/engine/IMTypes.h"
#include "glyphwright/platform/codecs/png_encoder.hpp"

namespace gw::documents {

// Null when the slot has no pixels of the group's size.
std::shared_ptr<const std::vector<uint8_t>> ThirtyTwoBitSlotPng(const IMResourceGroup* group,
                                                                platform::codecs::PngColour colour);

}  // namespace gw::documents
