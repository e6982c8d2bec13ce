// The entry points: one application started inside the host, one window
// controller for the life of the process, one editing run per ShowDialog.
#include "glyphwright/editor/bundle/EditorBundle.hpp"

#include <QApplication>
#include <QMainWindow>
#include <array>
#include <clocale>
#include <cstring>
#include <optional>
#include <sstream>
#include <vector>

#include "glyphwright/editor/core/WriteBack.hpp"
#include "glyphwright/editor/window/EditingOutcome.hpp"
#include "glyphwright/editor/window/MainController.hpp"
#include "glyphwright/editor/window/WindowDriver.hpp"
#include "glyphwright/platform/bundle.hpp"
#include "glyphwright/platform/console_log.hpp"
#include "glyphwright/platform/format.hpp"
#include "glyphwright/platform/qt/qt_alert_presenter.hpp"
#include "glyphwright/platform/strings_table.hpp"

namespace gw::editor {
namespace {

// Process-wide, created on the first call and kept until the process ends.
struct BundleState {
    bool applicationLoaded = false;
    std::unique_ptr<QApplication> application;
    std::unique_ptr<MainController> mainController;
    RunEnvironment environment;
};

BundleState& state() {
    // Never destroyed: the host may call in again until it exits, and Qt's
    // objects must not be torn down behind its back at exit.
    static BundleState* const instance = new BundleState;
    return *instance;
}

void loadApplication() {
    BundleState& bundle = state();
    if (bundle.applicationLoaded) return;
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "Glyphwright";
        static std::array<char*, 2> argv{name, nullptr};
        bundle.application = std::make_unique<QApplication>(argc, argv.data());
        // The run ends when the editor window closes, never the host.
        QApplication::setQuitOnLastWindowClosed(false);
    }
    // Qt takes the user's locale for everything; the host parses and prints
    // numbers in the C locale.
    std::setlocale(LC_NUMERIC, "C");
    bundle.applicationLoaded = true;
}

std::filesystem::path defaultResourcePath() {
    if (auto own = platform::Bundle::bundleContainingAddress(reinterpret_cast<const void*>(&showDialog)))
        return own->resourcePath();
    return {};
}

std::vector<std::string> scriptedCommands() {
    const char* script = std::getenv(kScriptVariable);
    std::vector<std::string> commands;
    if (!script) return commands;
    std::stringstream list(script);
    for (std::string name; std::getline(list, name, ',');)
        if (!name.empty()) commands.push_back(name);
    return commands;
}

// Answers every alert with its default button and says so on the console.
class ConsoleAlertPresenter : public platform::AlertPresenter {
public:
    std::int32_t runModal(const platform::Alert& alert) override {
        platform::logLine("GlyphwrightBundle: alert: " + alert.messageText);
        return 1;
    }
};

std::shared_ptr<WindowDriver> runDriver(std::shared_ptr<platform::AlertPresenter>& presenter) {
    const RunEnvironment& environment = state().environment;
    if (environment.windowDriver) return environment.windowDriver;
    if (const auto commands = scriptedCommands(); !commands.empty()) {
        std::vector<ScriptedWindowDriver::Step> steps;
        for (const auto& command : commands) steps.push_back(ScriptedWindowDriver::trigger(command));
        if (!environment.alertPresenter) presenter = std::make_shared<ConsoleAlertPresenter>();
        return std::make_shared<ScriptedWindowDriver>(std::move(steps));
    }
    return std::make_shared<EventLoopWindowDriver>();
}

std::shared_ptr<platform::AlertPresenter> runPresenter(MainController& controller) {
    if (state().environment.alertPresenter) return state().environment.alertPresenter;
    QMainWindow* window = controller.outlets().window;
    return std::make_shared<platform::qt::QtAlertPresenter>([window] { return static_cast<QWidget*>(window); });
}

PixelBufferLayout layoutOf(const LayerRecord& layer) {
    return PixelBufferLayout{layer.width, layer.height, layer.rowBytes, layer.columnBytes};
}

}  // namespace

void setRunEnvironment(RunEnvironment environment) { state().environment = std::move(environment); }

bool applicationLoaded() { return state().applicationLoaded; }

MainController* mainController() { return state().mainController.get(); }

