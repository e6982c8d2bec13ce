#include "CommandWiring.hpp"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QMetaMethod>

#include "glyphwright/editor/views/BQClickableImageView.hpp"

namespace gw::editor {
namespace {

int slotIndex(const QObject& target, const QString& selector) {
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

}  // namespace

bool hasCommandSlot(const QObject& target, const QString& selector) {
    return !selector.isEmpty() && slotIndex(target, selector) >= 0;
}

QStringList connectCommandsByName(QObject& root, QObject& target) {
    QStringList unconnected;
    QList<QObject*> controls = root.findChildren<QObject*>();
    controls.prepend(&root);
    for (QObject* control : controls) {
        const QVariant property = control->property(kSelectorProperty);
        if (!property.isValid()) continue;
        const QString selector = property.toString();
        const int index = hasCommandSlot(target, selector) ? slotIndex(target, selector) : -1;
        bool connected = false;
        if (index >= 0) {
            const QMetaMethod slot = target.metaObject()->method(index);
            if (auto* image = qobject_cast<BQClickableImageView*>(control)) {
                image->setAction([&target, slot](BQClickableImageView&) { slot.invoke(&target); });
                connected = true;
            } else if (const QMetaMethod signal = commandSignal(*control); signal.isValid()) {
                connected = static_cast<bool>(QObject::connect(control, signal, &target, slot));
            }
        }
        setControlEnabled(*control, connected);
        if (!connected) unconnected.append(selector);
    }
    return unconnected;
}

}  // namespace gw::editor
