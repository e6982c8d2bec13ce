#pragma once
// The answers the controller gives the resource table as its data source and
// delegate: one row per group in table order, and what follows a change of
// the selection or a click on a column header.

#include <cstdint>
#include <string_view>
#include <vector>

#include "glyphwright/editor/core/EditingHooks.hpp"
#include "glyphwright/editor/core/ResourceArrayController.hpp"
#include "glyphwright/platform/value.hpp"

namespace gw::editor {

// Table images are at most this many pixels on either side.
inline constexpr std::int32_t kTableImageSide = 32;

std::int32_t numberOfRows(const ResourceArrayController& resources);
// The value at the column's key path of the row's group; none for a row
// outside the table.
platform::Value tableObjectValue(const ResourceArrayController& resources, std::string_view columnKeyPath,
                                 std::int32_t row);
// Whether the row's slot at the resource column is valid / a clone; false for
// a row outside the table or a column that maps to no depth.
bool tableIsValidForResourceColumn(const ResourceArrayController& resources, std::int32_t resourceColumn,
                                   std::int32_t row);
bool tableIsCloneForResourceColumn(const ResourceArrayController& resources, std::int32_t resourceColumn,
                                   std::int32_t row);
// An image larger than 32 pixels on either side is shown as a 32 by 32 copy.
bool tableImageNeedsCopy(std::int32_t width, std::int32_t height);

// The table's row selection reaches the array controller, then the views.
void tableViewSelectionDidChange(const EditingContext& context);
void tableViewResourceSelectionDidChange(const EditingContext& context);
// Sorts by the table's descriptors and keeps the selected group selected.
void resortResourceTable(const EditingContext& context, std::vector<SortDescriptor> descriptors);

}  // namespace gw::editor
