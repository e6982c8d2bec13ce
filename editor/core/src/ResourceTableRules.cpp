/*
 * Answers a resource table's data and delegate questions from a ResourceArrayController: the row
 * count, cell values read by key path, per-slot validity and clone flags, and whether an image is
 * too large to show as it is. A selection change copies the table's selected row into the
 * controller before the resource views refresh. A resort remembers the selected group, rearranges,
 * then selects that group again at its new index.
 */
#include "glyphwright/editor/core/ResourceTableRules.hpp"

#include "glyphwright/editor/core/CaptureStepping.hpp"
#include "glyphwright/editor/core/ResourceCommands.hpp"

namespace gw::editor {

std::int32_t numberOfRows(const ResourceArrayController& resources) {
    return static_cast<std::int32_t>(resources.content().size());
}

platform::Value tableObjectValue(const ResourceArrayController& resources, std::string_view columnKeyPath,
                                 std::int32_t row) {
    const auto group = resources.arrangedObjectAt(row);
    // A row with no arranged object gives an empty Value instead of failing.
    return group ? group->valueForKeyPath(columnKeyPath) : platform::Value();
}

bool tableIsValidForResourceColumn(const ResourceArrayController& resources, std::int32_t resourceColumn,
                                   std::int32_t row) {
    const auto slot = slotAt(resources.arrangedObjects(), row, resourceColumn);
    // A row or column with no slot reads as not valid, and likewise as not a clone below.
    return slot && slot->resourceIsValid();
}

bool tableIsCloneForResourceColumn(const ResourceArrayController& resources, std::int32_t resourceColumn,
                                   std::int32_t row) {
    const auto slot = slotAt(resources.arrangedObjects(), row, resourceColumn);
    return slot && slot->resourceIsClone();
}

bool tableImageNeedsCopy(std::int32_t width, std::int32_t height) {
    // A copy is needed when either side alone exceeds kTableImageSide; an image exactly
    // kTableImageSide on both sides needs none.
    return width > kTableImageSide || height > kTableImageSide;
}

void tableViewSelectionDidChange(const EditingContext& context) {
    // The index is stored before the refresh so the refreshed views read the new selection.
    context.resources.setSelectionIndex(context.hooks.selectedRow());
    context.refresh.refreshResourceViews();
}

void tableViewResourceSelectionDidChange(const EditingContext& context) { context.refresh.refreshResourceViews(); }

void resortResourceTable(const EditingContext& context, std::vector<SortDescriptor> descriptors) {
    // The group is taken before rearranging because sorting moves it; with no selection the row
    // passed on is -1.
    const auto remembered = selectedGroup(context);
    context.resources.setSortDescriptors(std::move(descriptors));
    context.resources.rearrangeObjects();
    context.refresh.selectResourceTableRow(remembered ? context.resources.indexOfObject(remembered.get()) : -1);
    context.refresh.redisplayResourceTable();
}

}  // namespace gw::editor
