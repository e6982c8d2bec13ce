#pragma once
// Presets: the current preset of the pop-up, the preset rectangle, the
// modified mark, loading a preset file into the document with the pixels
// already captured carried over, saving the document's layout, the user's
// preset folder, and the preset commands with their naming sheet.

#include <cstdint>
#include <filesystem>
#include <string>

#include "glyphwright/editor/core/ControllerState.hpp"
#include "glyphwright/editor/core/PresetHooks.hpp"
#include "glyphwright/editor/core/PresetMenu.hpp"
#include "glyphwright/editor/core/WindowRefresh.hpp"
#include "glyphwright/platform/geometry.hpp"
#include "glyphwright/platform/settings.hpp"

namespace gw::editor {

class ContentObservers;
class ResourceArrayController;

// A preset file holds at most this many groups.
inline constexpr std::int32_t kPresetMaxGroups = 128;

// The union of every valid slot's rectangle in the document; rectangles
// without area add nothing.
platform::Rect presetRectOf(const BQResourceContentArray& document);

class PresetStore {
public:
    // The array controller presents state's document; the content observers
    // watch its groups through it.
    PresetStore(ControllerState& state, ResourceArrayController& resources, ContentObservers& contentObservers,
                PresetHooks& hooks, WindowRefresh& refresh, platform::Settings& settings,
                std::filesystem::path bundleResources, std::filesystem::path userFolder);

    const std::filesystem::path& userFolder() const { return userFolder_; }
    const PresetMenu& presetMenu() const { return menu_; }

    // The current preset: the menu item at _presetIndex.
    void setPresetMenuSelectionDefault();
    void setPresetMenuSelectionFromMenu();
    void setPresetMenuSelectionWithPath(const std::filesystem::path& path);
    void refreshPresetMenuSelection();
    // Empty when _presetIndex is on no preset.
    std::string presetName() const;
    std::filesystem::path presetPath() const;

    platform::Rect presetRect() const;
    void setIsModifiedPreset(bool flag);
    void setResourceContentIsEditable(bool flag);
    // Selects the first group of the table, none when the document is empty.
    void clearResourceSelection();
    void erasePreset();
    // What the user is doing when the changes would be lost; the alert names it.
    enum class DiscardPurpose { kSwitchPreset, kReloadPresets, kNewPreset, kCloseWindow, kApply };
    bool checkDiscardPreset(DiscardPurpose purpose = DiscardPurpose::kSwitchPreset);
    bool checkOversizePreset();
    bool supportFolderExists();
    bool loadPresetFromPath(const std::filesystem::path& path);
    // False after a failed write, which has been reported to the user.
    bool savePresetToPath(const std::filesystem::path& path);

    // The menu and the commands.
    void refreshPresetMenu();
    void changePreset();
    void refreshPresets();
    void showPresets();
    void savePreset();
    void saveAsPreset();
    void newPreset();
    void openSavePresetSheet();
    void acceptSavePreset();
    void cancelSavePreset();
    void presetSaveSheetDidEnd(std::int32_t returnCode);

private:
    const PresetMenuItem* itemAt(std::int32_t index) const;
    std::filesystem::path userPresetPathForName(const std::string& name) const;
    void showLoadedPreset();
    // Falls back to the first preset of a rebuilt menu, once per failed load.
    void fallBackToFirstPreset();

    ControllerState& state_;
    ResourceArrayController& resources_;
    ContentObservers& contentObservers_;
    PresetHooks& hooks_;
    WindowRefresh& refresh_;
    platform::Settings& settings_;
    std::filesystem::path bundleResources_;
    std::filesystem::path userFolder_;
    PresetMenu menu_;
    bool fallingBack_ = false;
};

}  // namespace gw::editor
