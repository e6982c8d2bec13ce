#pragma once
// Controls of the interface file bound to settings: a widget that carries the
// dynamic property "gwSetting" shows that key's value (pending changes
// included) and writes its edits back as pending changes. Check boxes and
// checkable buttons hold booleans, pop-ups the index, spin boxes and sliders
// numbers (times "gwScale" when set, e.g. 100 for a fraction shown in
// percent; with "gwSettingKind" = "byte" a fraction as the byte the writers
// make of it, trunc(value x 255)), line edits text, and buttons with
// "gwSettingKind" = "color" a colour chosen in the colour dialog.

#include <QColor>
#include <QStringList>
#include <vector>

#include "InterfaceProperties.hpp"
#include "glyphwright/platform/settings.hpp"

class QObject;
class QWidget;

namespace gw::editor {

// How a control shows its setting, as its class and "gwSettingKind" pick it;
// `none` for a control that cannot show one (a label, a plain widget, a
// button that is neither checkable nor a colour button).
enum class SettingControl { none, colorButton, checkBox, popUp, byteField, numberField, realField, slider, textField };
SettingControl settingControlFor(const QWidget& widget);

// Whether that way of showing reads "gwSettingKind" and "gwScale".
bool readsSettingKind(SettingControl control);
bool readsSettingScale(SettingControl control);

std::vector<platform::Settings::Binding> bindSettingsControls(QWidget& root, platform::Settings& settings);

// The "gwSetting" keys under root that the settings have no registered value
// for (a key missing from defaults.plist, or misspelt), once each.
QStringList unregisteredSettingKeys(const QWidget& root, const platform::Settings& settings);

// Settings colours and Qt colours.
QColor toQColor(const platform::Color& color);
platform::Color fromQColor(const QColor& color);

}  // namespace gw::editor
