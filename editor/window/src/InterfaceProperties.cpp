/*
 * Checks the interface file's dynamic properties. For each object under root, root included, every
 * property whose name starts with "gw" in any case is looked up in a table of the properties the
 * code reads. A property with no table entry is reported as of no use, and a listed one goes to
 * its own check function. Those checks look at where the object sits and at what the value names.
 * Scope carries the root, so the window itself can be ruled out, and the inspector box, for the
 * content properties. Problems come back as readable lines that name the property and the object.
 */
#include "InterfaceProperties.hpp"

#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cmath>

#include "GroupInspector.hpp"
#include "SettingsControls.hpp"

namespace gw::editor {
namespace {

struct Scope {
    const QObject& root;
    const QWidget* inspectorBox;
};

QString describe(const QObject& object) {
    const QString type = QLatin1String(object.metaObject()->className());
    // An unnamed object is named by its class alone, for example "QLabel" rather than "QLabel
    // title".
    return object.objectName().isEmpty() ? type : type + u' ' + object.objectName();
}

QString noUse(const QObject& object, const char* property) {
    return QStringLiteral("no use for the property %1 of %2").arg(QLatin1String(property), describe(object));
}

QString noMeaning(const QObject& object, const char* property) {
    return QStringLiteral("no meaning for the value %1 of the property %2 of %3")
        .arg(object.property(property).toString(), QLatin1String(property), describe(object));
}

// The controls under root that the window's own lookups reach: widgets, not
// actions or layouts, and not the window itself.
const QWidget* widgetUnderRoot(const QObject& object, const Scope& scope) {
    // The root is left out even though it is a widget; a non-widget, such as an action, gives
    // null.
    return &object == &scope.root ? nullptr : qobject_cast<const QWidget*>(&object);
}

bool isInInspector(const QObject& object, const Scope& scope) {
    // Only a strict descendant counts. The box itself, anything outside it, and everything when no
    // box is given, are not in the inspector.
    if (!scope.inspectorBox || !qobject_cast<const QWidget*>(&object)) return false;
    for (const QObject* parent = object.parent(); parent; parent = parent->parent())
        if (parent == scope.inspectorBox) return true;
    return false;
}

// The command's name is checked against the controller's slots by the wiring,
// which also disables a control that cannot send it.
void checkSelector(const QObject&, const Scope&, QStringList&) {}

// The binding reads the kind and the scale with the key; whether the key
// itself is registered is checked against the settings.
void checkSetting(const QObject& object, const Scope& scope, QStringList& problems) {
    const QWidget* widget = widgetUnderRoot(object, scope);
    if (!widget) {
        problems.append(noUse(object, kSettingProperty));
        return;
    }
    // A missing kind is allowed; a kind that is present must be one of the two named kinds.
    const QVariant kind = widget->property(kSettingKindProperty);
    if (kind.isValid() && kind.toString() != QLatin1String(kColorSettingKind) &&
        kind.toString() != QLatin1String(kByteSettingKind)) {
        problems.append(noMeaning(object, kSettingKindProperty));
        return;
    }
    // Only a widget that settingControlFor recognises can show a setting; any other is reported
    // together with the setting's name.
    const SettingControl control = settingControlFor(*widget);
    if (control == SettingControl::none) {
        problems.append(QStringLiteral("no way to show the setting %1 on %2")
                            .arg(widget->property(kSettingProperty).toString(), describe(object)));
        return;
    }
    // The check goes on to the scale even after an unused kind is reported, so both problems can
    // appear.
    if (kind.isValid() && !readsSettingKind(control)) problems.append(noUse(object, kSettingKindProperty));
    const QVariant scale = widget->property(kSettingScaleProperty);
    if (!scale.isValid()) return;
    // Text that is not a number reads as 0; the shown value is divided by it.
    const double factor = scale.toDouble();
    if (!readsSettingScale(control)) problems.append(noUse(object, kSettingScaleProperty));
    else if (!std::isfinite(factor) || factor <= 0) problems.append(noMeaning(object, kSettingScaleProperty));
}

// Read only beside "gwSetting", and checked with it.
void checkSettingDetail(const QObject& object, const char* property, QStringList& problems) {
    // A detail property is reported when its object has no gwSetting; its value is checked in
    // checkSetting, not here.
    if (!object.property(kSettingProperty).isValid()) problems.append(noUse(object, property));
}

void checkSettingKind(const QObject& object, const Scope&, QStringList& problems) {
    checkSettingDetail(object, kSettingKindProperty, problems);
}

void checkSettingScale(const QObject& object, const Scope&, QStringList& problems) {
    checkSettingDetail(object, kSettingScaleProperty, problems);
}

void checkEnabledBy(const QObject& object, const Scope& scope, QStringList& problems) {
    if (!widgetUnderRoot(object, scope)) problems.append(noUse(object, kEnabledByProperty));
    else if (object.property(kEnabledByProperty).toString() != QLatin1String(kEnabledByLayerName))
        problems.append(noMeaning(object, kEnabledByProperty));
}

void checkContent(const QObject& object, const Scope& scope, QStringList& problems) {
    if (!isInInspector(object, scope)) problems.append(noUse(object, kContentProperty));
    else if (!groupAnswersKeyPath(object.property(kContentProperty).toString()))
        problems.append(noMeaning(object, kContentProperty));
}

void checkContentEnabled(const QObject& object, const Scope& scope, QStringList& problems) {
    // The enabling list counts only beside a non-empty content key path on an inspector control,
    // since GroupInspector collects only widgets that have content.
    if (!isInInspector(object, scope) || object.property(kContentProperty).toString().isEmpty()) {
        problems.append(noUse(object, kContentEnabledProperty));
        return;
    }
    for (const QString& keyPath : object.property(kContentEnabledProperty).toString().split(u' ', Qt::SkipEmptyParts)) {
        if (groupAnswersKeyPath(keyPath)) continue;
        // One unanswered path is enough to report the problem, and it is reported once, not once
        // per path.
        problems.append(noMeaning(object, kContentEnabledProperty));
        return;
    }
}

struct ReadProperty {
    const char* name;
    void (*check)(const QObject& object, const Scope& scope, QStringList& problems);
};

// Every property the code reads from the file.
constexpr std::array<ReadProperty, 7> kReadProperties{{
    {kSelectorProperty, checkSelector},
    {kSettingProperty, checkSetting},
    {kSettingKindProperty, checkSettingKind},
    {kSettingScaleProperty, checkSettingScale},
    {kEnabledByProperty, checkEnabledBy},
    {kContentProperty, checkContent},
    {kContentEnabledProperty, checkContentEnabled},
}};

void checkObject(const QObject& object, const Scope& scope, QStringList& problems) {
    for (const QByteArray& name : object.dynamicPropertyNames()) {
        // Any case of the prefix: "GwSetting" is as silent as "gwSettng".
        if (!name.toLower().startsWith("gw")) continue;
        // The prefix test ignores case but the table match is exact, so "GwSetting" passes the
        // prefix test and is then reported as of no use.
        const auto read = std::find_if(kReadProperties.begin(), kReadProperties.end(),
                                       [&name](const ReadProperty& property) { return name == property.name; });
        if (read == kReadProperties.end()) problems.append(noUse(object, name.constData()));
        else read->check(object, scope, problems);
    }
}

}  // namespace

QStringList interfacePropertyProblems(const QObject& root, const QWidget* inspectorBox) {
    const Scope scope{root, inspectorBox};
    QStringList problems;
    checkObject(root, scope, problems);
    // findChildren reaches every descendant, so actions and layouts are checked too. The root is
    // checked first on its own because findChildren does not return it.
    for (const QObject* object : root.findChildren<const QObject*>()) checkObject(*object, scope, problems);
    return problems;
}

}  // namespace gw::editor
