#include "EscapeKey.hpp"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace gw::editor {

namespace {

// Before a key can trigger a shortcut, Qt asks the widget that has the keys
// whether it wants the key itself (ShortcutOverride). A pop-up list does not
// claim Escape but closes on that question, so the window's shortcut would
// then fire as well. Claiming the key for whatever is on top lets it arrive
// there as a plain key press, which closes it and nothing more.
class EscapeKeyWatcher : public QObject {
public:
    EscapeKeyWatcher(QWidget& window, QObject& owner) : QObject(&owner), window_(&window) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride) return false;
        if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel)) return false;
        const bool windowHasTheKeys = QApplication::activePopupWidget() == nullptr &&
                                      QApplication::activeModalWidget() == nullptr &&
                                      QApplication::activeWindow() == window_;
        if (windowHasTheKeys) return false;
        event->accept();
        return true;
    }

private:
    QPointer<QWidget> window_;
};

}  // namespace

void keepEscapeForWhatIsOnTop(QWidget& window, QObject& owner) {
    if (qApp) new EscapeKeyWatcher(window, owner);  // owned by `owner`
}

}  // namespace gw::editor
