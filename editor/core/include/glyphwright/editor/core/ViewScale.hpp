#pragma once
// Scale and layout rules of the capture and preview areas: the fit scale,
// the zoom steps and their limits, the stored scales and the view mode that
// the zoom commands follow.

#include <cstdint>
#include <optional>

#include "glyphwright/documents/RGBAImage.hpp"
#include "glyphwright/editor/core/ResourceArrayController.hpp"
#include "glyphwright/platform/geometry.hpp"

namespace gw::editor {

inline constexpr float kMinimumScale = 1.0f / 32.0f;
inline constexpr float kMaximumScale = 32.0f;

// The power of two, between 1/32 and 32, at which the image fits the
// available size: enlarging may fill it exactly, shrinking always stays below
// the exact ratio; the smaller axis decides.
float fitScale(platform::Size image, platform::Size available);

// Doubled while both factors are below 32; halved while both are above 1/32;
// none at the limit.
std::optional<platform::Size> zoomedIn(platform::Size scale);
std::optional<platform::Size> zoomedOut(platform::Size scale);

// A stored scale that is 0, negative or not a finite number is applied as 1.
float usableStoredScale(double stored);

// Which area the zoom commands act on.
enum class ZoomTarget { capture, preview, none };
ZoomTarget zoomTargetForViewMode(std::int32_t viewMode);
// The view mode after the current one: 0, 1, 2, then 0 again.
std::int32_t nextViewMode(std::int32_t viewMode);

// The preview image of the slot at the row and resource column; null for an
// unusable row, a column outside 0 to 3 or a slot without one.
documents::RGBAImageRef previewImageForSelection(const ResourceArrayController& resources, std::int32_t row,
                                                 std::int32_t resourceColumn);

}  // namespace gw::editor
