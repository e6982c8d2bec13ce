#pragma once
// Escape belongs to whatever is open on top: a pop-up list, a menu, a
// completer, a sheet or a panel closes, and nothing else happens. In a text
// or number field of the window that holds a typed value not yet applied,
// Escape throws the typing away and shows the value again. Only while the
// editor window itself has the keys, with nothing open over it and nothing
// typed to throw away, is Escape the window's own shortcut (Close Without
// Applying).

#include <functional>

class QObject;
class QWidget;

namespace gw::editor {

// Shows a field's value again in place of what was typed; false when the
// field is not one the caller knows.
using RevertTypedEdit = std::function<bool(QWidget& field)>;

// Watches the application's keys for the window's life; `owner` owns the
// watcher. Number fields (NumberField) revert themselves when
// revertTypedEdit does not know them.
void keepEscapeForWhatIsOnTop(QWidget& window, QObject& owner, RevertTypedEdit revertTypedEdit);

// The text or number field of the window that has the keys (a spin box
// for its line edit), when it holds a typed value not yet applied: a line
// edit that is modified, a number field whose text is not its value.
QWidget* fieldWithTypedEdit(QWidget& window);

}  // namespace gw::editor
