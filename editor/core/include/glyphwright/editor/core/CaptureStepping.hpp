#pragma once
// Telling which rectangle of the layer holds each slot: picking the smallest
// slot under a click, dragging and nudging its rectangle, walking from slot
// to slot, moving the whole preset layout by the step size with wrap-around,
// the two capture modes, the standard sizes and the status texts.
//
// Marquee mode (InterfaceCaptureMode 0) shows the marquee and moves one slot;
// stepping mode (any other value) hides it and moves the preset origin. The
// operations tell the mode by whether the marquee view shows its marquee.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "glyphwright/documents/BQResourceContent.hpp"
#include "glyphwright/editor/core/EditingHooks.hpp"
#include "glyphwright/platform/geometry.hpp"

namespace gw::editor {

// A slot of the table: a row (table order) and a resource column (0 to 3).
struct SlotPosition {
    std::int32_t row = -1;
    std::int32_t resourceColumn = -1;
    friend bool operator==(const SlotPosition&, const SlotPosition&) = default;
};

struct SlotHit {
    SlotPosition position;
    platform::Rect rect;  // the slot's rectangle, without the preset origin
};

// The slot of `groups[row]` at the resource column; null for an unusable row
// or a column that maps to no depth.
std::shared_ptr<BQDepthContent> slotAt(const BQResourceContentArray& groups, std::int32_t row,
                                       std::int32_t resourceColumn);

// The smallest non-clone slot whose rectangle, moved by the origin, holds
// the point (left and top edges inside, right and bottom edges outside). Of
// equal areas the first met wins: rows in order, depths 1-bit to 32-bit.
std::optional<SlotHit> smallestSlotAt(const BQResourceContentArray& groups, platform::Point origin,
                                      platform::Point point);

// The usable (valid, not clone) slot before or after the given one in
// reading order (rows from the top, columns 0 to 3); none at either end.
// Rows outside the table are never read.
std::optional<SlotPosition> previousUsableSlot(const BQResourceContentArray& groups, SlotPosition from);
std::optional<SlotPosition> nextUsableSlot(const BQResourceContentArray& groups, SlotPosition from);

// One step of the preset origin along an axis: `position` moves by delta
// steps; above the start it wraps to the last whole step at which the layout
// (ending at `layoutEnd`) still fits on the layer, past the end back to 0. A
// step that truncates to 0 leaves the position where it is.
float steppedOrigin(float position, std::int32_t delta, float step, float layoutEnd, std::int32_t layerExtent);

// "%.*fx of %dx%d" or "%.1fx / %.1fx": the selected group against the
// smallest group; empty for an unusable row.
std::string ratioText(const BQResourceContentArray& groups, std::int32_t selectedRow);
// "x,y: %.0f, %.0f" of the pointer; "w,h: %.0f, %.0f" of a measured
// rectangle, counting both end pixels in either drag direction.
std::string pointCoordinatesText(platform::Point point);
std::string rectCoordinatesText(const platform::Rect& rect);

// The rectangle to keep in sight in the capture area: grown by 3 on every
// side and moved by the preset origin.
platform::Rect sightRect(const platform::Rect& rect, platform::Point origin);

// Tags of the standard-size pop-up's items: square sizes in pixels.
inline constexpr std::int32_t kStandardSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

// Scrolls the capture area to the marquee (marquee mode) or the whole preset
// layout (stepping mode), grown by 3 and moved by the preset origin.
void scrollMarqueeIntoSight(const EditingContext& context);

// What the marquee view shows for the selected slot.
void refreshMarqueeView(const EditingContext& context);

// Notification handlers of the marquee view.
void marqueeClicked(const EditingContext& context);
void marqueeMoved(const EditingContext& context);
void originMoved(const EditingContext& context);

void previousMarquee(const EditingContext& context);
void nextMarquee(const EditingContext& context);
// delta -1 or +1 along y (vertical) or x.
void nudgeMarqueeWithDelta(const EditingContext& context, std::int32_t delta, bool vertical);
void stepMarqueeWithDelta(const EditingContext& context, std::int32_t delta, bool vertical);
void stepMarqueeReset(const EditingContext& context);
void changeCaptureMode(const EditingContext& context);
// A tag below 1 does nothing; otherwise the selected group becomes tag x tag.
void setStandardSize(const EditingContext& context, std::int32_t tag);

// The step size as the interface binds it: whole pixels, any integer.
std::int32_t stepWidth(const ControllerState& state);
std::int32_t stepHeight(const ControllerState& state);
void setStepWidth(const EditingContext& context, std::int32_t width);
void setStepHeight(const EditingContext& context, std::int32_t height);

}  // namespace gw::editor