namespace {

// One editing run over the layer, up to the window's close.
EditingOutcome runEditor(const HostVersion& version, const LayerRecord& layer, const void* inPixels) {
    if (std::string why; !displayAvailable(&why)) {
        return EditingOutcome::failed("no display for the editor window (" + why +
                                      "); set DISPLAY or WAYLAND_DISPLAY, or QT_QPA_PLATFORM=offscreen");
    }
    loadApplication();
    BundleState& bundle = state();
    if (!bundle.mainController) {
        platform::Settings& settings =
            bundle.environment.settings ? *bundle.environment.settings : platform::Settings::shared();
        const std::filesystem::path resources = bundle.environment.resourcePath.value_or(defaultResourcePath());
        bundle.mainController = std::make_unique<MainController>(settings, resources);
    }
    MainController& controller = *bundle.mainController;
    if (!controller.loadWindow()) return EditingOutcome::failed("the editor window could not be loaded");
    controller.setHostVersion(version.major, version.minor);

    // The layer: used in place when it is already four bytes a pixel, else
    // gathered into a tight copy that lives until the run ends.
    const PixelBufferLayout source = layoutOf(layer);
    if (!isUsableLayout(source)) {
        return EditingOutcome::failed(
            platform::formatString("the layer's layout cannot be used (%d by %d pixels, "
                                   "%d bytes a pixel, %d bytes a row)",
                                   layer.width, layer.height, layer.columnBytes, layer.rowBytes));
    }
    const auto* pixels = static_cast<const std::uint8_t*>(inPixels);
    std::int32_t rowBytes = layer.rowBytes;
    std::vector<std::uint8_t> gathered;
    if (layer.columnBytes != 4) {
        gathered = gatherPixels(source, pixels);
        if (gathered.empty()) return EditingOutcome::failed("no memory for a copy of the layer");
        pixels = gathered.data();
        rowBytes = layer.width * 4;
    }
    const documents::RGBAImageRef image = documents::RGBAImage::initWithRGBA(
        pixels, platform::Size{static_cast<float>(layer.width), static_cast<float>(layer.height)}, rowBytes);
    if (!image) return EditingOutcome::failed("the layer's image could not be made");
    controller.setImage(image);
    // The name is read only up to the record's end, even without its NUL.
    std::array<char, kLayerNameCapacity> name{};
    std::memcpy(name.data(), layer.name, kLayerNameCapacity - 1);
    controller.setLayer(pixels, layer.width, layer.height, rowBytes, name.data());

    std::shared_ptr<platform::AlertPresenter> presenter = runPresenter(controller);
    const std::shared_ptr<WindowDriver> driver = runDriver(presenter);
    std::optional<EditingOutcome> outcome;
    {
        const platform::ScopedAlertPresenter alerts(presenter);
        controller.showWindow();
        outcome = driver->run(controller);
        // The run ends here whatever the driver left: nobody answers a prompt now.
        controller.closeWindowUnasked();
    }
    // The layer and its name belong to this call.
    controller.setLayer(nullptr, 0, 0, 0, nullptr);
    return *outcome;
}

}  // namespace

int showDialog(HostVersion* version, LayerRecord* layer, void* inPixels, void* /*outPixels*/) {
    const EditingOutcome outcome = version && layer && inPixels ? runEditor(*version, *layer, inPixels)
                                                                : EditingOutcome::failed("no layer was handed over");
    switch (outcome.kind()) {
        case EditingOutcome::Kind::applied:
            return 1;
        case EditingOutcome::Kind::closed:
            return 0;
        case EditingOutcome::Kind::failed:
            break;
    }
    platform::logLine("GlyphwrightBundle: ShowDialog: " + outcome.reason());
    return kShowDialogFailed;
}

int getImage(HostVersion* /*version*/, LayerRecord* layer, void* outPixels) {
    MainController* controller = mainController();
    if (!applicationLoaded() || !controller || controller->filterType() == kFilterTypeNone) return 0;
    if (layer && outPixels) {
        if (const documents::RGBAImageRef image = controller->image())
            unloadImage(layoutOf(*layer), *image, static_cast<std::uint8_t*>(outPixels));
    }
    return 1;
}

void copyImage(const LayerRecord* layer, const void* source, void* destination) {
    if (!layer) return;
    copyFirstFourBytes(layoutOf(*layer), static_cast<const std::uint8_t*>(source),
                       static_cast<std::uint8_t*>(destination));
}

}  // namespace gw::editor
