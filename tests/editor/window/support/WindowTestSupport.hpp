#pragma once
// A window controller over the editor bundle's resources of the build tree,
// with settings in a fresh file, scripted alerts and recorded console lines.

#include <QApplication>
#include <filesystem>
#include <memory>

#include "glyphwright/editor/window/MainController.hpp"
#include "glyphwright/editor/window/SoundPlayer.hpp"
#include "glyphwright/editor/window/Workspace.hpp"
#include "glyphwright/platform/alert.hpp"
#include "glyphwright/platform/console_log.hpp"
#include "glyphwright/platform/settings.hpp"
#include "glyphwright/testing/temporary_folder.hpp"

namespace gw::editor::test {

// The editor bundle's Resources folder in the build tree.
std::filesystem::path editorResources();

// One QApplication for the test process, made on first use.
QApplication& application();

// Loads the strings table of the editor resources for LocalizedString.
void useEditorStrings();

class WindowFixture {
public:
    explicit WindowFixture(std::filesystem::path resources = editorResources());
    ~WindowFixture();

    platform::Settings& settings() { return *settings_; }
    MainController& controller() { return *controller_; }
    platform::ScriptedAlertPresenter& alerts() { return *alerts_; }
    RecordingWorkspace& workspace() { return *workspace_; }
    RecordingSoundPlayer& sounds() { return *sounds_; }
    platform::LogCapture& log() { return log_; }
    const std::filesystem::path& settingsFile() const { return settingsFile_; }
    // The test's own folder; its "data" is $XDG_DATA_HOME while the fixture lives.
    const std::filesystem::path& folder() const { return folder_.path(); }
    // Alt is held while this is true.
    bool optionKey = false;

private:
    testing::TemporaryFolder folder_{"gw-window"};
    std::filesystem::path settingsFile_;
    platform::LogCapture log_;
    std::shared_ptr<platform::ScriptedAlertPresenter> alerts_;
    std::unique_ptr<platform::ScopedAlertPresenter> scopedAlerts_;
    std::shared_ptr<platform::Settings> settings_;
    std::shared_ptr<RecordingWorkspace> workspace_;
    std::shared_ptr<RecordingSoundPlayer> sounds_;
    std::unique_ptr<MainController> controller_;
};

}  // namespace gw::editor::test
