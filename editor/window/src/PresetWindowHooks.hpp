#pragma once
// What the preset rules ask of the window besides its WindowRefresh: the
// preset pop-up and its twin in the menu bar, the naming sheet and the
// desktop's file manager.

#include <QMetaObject>

#include "glyphwright/editor/core/PresetHooks.hpp"

namespace gw::editor {

class MainController;

class PresetWindowHooks final : public PresetHooks {
public:
    explicit PresetWindowHooks(MainController& controller) : controller_(controller) {}

    void setPresetMenu(const PresetMenu& menu) override;
    std::int32_t selectedPresetMenuIndex() override;
    void selectPresetMenuItem(std::int32_t index) override;
    void setPresetMenuItemMarked(std::int32_t index, bool marked) override;

    // The mark on the current item is what shows the flag.
    void resourceContentIsModifiedDidChange() override {}
    void resourceContentIsEditableDidChange() override;
    void stepSizeDidChange() override;

    std::string presetSaveName() override;
    void setPresetSaveName(std::string_view name) override;
    void beginSavePresetSheet() override;
    void endSavePresetSheet(std::int32_t returnCode) override;

    void openFolderInFileManager(const std::filesystem::path& folder) override;

private:
    MainController& controller_;
    QMetaObject::Connection sheetEnded_;
};

}  // namespace gw::editor
