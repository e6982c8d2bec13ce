/*
 * Drives the capture area's marquee. It finds a depth slot by table row and resource column,
 * hit-tests a click for the smallest slot under it, walks the selection to the previous or next
 * usable slot, nudges slot offsets, and steps the capture origin across the layer. The helpers
 * (slotAt, the walks, steppedOrigin, ratioText and the text and rectangle helpers) take a group
 * list, and the commands pass them context.resources.arrangedObjects() and the selection read from
 * the hooks, so rows are table rows. The capture origin lives in ControllerState._resourceOrigin
 * and is pushed to the views through WindowRefresh whenever it changes. The step size lives there
 * too, and editing it marks the preset modified.
 */
#include "glyphwright/editor/core/CaptureStepping.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "glyphwright/editor/core/ControllerState.hpp"
#include "glyphwright/editor/core/EditingKeys.hpp"
#include "glyphwright/editor/core/PresetStore.hpp"
#include "glyphwright/editor/core/ResourceArrayController.hpp"
#include "glyphwright/editor/core/ResourceCommands.hpp"
#include "glyphwright/engine/IMTypes.h"
#include "glyphwright/platform/format.hpp"
#include "glyphwright/platform/settings.hpp"

namespace gw::editor {

namespace {

// Resource columns run 0 to 3; the walks wrap to the neighbouring row after column 3 or before
// column 0.
constexpr std::int32_t kLastResourceColumn = 3;

bool isUsableRow(const BQResourceContentArray& groups, std::int32_t row) {
    return row >= 0 && static_cast<std::size_t>(row) < groups.size();
}

// The walks stop only on a slot that exists, is valid and is not a clone, so clones and empty
// slots are skipped.
bool isUsableSlot(const BQResourceContentArray& groups, std::int32_t row, std::int32_t resourceColumn) {
    const auto slot = slotAt(groups, row, resourceColumn);
    return slot && slot->resourceIsValid() && !slot->resourceIsClone();
}

// Offsets have no bounds, but must not overflow.
std::int32_t movedOffset(std::int32_t offset, std::int32_t delta) {
    const std::int64_t moved = std::int64_t{offset} + delta;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(moved, INT32_MIN, INT32_MAX));
}

// The row goes to the table through WindowRefresh, and the column then goes to the hooks.
void selectSlot(const EditingContext& context, SlotPosition position) {
    context.refresh.selectResourceTableRow(position.row);
    context.hooks.setSelectedResourceColumn(position.resourceColumn);
}

SlotPosition selectedPosition(const EditingContext& context) {
    return {context.hooks.selectedRow(), context.hooks.selectedResourceColumn()};
}

// Selects the slot a walk found; a walk that found nothing changes nothing.
void walkTo(const EditingContext& context, std::optional<SlotPosition> found) {
    if (!found) return;
    selectSlot(context, *found);
    // After the selection moves, the resource views and then the table's cells are shown again.
    refreshAfterCommand(context.refresh);
}

// The state, the marquee view with its overlay, and the resource views all receive the same
// origin.
void moveOriginTo(const EditingContext& context, platform::Point origin) {
    context.state._resourceOrigin = origin;
    context.refresh.setViewOrigin(origin);
    context.refresh.refreshResourceViews();
}

}  // namespace

// Gives null for a row outside the list, a null group entry, or a column that
// depthForResourceColumn maps to no depth.
std::shared_ptr<BQDepthContent> slotAt(const BQResourceContentArray& groups, std::int32_t row,
                                       std::int32_t resourceColumn) {
    if (!isUsableRow(groups, row)) return nullptr;
    const auto& group = groups[static_cast<std::size_t>(row)];
    const std::int32_t depth = depthForResourceColumn(resourceColumn);
    return group && depth >= 0 ? group->contentForDepth(depth) : nullptr;
}

