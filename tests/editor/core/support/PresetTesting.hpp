#pragma once
// A preset store over an array controller and a recording stand-in for the
// window, in a folder of its own with its own settings, alerts and console
// log.

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "glyphwright/editor/core/ContentObservers.hpp"
#include "glyphwright/editor/core/ControllerState.hpp"
#include "glyphwright/editor/core/PresetHooks.hpp"
#include "glyphwright/editor/core/PresetStore.hpp"
#include "glyphwright/editor/core/ResourceArrayController.hpp"
#include "glyphwright/engine/IMTypes.h"
#include "glyphwright/platform/alert.hpp"
#include "glyphwright/platform/console_log.hpp"
#include "glyphwright/platform/settings.hpp"
#include "glyphwright/testing/temporary_folder.hpp"
#include "support/RecordingWindowRefresh.hpp"

namespace gw::editor::testing {

// Plays the preset pop-up (a menu with a selected item and marks), the
// naming sheet (its end handler runs as soon as it is ended) and records
// everything else by name, the refresh calls and the table's rows among them.
class RecordingPresetHooks : public PresetHooks, public RecordingWindowRefresh {
public:
    PresetStore* store = nullptr;
    PresetMenu menu;
    std::int32_t selected = -1;
    std::map<std::int32_t, bool> marks;
    std::string saveName;
    bool sheetOpen = false;
    std::vector<std::int32_t> sheetEndCodes;
    std::vector<std::filesystem::path> openedFolders;

    // The user picks an item of the pop-up.
    void pick(std::int32_t index) { selected = index; }
    std::int32_t markedItemCount() const;

    void setPresetMenu(const PresetMenu& newMenu) override;
    std::int32_t selectedPresetMenuIndex() override { return selected; }
    void selectPresetMenuItem(std::int32_t index) override;
    void setPresetMenuItemMarked(std::int32_t index, bool marked) override { marks[index] = marked; }
    void resourceContentIsModifiedDidChange() override { calls.push_back("modifiedDidChange"); }
    void resourceContentIsEditableDidChange() override { calls.push_back("editableDidChange"); }
    void stepSizeDidChange() override { calls.push_back("stepDidChange"); }
    std::string presetSaveName() override { return saveName; }
    void setPresetSaveName(std::string_view name) override { saveName = std::string(name); }
    void beginSavePresetSheet() override { sheetOpen = true; }
    void endSavePresetSheet(std::int32_t returnCode) override;
    void openFolderInFileManager(const std::filesystem::path& folder) override { openedFolders.push_back(folder); }
};

// One depth slot of a group made for a test.
struct SlotSpec {
    std::int32_t depth;
    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;
    bool isClone = false;
    std::uint8_t pixelByte = 0;  // 0: no pixels; otherwise every pixel byte
};

std::shared_ptr<BQResourceContent> makeGroup(std::int32_t width, std::int32_t height, std::int32_t state,
                                             std::initializer_list<SlotSpec> slots);
// The first byte of the pixels a slot shows (a clone: those of the slot it
// clones), 0 when there are none.
std::uint8_t firstPixelByte(const BQResourceContent& content, std::int32_t depth);

class PresetFixture {
public:
    PresetFixture();
    ~PresetFixture();

    // A preset file TEXT at RELATIVE below the bundle's resources or the user folder.
    std::filesystem::path bundlePreset(const std::string& relative, const std::string& text);
    std::filesystem::path userPreset(const std::string& relative, const std::string& text);
    std::vector<std::string> alertKeys() const;
    void setBool(const char* key, bool value) { settings.setValue(key, value); }

    gw::testing::TemporaryFolder folder{"gw-presets"};
    std::filesystem::path bundleResources;
    std::filesystem::path userFolder;
    platform::Settings settings;
    std::shared_ptr<platform::ScriptedAlertPresenter> alerts;
    platform::ScopedAlertPresenter alertScope;
    platform::LogCapture log;
    ControllerState state;
    // Its notices of the list ("contentWillChange", "contentDidChange") and of
    // the selection ("selection ROW") are recorded with the hooks' calls.
    ResourceArrayController resources{state.resourceContentArray};
    // Without a handler until a test gives one.
    ContentObservers contentObservers{resources};
    RecordingPresetHooks hooks;
    PresetStore store;
};

// A version 2 preset file: the step line and GROUPS (each a group line and
// its depth lines, as a preset file holds them).
std::string presetText(const std::string& groups, const std::string& step = "g: step:40x40\n");

}  // namespace gw::editor::testing
