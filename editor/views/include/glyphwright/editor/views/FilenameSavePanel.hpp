#pragma once

#include <QString>

class QFileDialog;
class QLineEdit;

namespace gw::editor {

// How many characters from the start of a proposed file name to select, so
// that the part the user most likely retypes is selected: the text before the
// last occurrence of `folderSuffix` when the name ends with it, else the text
// before the last ".", else the whole name. An empty suffix counts as none.
qsizetype filenameSelectionLength(const QString& name, const QString& folderSuffix = QString());

// Puts the name into the save panel's file-name field and, when the field is
// being edited (it is its window's focus widget), selects as above.
void setFilenameWithFolderSuffix(QLineEdit& fileNameField, const QString& name,
                                 const QString& folderSuffix = QString());
// The same on a Qt file dialog's own name field; a dialog without one (a
// native dialog) only gets the name.
void setFilenameWithFolderSuffix(QFileDialog& panel, const QString& name, const QString& folderSuffix = QString());

}  // namespace gw::editor
