/*
 * Keeps results made during a save so they can be reused, and drops any whose engine slot has
 * changed since it was first seen. Contexts form a per-thread stack: construction pushes,
 * destruction pops, so they must end in reverse order on the thread that made them. find checks
 * staleness before its look-up, and store overwrites a result under the same key.
 */
#include "glyphwright/documents/SaveContext.hpp"

#include <algorithm>

#include "glyphwright/engine/IMResourceGroup.h"

namespace gw::documents {

namespace {

// The innermost live context of this thread, or null when none exists.
thread_local SaveContext* currentContext = nullptr;

}  // namespace

// A snapshot of the slot; dropStale compares snapshots of the same group and depth to notice a
// change.
SlotState CurrentSlotState(const IMResourceGroup* group, std::int32_t depth) {
    SlotState slot;
    slot.group = group;
    slot.depth = depth;
    slot.width = IMResourceGroupWidth(group);
    slot.height = IMResourceGroupHeight(group);
    slot.state = IMResourceGroupState(group);
    slot.valid = IMResourceIsValid(group, depth) != 0;
    slot.pixels = IMResourcePixels(group, depth);
    slot.colorType = IMResourceColorType(group, depth);
    if (const std::uint8_t* table = IMResourceColors(group, depth)) {
        // A negative colour count clamps to 0; the table holds three bytes per colour.
        const std::int32_t count = std::max(IMResourceNumColors(group, depth), 0);
        slot.table.assign(table, table + static_cast<std::size_t>(count) * 3);
    }
    return slot;
}

SaveContext::SaveContext() : _previous(currentContext) { currentContext = this; }

SaveContext::~SaveContext() { currentContext = _previous; }

SaveContext* SaveContext::Current() { return currentContext; }

std::shared_ptr<const void> SaveContext::find(const SaveKey& key) {
    // Runs first, so a key whose slot has changed never returns a result made from the old state.
    dropStale(key);
    const auto found = _kept.find(key);
    return found == _kept.end() ? nullptr : found->second;
}

void SaveContext::store(const SaveKey& key, std::shared_ptr<const void> result) { _kept[key] = std::move(result); }

// A slot seen in another state than before has changed for good: whatever was made from its old
// state is of no more use.
void SaveContext::dropStale(const SaveKey& key) {
    for (const SlotState& slot : key.slots) {
        // The first sighting of a group and depth is recorded as the baseline and drops nothing.
        auto [seen, added] = _lastSeen.try_emplace({slot.group, slot.depth}, slot);
        if (added || seen->second == slot) continue;
        seen->second = slot;
        // Every kept result whose key names this group and depth is dropped, whatever its purpose
        // or settings.
        std::erase_if(_kept, [&slot](const auto& kept) {
            return std::any_of(kept.first.slots.begin(), kept.first.slots.end(), [&slot](const SlotState& made) {
                return made.group == slot.group && made.depth == slot.depth;
            });
        });
    }
}

}  // namespace gw::documents
