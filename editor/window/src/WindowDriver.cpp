#include "glyphwright/editor/window/WindowDriver.hpp"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMainWindow>

#include "CommandWiring.hpp"
#include "glyphwright/editor/window/MainController.hpp"

namespace gw::editor {

void EventLoopWindowDriver::run(MainController& controller) {
    if (!controller.window || !controller.window->isVisible()) return;
    QEventLoop loop;
    QObject::connect(&controller, &MainController::runStopped, &loop, &QEventLoop::quit);
    loop.exec();
}

void ScriptedWindowDriver::run(MainController& controller) {
    QCoreApplication::processEvents();
    for (const auto& step : steps_) {
        if (controller.window && !controller.window->isVisible()) break;
        step(controller);
        QCoreApplication::processEvents();
    }
    if (controller.window && controller.window->isVisible()) controller.closeFilter();
    QCoreApplication::processEvents();
}

ScriptedWindowDriver::Step ScriptedWindowDriver::trigger(std::string selector) {
    return [selector = std::move(selector)](MainController& controller) { triggerCommand(controller, selector); };
}

bool triggerCommand(MainController& controller, const std::string& selector) {
    if (!controller.window) return false;
    const QString name = QString::fromStdString(selector);
    for (QAction* action : controller.window->findChildren<QAction*>()) {
        if (action->property(kSelectorProperty).toString() != name || !action->isEnabled()) continue;
        action->trigger();
        return true;
    }
    for (QAbstractButton* button : controller.window->findChildren<QAbstractButton*>()) {
        if (button->property(kSelectorProperty).toString() != name || !button->isEnabled()) continue;
        button->click();
        return true;
    }
    return false;
}

}  // namespace gw::editor
