// The preset store: the current preset, the preset rectangle, the modified
// mark, the user's preset folder, and loading and saving preset files.
#include "glyphwright/editor/core/PresetStore.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "glyphwright/editor/core/ResourceArrayController.hpp"
#include "glyphwright/editor/core/ResourceCommands.hpp"
#include "glyphwright/engine/IMPreset.h"
#include "glyphwright/engine/IMResourceGroup.h"
#include "glyphwright/platform/alert.hpp"
#include "glyphwright/platform/console_log.hpp"

namespace gw::editor {
namespace fs = std::filesystem;

namespace {

// What the reader leaves in the step pair when the file gives no step.
constexpr std::int32_t kNoStep = std::numeric_limits<std::int32_t>::min();

// True only when the width, height and state of the content all equal what the engine reports for
// the group, which is the test for copying one group's pixels into another.
bool sameSizeAndState(const BQResourceContent& content, const IMResourceGroup* group) {
    return content.resourceWidth() == IMResourceGroupWidth(group) &&
           content.resourceHeight() == IMResourceGroupHeight(group) &&
           content.resourceState() == IMResourceGroupState(group);
}

// Every current group of the same size and state copies its own (non-clone)
// slots into the new group in turn, so the last one in storage order wins.
void carryPixelsOver(const BQResourceContentArray& current, const BQResourceContentArray& loaded) {
    // Loaded groups are the targets and current groups the sources, and every pair is tried.
    // Depths are walked as the integer range from the 1-bit constant to the 32-bit one.
    for (const auto& target : loaded) {
        for (const auto& source : current) {
            if (!sameSizeAndState(*source, target->groupId())) continue;
            for (std::int32_t depth = kIMDepth1Bit; depth <= kIMDepth32Bit; ++depth) {
                const auto slot = source->contentForDepth(depth);
                if (slot->resourceIsValid() && !slot->resourceIsClone())
                    IMDuplicatePixels(source->groupId(), target->groupId(), depth);
            }
        }
    }
}

}  // namespace

// Only the two paths are owned, moved in. The state, controllers, hooks, refresh target and
// settings are held by reference, so each must outlive the store.
PresetStore::PresetStore(ControllerState& state, ResourceArrayController& resources, ContentObservers& contentObservers,
                         PresetHooks& hooks, WindowRefresh& refresh, platform::Settings& settings,
                         fs::path bundleResources, fs::path userFolder)
    : state_(state),
      resources_(resources),
      contentObservers_(contentObservers),
      hooks_(hooks),
      refresh_(refresh),
      settings_(settings),
      bundleResources_(std::move(bundleResources)),
      userFolder_(std::move(userFolder)) {}

// Null for a negative index or one past the menu's end. presetName, presetPath and
// setIsModifiedPreset read that as no preset selected, which makes -1 the usual "none" value.
const PresetMenuItem* PresetStore::itemAt(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= menu_.items.size()) return nullptr;
    return &menu_.items[static_cast<std::size_t>(index)];
}

void PresetStore::setPresetMenuSelectionDefault() { state_._presetIndex = 0; }

void PresetStore::setPresetMenuSelectionFromMenu() {
    const std::int32_t selected = hooks_.selectedPresetMenuIndex();
    // A menu index that matches no item is stored as -1: a hook answer of 7 with five items gives
    // -1.
    state_._presetIndex = itemAt(selected) ? selected : -1;
}

void PresetStore::setPresetMenuSelectionWithPath(const fs::path& path) {
    // Falls back to the first item when nothing matches. Native path strings are compared exactly,
    // so two spellings of one file do not match, and separator rows are never chosen.
    state_._presetIndex = 0;
    for (std::size_t i = 0; i < menu_.items.size(); ++i) {
        const PresetMenuItem& item = menu_.items[i];
        if (!item.isSeparator && item.path.native() == path.native()) {
            state_._presetIndex = static_cast<std::int32_t>(i);
            return;
        }
    }
}

void PresetStore::refreshPresetMenuSelection() { hooks_.selectPresetMenuItem(state_._presetIndex); }

std::string PresetStore::presetName() const {
    const PresetMenuItem* item = itemAt(state_._presetIndex);
    return item ? item->title : std::string();
}

