// The save panel's name, button title and summary as the formats are ticked.
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

#include "FilePanel.hpp"
#include "glyphwright/editor/core/OutputNaming.hpp"
#include "glyphwright/editor/views/FilenameSavePanel.hpp"
#include "glyphwright/editor/window/MainController.hpp"
#include "glyphwright/platform/strings_table.hpp"

namespace gw::editor {

// Fills the summary field, if there is one, with the text for fileCount. On an open save panel it
// also sets the accept button's title: the localized "SaveFolder" title when the summary says the
// save writes a folder, otherwise standardSaveTitle_, the panel's own title kept by saveIcon.
void MainController::showSaveSummary(std::int32_t fileCount) {
    const SaveSummary summary = saveSummaryForCount(fileCount);
    if (outlets_.saveSummaryTextField) outlets_.saveSummaryTextField->setText(QString::fromStdString(summary.text));
    if (savePanel_) {
        savePanel_->setLabelText(
            QFileDialog::Accept,
            summary.savesFolder ? QString::fromStdString(platform::LocalizedString("SaveFolder")) : standardSaveTitle_);
    }
}

void MainController::updateSaveName() {
    // Only an open save panel has a name to follow.
    if (!savePanel_) return;
    const auto* field = savePanel_->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // The typed name comes from the dialog's "fileNameEdit" line edit; without that child it falls
    // back to the first selected file's name, and an empty string when nothing is selected.
    const QString typed = field ? field->text() : QFileInfo(savePanel_->selectedFiles().value(0)).fileName();
    const std::string base = baseNameForFileName(QFileInfo(typed).fileName().toStdString());
    // The name and file count come from the ticked formats, the count settings and the current
    // resource content, so the count changes as formats are ticked.
    const OutputName output = nameForOutput(base, SaveFormats::read(settings_), SaveCountSettings::read(settings_),
                                            state_.resourceContentArray);
    // The summary is shown before the name, so the button title and the name come from the same
    // count.
    showSaveSummary(output.fileCount);
    setFilenameWithFolderSuffix(*savePanel_, QString::fromStdString(output.name),
                                QString::fromStdString(platform::LocalizedString("FolderSuffix")));
}

}  // namespace gw::editor
