#pragma once
// The children of the interface file that the controller keeps, by object
// name and class: the one list of them. The controller sets its outlets from
// it at load, the loader checks the file against it, and the interface test
// checks that every one is in the shipped file.

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QSpinBox>
#include <QTextBrowser>
#include <array>
#include <type_traits>

#include "glyphwright/editor/views/BQBackgroundView.hpp"
#include "glyphwright/editor/views/BQResourceTableView.hpp"
#include "glyphwright/editor/window/WindowOutlets.hpp"

namespace gw::editor {

// Whether the window loads without the child: an optional one is left null,
// and the console says at load that it is missing.
enum class OutletNeed { required, optional };

struct OutletEntry {
    const char* name;
    // The class the child is taken as.
    const QMetaObject* type;
    OutletNeed need;
    // Looks the child up under root by name and class and sets the member
    // to it (null when missing or of another class).
    QObject* (*bind)(WindowOutlets& outlets, QWidget& root, const char* name);
    // The member as it is now.
    QObject* (*get)(const WindowOutlets& outlets);
};

namespace outlet_detail {

template <auto Member>
using WidgetOf = std::remove_pointer_t<std::remove_cvref_t<decltype(std::declval<WindowOutlets&>().*Member)>>;

template <auto Member>
QObject* bind(WindowOutlets& outlets, QWidget& root, const char* name) {
    using Widget = WidgetOf<Member>;
    // The window itself can be an outlet: the lookup starts at the root.
    Widget* found = root.objectName() == QLatin1String(name) ? qobject_cast<Widget*>(&root)
                                                             : root.findChild<Widget*>(QLatin1String(name));
    outlets.*Member = found;
    return found;
}

template <auto Member>
QObject* get(const WindowOutlets& outlets) {
    return outlets.*Member;
}

template <auto Member>
constexpr OutletEntry entry(const char* name, OutletNeed need) {
    return {name, &WidgetOf<Member>::staticMetaObject, need, &bind<Member>, &get<Member>};
}

}  // namespace outlet_detail

// Each outlet is named as its object in the file.
#define GW_OUTLET(member, need) outlet_detail::entry<&WindowOutlets::member>(#member, OutletNeed::need)

inline constexpr std::array kOutletTable{
    GW_OUTLET(resourceScrollView, required),
    GW_OUTLET(resourceTableView, required),
    GW_OUTLET(propertiesBox, required),
    GW_OUTLET(captureView, required),
    GW_OUTLET(previewView, required),
    GW_OUTLET(presetsPopUpButton, required),
    GW_OUTLET(inspectorButton, required),
    GW_OUTLET(presetActionsPopUpButton, required),
    GW_OUTLET(standardSizePopUpButton, required),
    GW_OUTLET(progressIndicator, required),
    GW_OUTLET(reportScrollView, required),
    GW_OUTLET(coordinatesTextField, required),
    GW_OUTLET(presetSavePanel, required),
    GW_OUTLET(presetSaveTextField, required),
    GW_OUTLET(saveAccessoryView, required),
    GW_OUTLET(saveSummaryTextField, required),
    GW_OUTLET(optionsPanel, required),
    GW_OUTLET(aboutPanel, required),
    GW_OUTLET(aboutImageView, required),
    GW_OUTLET(aboutCountTextField, required),
    GW_OUTLET(aboutVersionTextField, required),
    GW_OUTLET(kaijuraImageView, required),
    GW_OUTLET(stepWidthField, optional),
    GW_OUTLET(stepHeightField, optional),
    GW_OUTLET(ratioTextField, optional),
    GW_OUTLET(menuPresets, optional),
};

#undef GW_OUTLET

}  // namespace gw::editor
