/*
 * Sets up the shared environment for the window tests. It makes one QApplication for the whole
 * process and loads the editor's English strings table. WindowFixture then gives each test a
 * temporary folder, its own settings file, scripted alerts, and a recording workspace and sound
 * player, all wired into a fresh MainController. The application and the strings must exist before
 * the controller is built. The destructor releases the controller before the scoped alert
 * presenter.
 */
#include "support/WindowTestSupport.hpp"

#include <array>
#include <cstdlib>

#include "glyphwright/platform/strings_table.hpp"

namespace gw::editor::test {

// The folder is fixed when the tests are built, by the GW_EDITOR_RESOURCES_DIR definition.
std::filesystem::path editorResources() { return GW_EDITOR_RESOURCES_DIR; }

// argc and argv are static because QApplication keeps references to them for its whole lifetime.
// The function-local static makes the application once, on the first call.
QApplication& application() {
    static int argc = 1;
    static char name[] = "gw_editor_window_tests";
    static std::array<char*, 2> argv{name, nullptr};
    static QApplication* const app = [] {
        auto* made = new QApplication(argc, argv.data());
        // Closing a test's last window must not end the application's event loop, since later
        // tests still run panels in it.
        QApplication::setQuitOnLastWindowClosed(false);
        return made;
    }();
    return *app;
}

void useEditorStrings() {
    auto table = platform::StringsTable::loadFromResources(editorResources(), {"en"});
    // If the table fails to load, the localized table is cleared to null.
    platform::setLocalizedStringsTable(table ? std::make_shared<const platform::StringsTable>(std::move(*table))
                                             : nullptr);
}

WindowFixture::WindowFixture(std::filesystem::path resources)
    : settingsFile_(folder_ / "gw_editor_window_tests.plist"),
      alerts_(std::make_shared<platform::ScriptedAlertPresenter>()),
      scopedAlerts_(std::make_unique<platform::ScopedAlertPresenter>(alerts_)),
      settings_(std::make_shared<platform::Settings>("gw_editor_window_tests", settingsFile_)),
      workspace_(std::make_shared<RecordingWorkspace>()),
      sounds_(std::make_shared<RecordingSoundPlayer>()) {
    application();
    useEditorStrings();
    // The user's presets live in this test's folder, never in the real one.
    ::setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
    controller_ = std::make_unique<MainController>(*settings_, std::move(resources));
    controller_->setWorkspace(workspace_);
    controller_->setSoundPlayer(sounds_);
    // The lambda reads optionKey on each query, so a test can flip Alt between calls.
    controller_->setOptionKeySource([this] { return optionKey; });
}

WindowFixture::~WindowFixture() {
    // The controller goes first, while the scoped alert presenter it may use is still installed.
    controller_.reset();
    scopedAlerts_.reset();
}

}  // namespace gw::editor::test
