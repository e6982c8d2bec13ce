#include "glyphwright/editor/window/WindowDriver.hpp"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QMainWindow>
#include <QPointer>
#include <utility>

#include "CommandWiring.hpp"
#include "glyphwright/editor/window/MainController.hpp"
#include "glyphwright/platform/alert.hpp"
#include "glyphwright/platform/console_log.hpp"

namespace gw::editor {
namespace {

constexpr const char* kPanelCancelled = "it opened a panel, which a script cannot answer; the panel was cancelled";
constexpr const char* kScriptFailed = "the script failed";

void logScriptFailure(const std::string& step, const std::string& why) {
    platform::logFormat("GlyphwrightBundle: script: %@: %@", step, why);
}

// Passes every alert on to the presenter it replaces and keeps the message
// of the last one, so a refused step can name the alert that refused it.
class AlertRecorder : public platform::AlertPresenter {
public:
    explicit AlertRecorder(std::shared_ptr<platform::AlertPresenter> next) : next_(std::move(next)) {}
    std::int32_t runModal(const platform::Alert& alert) override {
        last_ = alert.messageText;
        return next_ ? next_->runModal(alert) : 1;
    }
    // The message of the last alert since the last call; empty when none.
    std::string takeLast() { return std::exchange(last_, std::string()); }

private:
    std::shared_ptr<platform::AlertPresenter> next_;
    std::string last_;
};

// Notes every request to close the window, so that one the window turned
// down (its close prompt answered with Continue Editing) is seen.
class CloseWatcher : public QObject {
public:
    explicit CloseWatcher(QWidget* window) : window_(window) {
        if (window_) window_->installEventFilter(this);
    }
    ~CloseWatcher() override {
        if (window_) window_->removeEventFilter(this);
    }
    CloseWatcher(const CloseWatcher&) = delete;
    CloseWatcher& operator=(const CloseWatcher&) = delete;

    bool takeAsked() { return std::exchange(asked_, false); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Close) asked_ = true;
        return false;
    }

private:
    QPointer<QWidget> window_;
    bool asked_ = false;
};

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

// What watches a script's steps.
struct StepWatch {
    PanelCanceller& panels;
    AlertRecorder& alerts;
    CloseWatcher& closes;
};

EditingOutcome outcomeOfClosedWindow(const MainController& controller) {
    return controller.filterType() != kFilterTypeNone ? EditingOutcome::applied() : EditingOutcome::closed();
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
bool runStep(MainController& controller, const ScriptedWindowDriver::Step& step, StepWatch& watch) {
    const auto* command = std::get_if<ScriptedWindowDriver::Command>(&step);
    const std::string name = command ? command->selector : std::string("a step");
    watch.closes.takeAsked();
    watch.alerts.takeLast();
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
    if (watch.panels.takeCancelled() != 0) {
        logScriptFailure(name, kPanelCancelled);
        return false;
    }
    const std::string alert = watch.alerts.takeLast();
    if (!watch.closes.takeAsked() || !windowOpen(controller)) return true;
    logScriptFailure(name, alert.empty() ? std::string("the window did not close")
                                         : "the alert \"" + alert + "\" kept the window open");
    return false;
}

}  // namespace

EditingOutcome EventLoopWindowDriver::run(MainController& controller) {
    if (windowOpen(controller)) {
        QEventLoop loop;
        QObject::connect(&controller, &MainController::runStopped, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return outcomeOfClosedWindow(controller);
}

EditingOutcome ScriptedWindowDriver::run(MainController& controller) {
    PanelCanceller panels;
    auto alerts = std::make_shared<AlertRecorder>(platform::alertPresenter());
    const platform::ScopedAlertPresenter recording(alerts);
    CloseWatcher closes(controller.outlets().window);
    StepWatch watch{panels, *alerts, closes};
    QCoreApplication::processEvents();
    bool succeeded = windowOpen(controller) ? commandsKnown(controller, steps_) : true;
    for (const auto& step : steps_) {
        if (!succeeded) break;
        // Code steps end with the window; a command after it has closed is a fault of the script.
        if (!windowOpen(controller) && std::holds_alternative<std::function<void(MainController&)>>(step)) break;
        succeeded = runStep(controller, step, watch);
    }
    // The script's own end closes the window as a user's close would; when
    // its prompt keeps the window open, whoever started the run closes it.
    if (windowOpen(controller)) controller.closeFilter();
    QCoreApplication::processEvents();
    if (panels.takeCancelled() != 0) {
        logScriptFailure("closing the window", kPanelCancelled);
        succeeded = false;
    }
    return succeeded ? outcomeOfClosedWindow(controller) : EditingOutcome::failed(kScriptFailed);
}

CommandResult triggerCommand(MainController& controller, const std::string& selector) {
    const QList<QObject*> controls = controlsOfCommand(controller, selector);
    if (controls.isEmpty()) return CommandResult::unknown;
    for (QObject* control : controls)
        if (commandControlEnabled(*control) && clickCommandControl(*control)) return CommandResult::triggered;
    return CommandResult::disabled;
}

}  // namespace gw::editor
