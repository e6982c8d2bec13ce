/*
 * Makes Qt's own file dialog a window-modal panel that can accept an existing folder when the
 * choosesFolder callback agrees, and remembers that folder so chosenPath returns it instead of the
 * selected file.
 */
#include "FilePanel.hpp"

#include <QFileInfo>

namespace gw::editor {

FilePanel::FilePanel(QWidget* parent, QFileDialog::AcceptMode mode) : QFileDialog(parent) {
    setOption(QFileDialog::DontUseNativeDialog, true);
    setAcceptMode(mode);
    setFileMode(QFileDialog::AnyFile);
    setWindowModality(Qt::WindowModal);
}

QString FilePanel::chosenPath() const {
    if (result() != QDialog::Accepted) return {};
    return chosenFolder_.isEmpty() ? selectedFiles().value(0) : chosenFolder_;
}

void FilePanel::accept() {
    const QString candidate = selectedFiles().value(0);
    // The callback is asked only about an existing directory. When no callback is set, or it
    // declines, QFileDialog::accept handles the folder as a plain dialog would.
    if (!candidate.isEmpty() && QFileInfo(candidate).isDir() && choosesFolder_ && choosesFolder_()) {
        chosenFolder_ = candidate;
        QDialog::accept();
        return;
    }
    chosenFolder_.clear();
    QFileDialog::accept();
}

void FilePanel::done(int result) {
    QFileDialog::done(result);
    // Also where no window manager hands the keys back.
    if (QWidget* owner = parentWidget()) owner->window()->activateWindow();
}

}  // namespace gw::editor