// Rows are indexes into groups as passed, depths are tried 1-bit up to 32-bit, and each slot's
// rectangle is shifted by origin and tested half-open. The strict less-than keeps the first of
// equal areas. Example: a point at (10, 10) with origin (0, 0) inside both a 16x16 slot at (0, 0)
// (area 256) and a 32x32 slot (area 1024) hits the 16x16 one.
std::optional<SlotHit> smallestSlotAt(const BQResourceContentArray& groups, platform::Point origin,
                                      platform::Point point) {
    std::optional<SlotHit> best;
    float smallestArea = FLT_MAX;
    for (std::size_t row = 0; row < groups.size(); ++row) {
        if (!groups[row]) continue;
        for (std::int32_t depth = kIMDepth1Bit; depth <= kIMDepth32Bit; ++depth) {
            const auto slot = groups[row]->contentForDepth(depth);
            // A clone shares the window of a deeper slot; an invalid slot has
            // an empty rectangle and is never hit.
            if (!slot || slot->resourceIsClone()) continue;
            const platform::Rect r = slot->resourceRect();
            const float x = r.origin.x + origin.x;
            const float y = r.origin.y + origin.y;
            if (!(x <= point.x && point.x < x + r.size.width && y <= point.y && point.y < y + r.size.height)) continue;
            const float area = r.size.width * r.size.height;
            if (area < smallestArea) {
                smallestArea = area;
                best = SlotHit{{static_cast<std::int32_t>(row), resourceColumnForDepth(depth)}, r};
            }
        }
    }
    return best;
}

// Steps one column back: from column 0 or less to column 3 of the row above, and a column above 3
// drops to 3. Example: from {2, 0} the scan tries {1, 3}, {1, 2} and on down to {0, 0}. With no
// selection ({-1, -1}) the row becomes -2 and nothing is found; the walk never wraps past row 0.
std::optional<SlotPosition> previousUsableSlot(const BQResourceContentArray& groups, SlotPosition from) {
    std::int32_t row = from.row;
    std::int32_t column = from.resourceColumn;
    if (column <= 0) {
        --row;
        column = kLastResourceColumn;
    } else {
        column = std::min(column - 1, kLastResourceColumn);
    }
    // A row below the table is never read: the walk starts at the last row.
    const auto count = static_cast<std::int32_t>(groups.size());
    if (row >= count) {
        row = count - 1;
        column = kLastResourceColumn;
    }
    for (; row >= 0; --row, column = kLastResourceColumn)
        for (; column >= 0; --column)
            if (isUsableSlot(groups, row, column)) return SlotPosition{row, column};
    return std::nullopt;
}

// Steps one column forward: from column 3 or more to column 0 of the next row, and a negative
// column becomes 0. Example: from {1, 3} the scan starts at {2, 0}; from {-1, -1} it starts at {0,
// 0}. The walk never wraps past the last row.
std::optional<SlotPosition> nextUsableSlot(const BQResourceContentArray& groups, SlotPosition from) {
    std::int32_t row = from.row;
    std::int32_t column = from.resourceColumn;
    if (column >= kLastResourceColumn) {
        ++row;
        column = 0;
    } else {
        column = std::max(column + 1, 0);
    }
    // Without a selected row the walk begins at the first row.
    if (row < 0) {
        row = 0;
        column = 0;
    }
    const auto count = static_cast<std::int32_t>(groups.size());
    for (; row < count; ++row, column = 0)
        for (; column <= kLastResourceColumn; ++column)
            if (isUsableSlot(groups, row, column)) return SlotPosition{row, column};
    return std::nullopt;
}

// Moves by delta steps. Below zero it wraps to the furthest whole step at which the layout still
// fits; past the layer it goes back to 0. Example: layer 100, layoutEnd 30, step 32: from 0 with
// delta -1 the move gives -32, room is 70, 70 / 32 = 2, so the origin becomes 64 (30 + 64 = 94
// fits). One step on gives 96, and 30 + 96 = 126 > 100 returns 0.
float steppedOrigin(float position, std::int32_t delta, float step, float layoutEnd, std::int32_t layerExtent) {
    const std::int32_t wholeStep = platform::truncateToInt32(step);
    // The wrap divides by the whole step: with none the origin stays.
    if (wholeStep == 0) return position;
    float moved = position + static_cast<float>(delta) * step;
    if (moved < 0.0f) {
        const std::int64_t room = std::int64_t{layerExtent} - platform::truncateToInt32(layoutEnd);
        moved = step * static_cast<float>(room / wholeStep);
    }
    if (layoutEnd + moved > static_cast<float>(layerExtent)) moved = 0.0f;
    return moved;
}