fs::path PresetStore::presetPath() const {
    const PresetMenuItem* item = itemAt(state_._presetIndex);
    return item ? item->path : fs::path();
}

// Unions the rectangle of every valid slot at every depth of every group, starting from a
// default-constructed rectangle; invalid slots add nothing.
platform::Rect presetRectOf(const BQResourceContentArray& document) {
    platform::Rect rect;
    for (const auto& content : document) {
        for (std::int32_t depth = kIMDepth1Bit; depth <= kIMDepth32Bit; ++depth) {
            const auto slot = content->contentForDepth(depth);
            if (slot->resourceIsValid()) rect = platform::unionRect(rect, slot->resourceRect());
        }
    }
    return rect;
}

platform::Rect PresetStore::presetRect() const { return presetRectOf(state_.resourceContentArray); }

void PresetStore::setIsModifiedPreset(bool flag) {
    // Only an index that names a menu item gets its mark set. The flag is stored and the hook told
    // in every case, even when the value did not change.
    if (itemAt(state_._presetIndex)) hooks_.setPresetMenuItemMarked(state_._presetIndex, flag);
    state_._resourceContentIsModified = flag;
    hooks_.resourceContentIsModifiedDidChange();
}

void PresetStore::setResourceContentIsEditable(bool flag) {
    state_._resourceContentIsEditable = flag;
    hooks_.resourceContentIsEditableDidChange();
}

void PresetStore::clearResourceSelection() {
    // Row 0 selects the first arranged group, or nothing when the list is empty, since
    // arrangedObjectAt returns null there; the table then gets -1.
    resources_.setSelectionIndex(0);
    refresh_.selectResourceTableRow(resources_.count() > 0 ? 0 : -1);
}

void PresetStore::erasePreset() {
    // The selection is dropped before the list is cleared. The will and did notices around the
    // clear let observers see one membership change and rebuild the arranged view empty.
    resources_.setSelectionIndex(-1);
    refresh_.selectResourceTableRow(-1);
    resources_.contentWillChange();
    state_.resourceContentArray.clear();
    resources_.contentDidChange();
}

bool PresetStore::checkDiscardPreset(DiscardPurpose purpose) {
    // Nothing to ask when the document is unmodified or warnings are off, so the caller may go on
    // at once.
    if (!state_._resourceContentIsModified || !settings_.boolValue("BehaviorShowPresetWarnings")) return true;
    struct Keys {
        const char* message;
        const char* informative;
    };
    const Keys keys = [purpose]() -> Keys {
        switch (purpose) {
            case DiscardPurpose::kReloadPresets:
                return {"PresetNotSavedReload", "PresetNotSavedReloadDescription"};
            case DiscardPurpose::kNewPreset:
                return {"PresetNotSavedNew", "PresetNotSavedNewDescription"};
            case DiscardPurpose::kCloseWindow:
                return {"PresetNotSavedClose", "PresetNotSavedCloseDescription"};
            case DiscardPurpose::kApply:
                return {"PresetNotSavedApply", "PresetNotSavedApplyDescription"};
            case DiscardPurpose::kSwitchPreset:
                break;
        }
        return {"PresetNotSaved", "PresetNotSavedDescription"};
    }();
    // The default button keeps the document; the alternate one discards it.
    return platform::ShowAlert(keys.message, "ContinueEditing", "DiscardChanges", keys.informative, presetName()) == 0;
}

bool PresetStore::checkOversizePreset() {
    const platform::Rect rect = presetRect();
    const float right = rect.origin.x + rect.size.width;
    const float bottom = rect.origin.y + rect.size.height;
    // The preset fits when the layer reaches its right and bottom edges. A 128 by 128 rectangle at
    // (0,0) on a 100 by 200 layer is oversized, because 100 is below 128; true is returned whether
    // or not the alert shows.
    if (static_cast<float>(state_._layerWidth) >= right && static_cast<float>(state_._layerHeight) >= bottom)
        return false;
    if (settings_.boolValue("BehaviorShowPresetWarnings"))
        platform::ShowAlert("PresetTooLarge", "OK", nullptr, "PresetTooLargeDescription", presetName(), right, bottom);
    return true;
}

