#pragma once
// The save and open panels: Qt's own file dialog (never the desktop's, so
// that the accessory view fits in and keystrokes drive it), window-modal
// over the editor window. Unlike a plain file dialog, it can choose an
// existing folder with its accept button instead of going into it: the save
// panel when the save writes a folder, the open panel always (a file or a
// folder is chosen; double-clicking a folder still goes into it).

#include <QFileDialog>
#include <functional>

namespace gw::editor {

class FilePanel : public QFileDialog {
    Q_OBJECT

public:
    FilePanel(QWidget* parent, QFileDialog::AcceptMode mode);

    // Asked at each accept: whether an existing folder is the answer.
    void setChoosesFolder(std::function<bool()> choosesFolder) { choosesFolder_ = std::move(choosesFolder); }
    // The path chosen when the panel was accepted; empty otherwise.
    QString chosenPath() const;

    void accept() override;
    // The editor window takes the keys again when the panel ends.
    void done(int result) override;

private:
    std::function<bool()> choosesFolder_;
    QString chosenFolder_;
};

}  // namespace gw::editor
