#include "EscapeKey.hpp"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include "NumberField.hpp"

namespace gw::editor {

namespace {

// Before a key can trigger a shortcut, Qt asks the widget that has the keys
// whether it wants the key itself (ShortcutOverride). A pop-up list does not
// claim Escape but closes on that question, so the window's shortcut would
// then fire as well. Claiming the key for whatever is on top lets it arrive
// there as a plain key press, which closes it and nothing more. A field with
// typing to throw away claims it the same way and reverts on the key press.
class EscapeKeyWatcher : public QObject {
public:
    EscapeKeyWatcher(QWidget& window, QObject& owner, RevertTypedEdit revertTypedEdit)
        : QObject(&owner), window_(&window), revertTypedEdit_(std::move(revertTypedEdit)) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const bool override = event->type() == QEvent::ShortcutOverride;
        if (!override && event->type() != QEvent::KeyPress) return false;
        if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel)) return false;
        const bool windowHasTheKeys = window_ && QApplication::activePopupWidget() == nullptr &&
                                      QApplication::activeModalWidget() == nullptr &&
                                      QApplication::activeWindow() == window_;
        if (!windowHasTheKeys) {
            if (!override) return false;
            event->accept();
            return true;
        }
        // The question comes before the key press; only the key press acts.
        QWidget* field = fieldWithTypedEdit(*window_);
        if (!field) return false;
        if (override) {
            event->accept();
            return true;
        }
        if (!revertTypedEdit_ || !revertTypedEdit_(*field))
            if (auto* number = dynamic_cast<NumberField*>(field)) number->revertTypedEdit();
        return true;
    }

private:
    QPointer<QWidget> window_;
    RevertTypedEdit revertTypedEdit_;
};

}  // namespace

void keepEscapeForWhatIsOnTop(QWidget& window, QObject& owner, RevertTypedEdit revertTypedEdit) {
    if (qApp) new EscapeKeyWatcher(window, owner, std::move(revertTypedEdit));  // owned by `owner`
}

QWidget* fieldWithTypedEdit(QWidget& window) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != &window) return nullptr;
    // A spin box's keys go to the line edit inside it.
    if (auto* number = dynamic_cast<NumberField*>(focus->parentWidget()))
        return number->holdsTypedEdit() ? number : nullptr;
    if (auto* number = dynamic_cast<NumberField*>(focus)) return number->holdsTypedEdit() ? number : nullptr;
    if (auto* line = qobject_cast<QLineEdit*>(focus)) return line->isModified() ? line : nullptr;
    return nullptr;
}

}  // namespace gw::editor