// The smallest group by area is found over every non-null group, with the first kept on ties. The
// text is empty when the selected row is unusable. Example: smallest 16x16 gives "2x of 16x16" for
// a 32x32 selection, "1.5x of 16x16" for 24x24, and "2.0x / 1.0x" for 32x16.
std::string ratioText(const BQResourceContentArray& groups, std::int32_t selectedRow) {
    std::int32_t smallestWidth = 32767;
    std::int32_t smallestHeight = 32767;
    std::int64_t smallestArea = 2147483647;
    for (const auto& group : groups) {
        if (!group) continue;
        const std::int64_t area = std::int64_t{group->resourceWidth()} * group->resourceHeight();
        if (area < smallestArea) {
            smallestArea = area;
            smallestWidth = group->resourceWidth();
            smallestHeight = group->resourceHeight();
        }
    }
    if (!isUsableRow(groups, selectedRow) || !groups[static_cast<std::size_t>(selectedRow)]) return {};
    const auto& selected = *groups[static_cast<std::size_t>(selectedRow)];
    const float xRatio = static_cast<float>(selected.resourceWidth()) / static_cast<float>(smallestWidth);
    const float yRatio = static_cast<float>(selected.resourceHeight()) / static_cast<float>(smallestHeight);
    if (xRatio == yRatio) {
        const std::int32_t precision = std::trunc(xRatio) == xRatio ? 0 : 1;
        return platform::formatString("%.*fx of %dx%d", precision, xRatio, smallestWidth, smallestHeight);
    }
    return platform::formatString("%.1fx / %.1fx", xRatio, yRatio);
}

// Coordinates are shown rounded to whole numbers.
std::string pointCoordinatesText(platform::Point point) {
    return platform::formatString("x,y: %.0f, %.0f", point.x, point.y);
}

// The absolute size plus one is shown, so a width of 15 or -15 shows as 16.
std::string rectCoordinatesText(const platform::Rect& rect) {
    return platform::formatString("w,h: %.0f, %.0f", std::fabs(rect.size.width) + 1.0f,
                                  std::fabs(rect.size.height) + 1.0f);
}

// Grows the rectangle by 3 on each side and shifts it by the origin: (10, 10, 16, 16) with origin
// (100, 0) becomes (107, 7, 22, 22).
platform::Rect sightRect(const platform::Rect& rect, platform::Point origin) {
    constexpr float kMargin = 3.0f;
    return platform::makeRect(rect.origin.x - kMargin + origin.x, rect.origin.y - kMargin + origin.y,
                              rect.size.width + 2.0f * kMargin, rect.size.height + 2.0f * kMargin);
}

// With the marquee hidden, the preset rectangle of the document's groups is the area kept in sight
// instead.
void scrollMarqueeIntoSight(const EditingContext& context) {
    const platform::Rect kept =
        context.hooks.showsMarquee() ? context.hooks.marquee() : presetRectOf(context.state.resourceContentArray);
    context.hooks.scrollCaptureRectToVisible(sightRect(kept, context.state._resourceOrigin));
}

// With a usable selected row, the marquee gets the slot's rectangle (empty when the column has no
// slot), and the second argument is false only for a clone. Without a usable row it gets an empty
// rectangle and false. The overlays are redrawn in both cases.
void refreshMarqueeView(const EditingContext& context) {
    const BQResourceContentArray& groups = context.resources.arrangedObjects();
    const std::int32_t row = context.hooks.selectedRow();
    if (isUsableRow(groups, row)) {
        const auto slot = slotAt(groups, row, context.hooks.selectedResourceColumn());
        const platform::Rect r = slot ? slot->resourceRect() : platform::Rect{};
        const bool isClone = slot && slot->resourceIsClone();
        context.hooks.setMarquee(r, !isClone);
        scrollMarqueeIntoSight(context);
    } else {
        context.hooks.setMarquee(platform::Rect{}, false);
    }
    context.hooks.redisplayCaptureOverlays();
}

// The click is hit-tested in table order at the last mouse point; a click on no slot changes
// nothing.
void marqueeClicked(const EditingContext& context) {
    const auto hit = smallestSlotAt(context.resources.arrangedObjects(), context.state._resourceOrigin,
                                    context.hooks.lastMousePoint());
    if (!hit) return;
    selectSlot(context, hit->position);
    context.hooks.setMarquee(hit->rect, true);
    context.refresh.redisplayResourceTable();
    context.hooks.redisplayCaptureOverlays();
}

