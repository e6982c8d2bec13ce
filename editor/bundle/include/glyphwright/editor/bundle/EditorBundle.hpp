#pragma once
// The editor bundle's entry points and their process-wide state: the
// application started once, the one window controller, and what runs an
// editing run (the user's event loop, or a script in tests).

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "glyphwright/platform/alert.hpp"
#include "glyphwright/platform/host_api/editor_bundle.h"
#include "glyphwright/platform/settings.hpp"

namespace gw::editor {

class MainController;
class WindowDriver;

// What a run uses. Empty members take the defaults: the settings of the host
// program's domain, the Resources folder of the bundle that holds this code,
// Qt message boxes over the editor window, and the user's event loop.
struct RunEnvironment {
    platform::Settings* settings = nullptr;
    std::optional<std::filesystem::path> resourcePath;
    std::shared_ptr<platform::AlertPresenter> alertPresenter;
    std::shared_ptr<WindowDriver> windowDriver;
};
// Set before the first ShowDialog for the settings and the resource folder
// (the controller keeps them); the presenter and the driver apply per run.
void setRunEnvironment(RunEnvironment environment);

bool applicationLoaded();
// The one controller; null before the first ShowDialog.
MainController* mainController();

// Whether Qt can start here without ending the process: an application
// exists already, or the platform Qt would choose has a display to use.
// `why` says what is missing.
bool displayAvailable(std::string* why = nullptr);

// The entry points (the exported C functions call these). After showDialog
// the window is closed, whatever ended the run.
int showDialog(HostVersion* version, LayerRecord* layer, void* inPixels, void* outPixels);
int getImage(HostVersion* version, LayerRecord* layer, void* outPixels);
void copyImage(const LayerRecord* layer, const void* source, void* destination);

// When GW_EDITOR_SCRIPT holds command names separated by commas, a run
// triggers them in order and then closes the window, and alerts are answered
// with their default button and written to the console: how automated runs
// through a host drive the editor without a user. A script that names a
// command the window lacks, triggers a disabled one, one that opens a panel
// or sheet (which it cancels) or one whose apply or close an alert turns down
// fails: ShowDialog returns kShowDialogFailed, as for every failed run.
inline constexpr const char* kScriptVariable = "GW_EDITOR_SCRIPT";

}  // namespace gw::editor
