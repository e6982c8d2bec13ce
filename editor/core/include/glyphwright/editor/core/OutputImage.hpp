#pragma once
// The image that an apply command hands back to the host: the document's
// built slots (or the preset's outline) drawn on a transparent image of the
// layer's size, positions measured from the layer's top-left corner.

#include <cstdint>

#include "glyphwright/documents/BQResourceContent.hpp"
#include "glyphwright/documents/RGBAImage.hpp"
#include "glyphwright/platform/geometry.hpp"

namespace gw::editor {

// What codes 2 and 3 render: the group at the resource table's selected row
// (null when no row is selected or the row lies beyond the groups) and the
// depth that the table's selected resource column stands for.
struct OutputSelection {
    const BQResourceContent* group = nullptr;
    std::int32_t depth = -1;
};

// The outline that code 4 draws: the preset rectangle (the union of every
// valid slot's rectangle) and the step size.
struct OutputTemplate {
    platform::Rect presetRect;
    platform::Size stepSize{10.0f, 10.0f};
};

// The composed image for the apply code, premultiplied RGBA of the layer's
// size; none for code 0, any code above 4 or below 0, and a layer without
// pixels. Reads the document only.
documents::RGBAImageRef composeOutputImage(std::int32_t filterType, const BQResourceContentArray& document,
                                           std::int32_t layerWidth, std::int32_t layerHeight,
                                           const OutputSelection& selection, const OutputTemplate& outline);

// Premultiplied grey of the template's frame (0.8) and fills (0.7).
inline constexpr std::uint8_t kTemplateFrameGrey = 204;
inline constexpr std::uint8_t kTemplateFillGrey = 179;

}  // namespace gw::editor