bool PresetStore::supportFolderExists() {
    std::error_code error;
    // The error_code overloads keep these calls from throwing. A status that cannot be read counts
    // as missing, so creation is tried.
    const fs::file_status status = fs::status(userFolder_, error);
    if (!fs::exists(status)) {
        // On a fresh account the folders above it may be missing too. A
        // folder that cannot be made shows no alert.
        fs::create_directories(userFolder_, error);
        return !error && fs::is_directory(userFolder_, error);
    }
    if (fs::is_directory(status)) return true;
    platform::ShowAlert("SupportFolderMissing", "OK", nullptr, "SupportFolderMissingDescription", userFolder_.string());
    return false;
}

bool PresetStore::loadPresetFromPath(const fs::path& path) {
    const bool clearPreset = settings_.boolValue("BehaviorClearPreset");

    std::array<std::int32_t, 2> step{kNoStep, kNoStep};
    std::array<IMResourceGroup*, kPresetMaxGroups> groupIds{};
    std::int32_t count = 0;
    const std::int32_t error = IMLoad(path.c_str(), step.data(), groupIds.data(), kPresetMaxGroups, &count);
    // The groups read belong to us whatever the result: each gets its owner at once.
    BQResourceContentArray loaded;
    // Clamping keeps a negative count from reading anything and a larger count from reading past
    // the array: -3 gives no groups.
    for (std::int32_t i = 0; i < std::clamp(count, 0, kPresetMaxGroups); ++i)
        loaded.push_back(BQResourceContent::createWithGroupId(groupIds[static_cast<std::size_t>(i)]));

    bool result = true;
    if (error != 0) {
        platform::logFormat("MainController: loadPresetFromPath: IMLoad error = %d", error);
        platform::ShowAlert("PresetMissing", "OK", nullptr, "PresetMissingDescription", path.string());
        // A failed read still goes on below. The document is replaced by whatever groups were
        // read, possibly none, and only the result tells the caller.
        result = false;
    }

    // A file that gives no step (unreadable, no header, unknown version) keeps the current one.
    if (step[0] != kNoStep || step[1] != kNoStep)
        state_._stepSize = {static_cast<float>(step[0]), static_cast<float>(step[1])};
    hooks_.stepSizeDidChange();

    // Pixels must be copied before erasePreset, which drops the current groups the copy reads
    // from.
    if (!clearPreset) carryPixelsOver(state_.resourceContentArray, loaded);
    erasePreset();

    // All new groups are appended inside one will/did pair, so the arranged view is sorted once,
    // after the last one is in.
    resources_.contentWillChange();
    for (auto& content : loaded) {
        // The carried pixels are shown at once.
        if (!clearPreset) setResourceContent(settings_, *content);
        state_.resourceContentArray.push_back(std::move(content));
    }
    resources_.contentDidChange();
    return result;
}

bool PresetStore::savePresetToPath(const fs::path& path) {
    const auto& contents = state_.resourceContentArray;
    std::vector<IMResourceGroup*> groupIds;
    for (const auto& content : contents) {
        // Groups past kPresetMaxGroups in storage order are left out of the file. The alert below
        // reports this, but the save still runs with the first kPresetMaxGroups.
        if (groupIds.size() == static_cast<std::size_t>(kPresetMaxGroups)) break;
        groupIds.push_back(content->groupId());
    }
    if (contents.size() > static_cast<std::size_t>(kPresetMaxGroups)) {
        platform::ShowAlert("PresetSaveCount", "OK", nullptr, "PresetSaveCountDescription", kPresetMaxGroups);
        platform::logFormat("MainController: presetSaveSheetDidEnd: exceeded max group id count of %d",
                            kPresetMaxGroups);
    }

    const std::array<std::int32_t, 2> step{platform::truncateToInt32(state_._stepSize.width),
                                           platform::truncateToInt32(state_._stepSize.height)};
    const std::int32_t error =
        IMSave(path.c_str(), step.data(), groupIds.data(), static_cast<std::int32_t>(groupIds.size()));
    // True only when the engine reports 0; any other code is shown and logged.
    if (error == 0) return true;
    platform::ShowAlert("PresetSaveFailed", "OK", nullptr, "PresetSaveFailedDescription", path.string(), error);
    platform::logFormat("MainController: savePresetToPath: IMSave error = %d", error);
    return false;
}

}  // namespace gw::editor
