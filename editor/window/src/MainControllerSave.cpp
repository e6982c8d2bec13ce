// The save and open commands with their panels, and the default folder's commands.
#include <QFileDialog>
#include <QGridLayout>
#include <QMainWindow>
#include <QSize>
#include <optional>

#include "FilePanel.hpp"
#include "glyphwright/editor/core/OutputNaming.hpp"
#include "glyphwright/editor/core/PanelFolder.hpp"
#include "glyphwright/editor/core/SaveCommands.hpp"
#include "glyphwright/editor/views/FilenameSavePanel.hpp"
#include "glyphwright/editor/window/MainController.hpp"
#include "glyphwright/platform/strings_table.hpp"

namespace gw::editor {

// Null unless a save panel is open: releaseSaveAccessory clears it when the panel finishes.
QFileDialog* MainController::savePanel() const { return savePanel_; }

// Null unless an open panel is open: the panel's finished handler clears it.
QFileDialog* MainController::openPanel() const { return openPanel_; }

void MainController::saveIcon() {
    // One save panel at a time; with a panel already open, or no window, the command does nothing.
    if (savePanel_ || !outlets_.window) return;
    const std::optional<SaveProposal> proposal = prepareSave(state_.resourceContentArray, state_._layerName, settings_);
    // When prepareSave offers nothing, no panel is shown.
    if (!proposal) return;
    emit iconImageChanged();

    auto* panel = new FilePanel(outlets_.window, QFileDialog::AcceptSave);
    savePanel_ = panel;
    // The accept title is kept before anything changes it, so showSaveSummary can put it back once
    // the save no longer writes a folder.
    standardSaveTitle_ = panel->labelText(QFileDialog::Accept);
    // An existing folder is the answer when the save writes a folder.
    panel->setChoosesFolder([this] {
        // Worked out each time the panel asks, so formats ticked while it is open count; the base
        // name is empty because only fileCount is read.
        return nameForOutput("", SaveFormats::read(settings_), SaveCountSettings::read(settings_),
                             state_.resourceContentArray)
                   .fileCount > 1;
    });
    panel->setDirectory(QString::fromStdString(proposal->folder));
    if (outlets_.saveAccessoryView) {
        // The accessory becomes a full-width row under the dialog's grid; with a layout of another
        // kind it is shown without being placed.
        if (auto* grid = qobject_cast<QGridLayout*>(panel->layout()))
            grid->addWidget(outlets_.saveAccessoryView, grid->rowCount(), 0, 1, grid->columnCount());
        outlets_.saveAccessoryView->show();
        // The accessory view takes its height from the file list: give the list back room for a dozen rows.
        panel->resize(panel->sizeHint().expandedTo(QSize(720, 640)));
    }
    // The summary and its button title are set for the proposal's count before the panel opens.
    showSaveSummary(proposal->fileCount);
    panel->selectFile(QString::fromStdString(proposal->name));
    connect(panel, &QDialog::finished, this, [this, panel](int result) {
        // The path is read before the panel is scheduled for deletion.
        const std::string path = panel->chosenPath().toStdString();
        // The accessory was put in the panel's layout, so it is taken back to the window before
        // deleteLater; otherwise it would be destroyed along with the panel.
        releaseSaveAccessory();
        panel->deleteLater();
        // An accepted panel becomes return code 1; any other result becomes 0.
        saveIconSheetEnded(result == QDialog::Accepted ? 1 : 0, path);
    });
    panel->open();
    // The proposed name is applied again after open(), with the folder suffix.
    setFilenameWithFolderSuffix(*panel, QString::fromStdString(proposal->name),
                                QString::fromStdString(platform::LocalizedString("FolderSuffix")));
}

void MainController::releaseSaveAccessory() {
    // The accessory view belongs to the window: it outlives every panel.
    if (outlets_.saveAccessoryView && outlets_.window) {
        outlets_.saveAccessoryView->hide();
        outlets_.saveAccessoryView->setParent(outlets_.window);
    }
    // Clearing the pointer lets the next saveIcon open a new panel.
    savePanel_ = nullptr;
}

void MainController::saveIconSheetEnded(std::int32_t returnCode, const std::string& path) {
    // The folder is remembered only for code 1, but the save handler is told of every ending.
    if (returnCode == 1) rememberPanelFolder(settings_, path);
    gw::editor::saveIconSheetEnded(state_.resourceContentArray, returnCode, path, settings_);
}

void MainController::openIcon() {
    // Same guard as saveIcon: one open panel at a time.
    if (openPanel_ || !outlets_.window) return;
    auto* panel = new FilePanel(outlets_.window, QFileDialog::AcceptOpen);
    openPanel_ = panel;
    // The open panel always takes a folder as its answer.
    panel->setChoosesFolder([] { return true; });
    panel->setDirectory(QString::fromStdString(panelStartFolder(settings_)));
    connect(panel, &QDialog::finished, this, [this, panel](int result) {
        const std::string path = panel->chosenPath().toStdString();
        openPanel_ = nullptr;
        panel->deleteLater();
        openIconSheetEnded(result == QDialog::Accepted ? 1 : 0, path);
    });
    panel->open();
}

void MainController::openIconSheetEnded(std::int32_t returnCode, const std::string& path) {
    // As with saving, only an accepted panel's folder is remembered.
    if (returnCode == 1) rememberPanelFolder(settings_, path);
    gw::editor::openIconSheetEnded(*outlets_.resourceArrayController, returnCode, path, settings_, *windowRefresh_);
}

void MainController::setAllSaveFormats() {
    gw::editor::setAllSaveFormats(settings_, true);
    // The open save panel's name and summary follow the new formats.
    updateSaveName();
}

void MainController::clearAllSaveFormats() {
    gw::editor::setAllSaveFormats(settings_, false);
    updateSaveName();
}

// A modal, non-native folder picker that starts at the default folder with the tilde expanded. A
// cancel, or no selection, leaves the setting unchanged; a pick is stored with the home folder
// shortened back to a tilde.
void MainController::chooseFolder() {
    QFileDialog panel(outlets_.window);
    panel.setOption(QFileDialog::DontUseNativeDialog, true);
    panel.setFileMode(QFileDialog::Directory);
    panel.setOption(QFileDialog::ShowDirsOnly, true);
    panel.setLabelText(QFileDialog::Accept, QString::fromStdString(platform::LocalizedString("ChooseFolder")));
    panel.setDirectory(QString::fromStdString(expandTildeInPath(settings_.stringValue("FilesDefaultFolder"))));
    if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty()) return;
    settings_.setValue("FilesDefaultFolder", abbreviateWithTildeInPath(panel.selectedFiles().front().toStdString()));
}

void MainController::showOutputFolder() {
    // Opens the default folder with the stored tilde expanded.
    workspace().openFile(expandTildeInPath(settings_.stringValue("FilesDefaultFolder")));
}

}  // namespace gw::editor
