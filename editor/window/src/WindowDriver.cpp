#include "glyphwright/editor/window/WindowDriver.hpp"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QMainWindow>
#include <utility>

#include "CommandWiring.hpp"
#include "glyphwright/editor/window/MainController.hpp"
#include "glyphwright/platform/console_log.hpp"

namespace gw::editor {
namespace {

constexpr const char* kPanelCancelled = "it opened a panel, which a script cannot answer; the panel was cancelled";

void logScriptFailure(const std::string& step, const char* why) {
    platform::logFormat("GlyphwrightBundle: script: %@: %@", step, why);
}

// While it lives, every panel or sheet (a modal window) that opens is closed
// as its close button would close it, which cancels it, and counted.
class PanelCanceller : public QObject {
public:
    PanelCanceller() { QCoreApplication::instance()->installEventFilter(this); }
    ~PanelCanceller() override { QCoreApplication::instance()->removeEventFilter(this); }
    PanelCanceller(const PanelCanceller&) = delete;
    PanelCanceller& operator=(const PanelCanceller&) = delete;

    // The panels cancelled since the last call.
    int takeCancelled() { return std::exchange(cancelled_, 0); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* panel = event->type() == QEvent::Show ? qobject_cast<QWidget*>(watched) : nullptr;
        if (!panel || !panel->isWindow() || panel->windowModality() == Qt::NonModal) return false;
        ++cancelled_;
        // Once it is up: a panel run with exec() closes inside its own loop.
        QMetaObject::invokeMethod(
            panel,
            [panel] {
                panel->close();
                if (!panel->isVisible()) return;
                if (auto* dialog = qobject_cast<QDialog*>(panel)) dialog->reject();
                else panel->hide();
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    int cancelled_ = 0;
};

bool windowOpen(const MainController& controller) {
    return controller.outlets().window && controller.outlets().window->isVisible();
}

// The window's controls for a command of the controller; none when either lacks it.
QList<QObject*> controlsOfCommand(MainController& controller, const std::string& selector) {
    const QString name = QString::fromStdString(selector);
    if (!controller.outlets().window || !hasCommandSlot(controller, name)) return {};
    return commandControls(*controller.outlets().window, name);
}

// Every command of the script is one the window has, or the script is wrong as written.
bool commandsKnown(MainController& controller, const std::vector<ScriptedWindowDriver::Step>& steps) {
    bool known = true;
    for (const auto& step : steps) {
        const auto* command = std::get_if<ScriptedWindowDriver::Command>(&step);
        if (!command || !controlsOfCommand(controller, command->selector).isEmpty()) continue;
        logScriptFailure(command->selector, "no such command");
        known = false;
    }
    return known;
}

// Runs one step; false, after the console line, when it failed.
bool runStep(MainController& controller, const ScriptedWindowDriver::Step& step, PanelCanceller& panels) {
    const auto* command = std::get_if<ScriptedWindowDriver::Command>(&step);
    const std::string name = command ? command->selector : std::string("a step");
    if (command) {
        if (!windowOpen(controller)) {
            logScriptFailure(name, "the window has closed before it");
            return false;
        }
        switch (triggerCommand(controller, command->selector)) {
            case CommandResult::triggered:
                break;
            case CommandResult::unknown:
                logScriptFailure(name, "no such command");
                return false;
            case CommandResult::disabled:
                logScriptFailure(name, "the command is disabled");
                return false;
        }
    } else {
        std::get<std::function<void(MainController&)>>(step)(controller);
    }
    QCoreApplication::processEvents();
    if (panels.takeCancelled() == 0) return true;
    logScriptFailure(name, kPanelCancelled);
    return false;
}

}  // namespace

bool EventLoopWindowDriver::run(MainController& controller) {
    if (!windowOpen(controller)) return true;
    QEventLoop loop;
    QObject::connect(&controller, &MainController::runStopped, &loop, &QEventLoop::quit);
    loop.exec();
    return true;
}

bool ScriptedWindowDriver::run(MainController& controller) {
    PanelCanceller panels;
    QCoreApplication::processEvents();
    bool succeeded = windowOpen(controller) ? commandsKnown(controller, steps_) : true;
    for (const auto& step : steps_) {
        if (!succeeded) break;
        // Code steps end with the window; a command after it has closed is a fault of the script.
        if (!windowOpen(controller) && std::holds_alternative<std::function<void(MainController&)>>(step)) break;
        succeeded = runStep(controller, step, panels);
    }
    if (windowOpen(controller)) controller.closeFilter();
    QCoreApplication::processEvents();
    if (panels.takeCancelled() == 0) return succeeded;
    logScriptFailure("closing the window", kPanelCancelled);
    return false;
}

CommandResult triggerCommand(MainController& controller, const std::string& selector) {
    const QList<QObject*> controls = controlsOfCommand(controller, selector);
    if (controls.isEmpty()) return CommandResult::unknown;
    for (QObject* control : controls)
        if (commandControlEnabled(*control) && clickCommandControl(*control)) return CommandResult::triggered;
    return CommandResult::disabled;
}

}  // namespace gw::editor