// The marquee origin is truncated toward zero into the selected slot's offsets, so 12.7 gives 12
// and -3.5 gives -3; nothing is refreshed here.
void marqueeMoved(const EditingContext& context) {
    const auto slot = selectedSlot(context);
    if (!slot) return;
    const platform::Rect marquee = context.hooks.marquee();
    slot->setResourceOffsetX(platform::truncateToInt32(marquee.origin.x));
    slot->setResourceOffsetY(platform::truncateToInt32(marquee.origin.y));
}

// The origin comes from the hooks' marquee view, and the marquee is refreshed through the hooks
// rather than by calling refreshMarqueeView directly.
void originMoved(const EditingContext& context) {
    context.state._resourceOrigin = context.hooks.marqueeOrigin();
    context.refresh.setViewOrigin(context.state._resourceOrigin);
    context.hooks.refreshMarqueeView();
}

void previousMarquee(const EditingContext& context) {
    walkTo(context, previousUsableSlot(context.resources.arrangedObjects(), selectedPosition(context)));
}

void nextMarquee(const EditingContext& context) {
    walkTo(context, nextUsableSlot(context.resources.arrangedObjects(), selectedPosition(context)));
}

// With the marquee hidden, delta moves the capture origin unbounded. With it shown, delta moves
// the selected slot's offset, and a missing, invalid or cloned slot only beeps.
void nudgeMarqueeWithDelta(const EditingContext& context, std::int32_t delta, bool vertical) {
    if (!context.hooks.showsMarquee()) {
        platform::Point origin = context.state._resourceOrigin;
        (vertical ? origin.y : origin.x) += static_cast<float>(delta);
        moveOriginTo(context, origin);
        return;
    }
    const auto slot = selectedSlot(context);
    if (!slot || !slot->resourceIsValid() || slot->resourceIsClone()) {
        context.hooks.beep();
        return;
    }
    if (vertical) slot->setResourceOffsetY(movedOffset(slot->resourceOffsetY(), delta));
    else slot->setResourceOffsetX(movedOffset(slot->resourceOffsetX(), delta));
    context.refresh.refreshResourceViews();
}

// Stepping applies only while the marquee is hidden; the layout's far edge comes from the preset
// rectangle of the document's groups.
void stepMarqueeWithDelta(const EditingContext& context, std::int32_t delta, bool vertical) {
    if (context.hooks.showsMarquee()) return;
    const ControllerState& state = context.state;
    const platform::Rect layout = presetRectOf(state.resourceContentArray);
    platform::Point origin = state._resourceOrigin;
    if (vertical) origin.y = steppedOrigin(origin.y, delta, state._stepSize.height, layout.maxY(), state._layerHeight);
    else origin.x = steppedOrigin(origin.x, delta, state._stepSize.width, layout.maxX(), state._layerWidth);
    moveOriginTo(context, origin);
}

// Like stepping, the reset applies only while the marquee is hidden.
void stepMarqueeReset(const EditingContext& context) {
    if (context.hooks.showsMarquee()) return;
    moveOriginTo(context, platform::Point{0.0f, 0.0f});
}

void changeCaptureMode(const EditingContext& context) {
    const std::int32_t mode = context.settings.intValue(kInterfaceCaptureMode);
    // The reset sees whether the marquee was shown before the change.
    stepMarqueeReset(context);
    // Capture mode 0 shows the marquee; any other mode hides it.
    context.hooks.setShowMarquee(mode == 0);
}

// The tag is used as both sides, so tag 32 makes the selected group 32x32; a tag below 1 or no
// selected group changes nothing.
void setStandardSize(const EditingContext& context, std::int32_t tag) {
    if (tag < 1) return;
    const auto group = selectedGroup(context);
    if (!group) return;
    group->setResourceWidth(tag);
    group->setResourceHeight(tag);
}

// The stored float steps are truncated toward zero, so 31.9 reads as 31.
std::int32_t stepWidth(const ControllerState& state) { return platform::truncateToInt32(state._stepSize.width); }

std::int32_t stepHeight(const ControllerState& state) { return platform::truncateToInt32(state._stepSize.height); }

// Changing either step marks the current preset as modified.
void setStepWidth(const EditingContext& context, std::int32_t width) {
    context.state._stepSize.width = static_cast<float>(width);
    context.presets.setIsModifiedPreset(true);
}

void setStepHeight(const EditingContext& context, std::int32_t height) {
    context.state._stepSize.height = static_cast<float>(height);
    context.presets.setIsModifiedPreset(true);
}

}  // namespace gw::editor
