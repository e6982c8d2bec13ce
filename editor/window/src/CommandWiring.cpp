/*
 * Connects every control under a root that carries the selector property to the target's
 * argument-less slot of that name, using Qt's meta-object lookup, and disables any control it
 * cannot connect. The scripted driver uses the same pieces to list the target's own commands, find
 * the controls that send one, and fire a control as a click would. selectorControls is the one
 * filter that both the wiring and the lookup go through, so they always see the same set of
 * controls.
 */
#include "CommandWiring.hpp"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QMetaMethod>

#include "glyphwright/editor/views/BQClickableImageView.hpp"

namespace gw::editor {
namespace {

int slotIndex(const QObject& target, const QString& selector) {
    // Builds the meta-object form of the signature, e.g. "save" becomes "save()", so indexOfSlot
    // can match it; the result is -1 when no such slot exists.
    const QByteArray signature = QMetaObject::normalizedSignature((selector + "()").toLatin1().constData());
    return target.metaObject()->indexOfSlot(signature.constData());
}

// The signal a control sends its command with.
QMetaMethod commandSignal(QObject& control) {
    if (qobject_cast<QAction*>(&control)) return QMetaMethod::fromSignal(&QAction::triggered);
    if (qobject_cast<QComboBox*>(&control)) return QMetaMethod::fromSignal(&QComboBox::activated);
    if (qobject_cast<QAbstractButton*>(&control)) return QMetaMethod::fromSignal(&QAbstractButton::clicked);
    return {};
}

void setControlEnabled(QObject& control, bool enabled) {
    if (auto* action = qobject_cast<QAction*>(&control)) action->setEnabled(enabled);
    else if (auto* widget = qobject_cast<QWidget*>(&control)) widget->setEnabled(enabled);
}

// Every object under root (root included) that names a command.
QList<QObject*> selectorControls(QObject& root) {
    QList<QObject*> controls = root.findChildren<QObject*>();
    controls.prepend(&root);
    // Only the property's presence matters here: a control whose selector is an empty string is
    // kept, then left unconnected and disabled.
    controls.removeIf([](const QObject* control) { return !control->property(kSelectorProperty).isValid(); });
    return controls;
}

}  // namespace

bool hasCommandSlot(const QObject& target, const QString& selector) {
    // The empty check stops a bare "()" from ever being looked up.
    return !selector.isEmpty() && slotIndex(target, selector) >= 0;
}

QStringList connectCommandsByName(QObject& root, QObject& target) {
    QStringList unconnected;
    for (QObject* control : selectorControls(root)) {
        const QString selector = control->property(kSelectorProperty).toString();
        const int index = hasCommandSlot(target, selector) ? slotIndex(target, selector) : -1;
        bool connected = false;
        if (index >= 0) {
            const QMetaMethod slot = target.metaObject()->method(index);
            // A clickable image view has no command signal, so the slot is invoked from its action
            // callback; the callback holds target by reference, so target must outlive the image.
            if (auto* image = qobject_cast<BQClickableImageView*>(control)) {
                image->setAction([&target, slot](BQClickableImageView&) { slot.invoke(&target); });
                connected = true;
            } else if (const QMetaMethod signal = commandSignal(*control); signal.isValid()) {
                connected = static_cast<bool>(QObject::connect(control, signal, &target, slot));
            }
        }
        // Enabled state follows the wiring result either way, so a control with no usable signal
        // stays disabled.
        setControlEnabled(*control, connected);
        // Several controls can share one selector, but it is reported once.
        if (!connected && !unconnected.contains(selector)) unconnected.append(selector);
    }
    return unconnected;
}

QStringList commandSlots(const QObject& target) {
    QStringList commands;
    const QMetaObject* meta = target.metaObject();
    // Starting at methodOffset skips the methods of the base classes, such as QObject's own slots.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == QMetaMethod::Slot && method.access() == QMetaMethod::Public &&
            method.parameterCount() == 0)
            commands.append(QString::fromLatin1(method.name()));
    }
    return commands;
}

QList<QObject*> commandControls(QObject& root, const QString& selector) {
    QList<QObject*> actions;
    QList<QObject*> buttons;
    QList<QObject*> others;
    for (QObject* control : selectorControls(root)) {
        if (control->property(kSelectorProperty).toString() != selector) continue;
        if (qobject_cast<QAction*>(control)) actions.append(control);
        else if (qobject_cast<QAbstractButton*>(control)) buttons.append(control);
        else others.append(control);
    }
    // This order is the priority that triggerCommand walks when it picks the first enabled
    // control.
    return actions + buttons + others;
}

bool commandControlEnabled(const QObject& control) {
    if (const auto* action = qobject_cast<const QAction*>(&control)) return action->isEnabled();
    if (const auto* widget = qobject_cast<const QWidget*>(&control)) return widget->isEnabled();
    // An object that is neither an action nor a widget counts as disabled.
    return false;
}

bool clickCommandControl(QObject& control) {
    if (auto* action = qobject_cast<QAction*>(&control)) action->trigger();
    else if (auto* button = qobject_cast<QAbstractButton*>(&control)) button->click();
    else if (auto* popUp = qobject_cast<QComboBox*>(&control)) emit popUp->activated(popUp->currentIndex());
    else return false;
    return true;
}

}  // namespace gw::editor
