#pragma once
// What the preset store needs of the window besides its WindowRefresh: the
// preset pop-up, the flags' and step's observers, the naming sheet and the
// desktop's file manager. PresetWindowHooks
// implements it; tests record the calls.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "glyphwright/editor/core/PresetMenu.hpp"

namespace gw::editor {

class PresetHooks {
public:
    virtual ~PresetHooks() = default;

    // The preset pop-up.
    virtual void setPresetMenu(const PresetMenu& menu) = 0;
    // The item the pop-up shows as selected (the one the user picked); -1 for none.
    virtual std::int32_t selectedPresetMenuIndex() = 0;
    virtual void selectPresetMenuItem(std::int32_t index) = 0;
    // The modified mark ("Pencil.tif") on an item, or no image.
    virtual void setPresetMenuItemMarked(std::int32_t index, bool marked) = 0;

    // Announcements of the document's flags and step to their observers.
    virtual void resourceContentIsModifiedDidChange() = 0;
    virtual void resourceContentIsEditableDidChange() = 0;
    virtual void stepSizeDidChange() = 0;

    // The naming sheet: a window-modal dialog. Ending it closes the dialog,
    // which then runs PresetStore::presetSaveSheetDidEnd with the code.
    virtual std::string presetSaveName() = 0;
    virtual void setPresetSaveName(std::string_view name) = 0;
    virtual void beginSavePresetSheet() = 0;
    virtual void endSavePresetSheet(std::int32_t returnCode) = 0;

    // Opens a folder in the desktop's file manager.
    virtual void openFolderInFileManager(const std::filesystem::path& folder) = 0;
};

}  // namespace gw::editor
