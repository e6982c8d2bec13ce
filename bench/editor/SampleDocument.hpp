#pragma once
// The sample artwork as the layer, and a document with one group per icon on
// it (512 to 16): 32-bit slots for the large sizes, all four depths for 48,
// 32 and 16, each slot placed over its icon.

#include <cstdint>
#include <vector>

#include "glyphwright/editor/core/ControllerState.hpp"

namespace gw::editor::bench {

struct SampleLayer {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> rgba;  // straight RGBA, top row first
};

// resources/samples/artwork.png; exits the program when it cannot be read.
const SampleLayer& sampleLayer();

// Fills the document and hands it the layer.
void makeSampleDocument(ControllerState& state, const SampleLayer& layer);

}  // namespace gw::editor::bench
