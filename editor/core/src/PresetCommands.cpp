// The preset menu's commands: picking a preset, rebuilding the menu, showing
// the preset folder, saving, and naming a new preset in the sheet.
#include <system_error>

#include "glyphwright/editor/core/ContentObservers.hpp"
#include "glyphwright/editor/core/PresetStore.hpp"
#include "glyphwright/platform/alert.hpp"

namespace gw::editor {
namespace fs = std::filesystem;

namespace {

// Names become file names in the preset folder: no folder separators, no
// colons (the Mac's separator), and not empty.
bool isUsablePresetName(const std::string& name) {
    return !name.empty() && name.find_first_of("/:") == std::string::npos;
}

}  // namespace

fs::path PresetStore::userPresetPathForName(const std::string& name) const {
    return userFolder_ / (name + kPresetExtension);
}

void PresetStore::refreshPresetMenu() {
    menu_ = buildPresetMenu(bundleResources_, userFolder_);
    hooks_.setPresetMenu(menu_);
}

void PresetStore::showLoadedPreset() {
    setIsModifiedPreset(false);
    refresh_.reloadResourceTable();
    clearResourceSelection();
    refresh_.refreshResourceViews();
}

void PresetStore::fallBackToFirstPreset() {
    if (fallingBack_) return;
    fallingBack_ = true;
    refreshPresets();
    fallingBack_ = false;
}

void PresetStore::changePreset() {
    // While a preset replaces the document, size changes must not clear the selected group.
    contentObservers_.suspendSizeObservers();
    const PresetMenuItem* picked = itemAt(hooks_.selectedPresetMenuIndex());
    if (!checkDiscardPreset()) {
        refreshPresetMenuSelection();
    } else if (!picked || picked->isSeparator) {
        // A menu without any preset: an empty document that is not modified.
        setResourceContentIsEditable(false);
        state_._resourceOrigin = {0.0f, 0.0f};
        refresh_.setViewOrigin(state_._resourceOrigin);
        erasePreset();
        setPresetMenuSelectionFromMenu();
        showLoadedPreset();
    } else {
        const fs::path path = picked->path;
        setResourceContentIsEditable(isUserPresetPath(path, userFolder_));
        state_._resourceOrigin = {0.0f, 0.0f};
        refresh_.setViewOrigin(state_._resourceOrigin);
        if (loadPresetFromPath(path)) {
            setIsModifiedPreset(false);
            setPresetMenuSelectionFromMenu();
            refresh_.reloadResourceTable();
            clearResourceSelection();
            refresh_.refreshResourceViews();
            checkOversizePreset();
        } else {
            setIsModifiedPreset(false);
            fallBackToFirstPreset();
        }
    }
    contentObservers_.resumeSizeObservers();
    state_._presetInitialized = true;
}

void PresetStore::refreshPresets() {
    if (!checkDiscardPreset(DiscardPurpose::kReloadPresets)) return;
    setIsModifiedPreset(false);
    refreshPresetMenu();
    setPresetMenuSelectionDefault();
    refreshPresetMenuSelection();
    changePreset();
}

void PresetStore::showPresets() {
    if (supportFolderExists()) hooks_.openFolderInFileManager(userFolder_);
}

void PresetStore::savePreset() {
    // A failed write keeps the document marked as unsaved, so the discard
    // prompt still guards it.
    if (savePresetToPath(presetPath())) setIsModifiedPreset(false);
}

void PresetStore::saveAsPreset() {
    hooks_.setPresetSaveName(presetName() + " copy");
    openSavePresetSheet();
}

void PresetStore::newPreset() {
    if (!checkDiscardPreset(DiscardPurpose::kNewPreset)) return;
    erasePreset();
    showLoadedPreset();
    hooks_.setPresetSaveName("");
    openSavePresetSheet();
}

void PresetStore::openSavePresetSheet() { hooks_.beginSavePresetSheet(); }

void PresetStore::acceptSavePreset() {
    if (!supportFolderExists()) return;
    const std::string name = hooks_.presetSaveName();
    if (!isUsablePresetName(name)) {
        platform::ShowAlert("PresetName", "OK", nullptr, "PresetNameDescription", name);
        return;
    }
    std::error_code error;
    if (fs::exists(fs::symlink_status(userPresetPathForName(name), error))) {
        platform::ShowAlert("PresetExists", "OK", nullptr, "PresetExistsDescription", name);
        return;
    }
    hooks_.endSavePresetSheet(1);
}

void PresetStore::cancelSavePreset() {
    const fs::path path = presetPath();
    if (state_.resourceContentArray.empty() && !path.empty()) {
        // After a new preset: the current preset comes back, without the erased pixels.
        if (loadPresetFromPath(path)) {
            showLoadedPreset();
            setPresetMenuSelectionWithPath(path);
            refreshPresetMenuSelection();
        } else {
            setIsModifiedPreset(false);
            fallBackToFirstPreset();
        }
    }
    hooks_.endSavePresetSheet(0);
}

void PresetStore::presetSaveSheetDidEnd(std::int32_t returnCode) {
    if (returnCode != 1 || !supportFolderExists()) return;
    const fs::path path = userPresetPathForName(hooks_.presetSaveName());
    if (!savePresetToPath(path)) {
        // Nothing was written: the document stays the unsaved one, and the
        // current preset stays what it was.
        setIsModifiedPreset(true);
        return;
    }
    setIsModifiedPreset(false);
    setResourceContentIsEditable(true);
    refreshPresetMenu();
    setPresetMenuSelectionWithPath(path);
    refreshPresetMenuSelection();
}

}  // namespace gw::editor
