#pragma once
// The dynamic properties the code reads from the interface file, with the
// values it knows for them. Qt keeps any property the file sets, and the code
// looks only for these names, so a misspelt name, a value the code does not
// know or a property on a control that does not read it would be ignored
// without a word: interfacePropertyProblems names each one. A new property
// goes into the list in InterfaceProperties.cpp as well as here.
//
// "gwColor" (a colour button's colour) and "gwZoomTarget" (the area the zoom
// commands act on) are marks the code sets on its own controls after the
// load; the file has no use for them.

#include <QStringList>

class QObject;
class QWidget;

namespace gw::editor {

// The controller's command that a control sends (see CommandWiring).
inline constexpr const char* kSelectorProperty = "gwSelector";
// The settings key a control shows and edits, how it shows it and the factor
// between the stored and the shown number (see SettingsControls).
inline constexpr const char* kSettingProperty = "gwSetting";
inline constexpr const char* kSettingKindProperty = "gwSettingKind";
inline constexpr const char* kSettingScaleProperty = "gwScale";
// The controller state that a control's enabled state follows.
inline constexpr const char* kEnabledByProperty = "gwEnabledBy";
// The key path of the selected group that an inspector control shows, and
// those that must all be true for it to be enabled (see GroupInspector).
inline constexpr const char* kContentProperty = "gwContent";
inline constexpr const char* kContentEnabledProperty = "gwContentEnabled";

// The values of "gwSettingKind".
inline constexpr const char* kColorSettingKind = "color";
inline constexpr const char* kByteSettingKind = "byte";
// The values of "gwEnabledBy".
inline constexpr const char* kEnabledByLayerName = "layerNameIsAvailable";

// One line for each "gw" property under root (root included) that the code
// does not read where it is ("no use for the property gwSeletor of QPushButton
// noneButton"), whose value it does not know ("no meaning for the value byt of
// the property gwSettingKind of QSpinBox alphaField"), or, for "gwSetting", on
// a control that cannot show a setting ("no way to show the setting
// SaveFormatPng on QLabel pngLabel"). inspectorBox holds the controls with
// "gwContent". The names that "gwSelector" and "gwSetting" give are checked
// against the controller's slots and the registered settings elsewhere.
QStringList interfacePropertyProblems(const QObject& root, const QWidget* inspectorBox);

}  // namespace gw::editor
