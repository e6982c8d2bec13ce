#pragma once
// Escape belongs to whatever is open on top: a pop-up list, a menu, a
// completer, a sheet or a panel closes, and nothing else happens. Only while
// the editor window itself has the keys, with nothing open over it, is
// Escape the window's own shortcut (Close Without Applying).

class QObject;
class QWidget;

namespace gw::editor {

// Watches the application's keys for the window's life; `owner` owns the watcher.
void keepEscapeForWhatIsOnTop(QWidget& window, QObject& owner);

}  // namespace gw::editor
