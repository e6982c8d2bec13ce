/*
 * Puts a file name into a save panel's name field and, if that field has focus, selects the part
 * before its folder suffix or last dot, so typing replaces only the stem.
 */
#include "glyphwright/editor/views/FilenameSavePanel.hpp"

#include <QFileDialog>
#include <QLineEdit>

namespace gw::editor {

// Returns where the folder suffix starts when the name ends with it, else the last dot's index,
// else the whole length: "Logo.iconset" gives 4, "Logo" gives 4.
qsizetype filenameSelectionLength(const QString& name, const QString& folderSuffix) {
    if (!folderSuffix.isEmpty() && name.endsWith(folderSuffix)) return name.lastIndexOf(folderSuffix);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name.size() : dot;
}

void setFilenameWithFolderSuffix(QLineEdit& fileNameField, const QString& name, const QString& folderSuffix) {
    fileNameField.setText(name);
    // Without focus the text is set but left unselected.
    if (fileNameField.window()->focusWidget() != &fileNameField) return;
    fileNameField.setSelection(0, int(filenameSelectionLength(name, folderSuffix)));
}

void setFilenameWithFolderSuffix(QFileDialog& panel, const QString& name, const QString& folderSuffix) {
    // Qt's own dialog names its file-name field so.
    if (auto* field = panel.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        setFilenameWithFolderSuffix(*field, name, folderSuffix);
    else panel.selectFile(name);
}

}  // namespace gw::editor
