#pragma once
// The controller's outlets: the children of the interface file it keeps, by
// object name and class. One table serves the controller, which sets them at
// load, and the interface test, which checks that every one is in the file.

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTextBrowser>
#include <array>
#include <type_traits>

#include "glyphwright/editor/views/BQBackgroundView.hpp"
#include "glyphwright/editor/views/BQResourceTableView.hpp"
#include "glyphwright/editor/window/MainController.hpp"

namespace gw::editor {

struct ControllerOutlet {
    const char* name;
    // Looks the child up under root by name and class and sets the
    // controller's member to it (null when missing or of another class).
    QObject* (*bind)(MainController& controller, QWidget& root, const char* name);
    // The member as it is now.
    QObject* (*get)(const MainController& controller);
    // Sets the member to null.
    void (*clear)(MainController& controller);
};

namespace outlet_detail {

template <auto Member>
using WidgetOf = std::remove_pointer_t<std::remove_cvref_t<decltype(std::declval<MainController&>().*Member)>>;

template <auto Member>
QObject* bind(MainController& controller, QWidget& root, const char* name) {
    using Widget = WidgetOf<Member>;
    // The window itself can be an outlet: the lookup starts at the root.
    Widget* found = root.objectName() == QLatin1String(name) ? qobject_cast<Widget*>(&root)
                                                             : root.findChild<Widget*>(QLatin1String(name));
    controller.*Member = found;
    return found;
}

template <auto Member>
QObject* get(const MainController& controller) {
    return controller.*Member;
}

template <auto Member>
void clear(MainController& controller) {
    controller.*Member = nullptr;
}

template <auto Member>
constexpr ControllerOutlet entry(const char* name) {
    return {name, &bind<Member>, &get<Member>, &clear<Member>};
}

}  // namespace outlet_detail

inline constexpr std::array kControllerOutlets{
    outlet_detail::entry<&MainController::resourceScrollView>("resourceScrollView"),
    outlet_detail::entry<&MainController::resourceTableView>("resourceTableView"),
    outlet_detail::entry<&MainController::propertiesBox>("propertiesBox"),
    outlet_detail::entry<&MainController::captureView>("captureView"),
    outlet_detail::entry<&MainController::previewView>("previewView"),
    outlet_detail::entry<&MainController::presetsPopUpButton>("presetsPopUpButton"),
    outlet_detail::entry<&MainController::inspectorButton>("inspectorButton"),
    outlet_detail::entry<&MainController::presetActionsPopUpButton>("presetActionsPopUpButton"),
    outlet_detail::entry<&MainController::standardSizePopUpButton>("standardSizePopUpButton"),
    outlet_detail::entry<&MainController::progressIndicator>("progressIndicator"),
    outlet_detail::entry<&MainController::reportScrollView>("reportScrollView"),
    outlet_detail::entry<&MainController::coordinatesTextField>("coordinatesTextField"),
    outlet_detail::entry<&MainController::presetSavePanel>("presetSavePanel"),
    outlet_detail::entry<&MainController::presetSaveTextField>("presetSaveTextField"),
    outlet_detail::entry<&MainController::saveAccessoryView>("saveAccessoryView"),
    outlet_detail::entry<&MainController::saveSummaryTextField>("saveSummaryTextField"),
    outlet_detail::entry<&MainController::optionsPanel>("optionsPanel"),
    outlet_detail::entry<&MainController::aboutPanel>("aboutPanel"),
    outlet_detail::entry<&MainController::aboutImageView>("aboutImageView"),
    outlet_detail::entry<&MainController::aboutCountTextField>("aboutCountTextField"),
    outlet_detail::entry<&MainController::aboutVersionTextField>("aboutVersionTextField"),
    outlet_detail::entry<&MainController::kaijuraImageView>("kaijuraImageView"),
};

}  // namespace gw::editor
