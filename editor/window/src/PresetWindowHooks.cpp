/*
 * Serves the preset rules through the main controller and its outlets: the preset pop-up's
 * selection and marks, together with the matching menu-bar actions, the naming sheet's text,
 * opening and closing, and the file manager through the workspace. An outlet may be null before
 * the window loads, and each method then does nothing or answers with an empty name or -1. The
 * sheet's finished signal is connected once and sends every close, whichever way it happens, to
 * the presets' end handler with its return code.
 */
#include "PresetWindowHooks.hpp"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QIcon>
#include <QLineEdit>
#include <QMainWindow>
#include <QPixmap>
#include <QSignalBlocker>

#include "glyphwright/editor/window/MainController.hpp"

namespace gw::editor {
namespace {

constexpr const char* kModifiedMark = "Pencil.tif";

QString toQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

void PresetWindowHooks::setPresetMenu(const PresetMenu& menu) { controller_.showPresetMenu(menu); }

std::int32_t PresetWindowHooks::selectedPresetMenuIndex() {
    // -1 means no selection when the pop-up is absent, the same value QComboBox gives when it has
    // no current item.
    return controller_.outlets().presetsPopUpButton ? controller_.outlets().presetsPopUpButton->currentIndex() : -1;
}

void PresetWindowHooks::selectPresetMenuItem(std::int32_t index) {
    if (!controller_.outlets().presetsPopUpButton) return;
    // Blocked so that choosing an item from code does not emit the pop-up's signals as a user's
    // choice would.
    const QSignalBlocker blocker(controller_.outlets().presetsPopUpButton);
    // An index past the end becomes -1 and clears the selection: with 5 items, index 5 shows none.
    controller_.outlets().presetsPopUpButton->setCurrentIndex(
        index < controller_.outlets().presetsPopUpButton->count() ? index : -1);
}

void PresetWindowHooks::setPresetMenuItemMarked(std::int32_t index, bool marked) {
    // Read afresh from the bundle each time, as the mark is one of its resources.
    const QIcon mark =
        marked ? QIcon(QPixmap(toQString((controller_.resourcePath() / kModifiedMark).string()))) : QIcon();
    // The pop-up and the menu actions are checked separately, since either may be missing or hold
    // a different number of items.
    if (controller_.outlets().presetsPopUpButton && index >= 0 &&
        index < controller_.outlets().presetsPopUpButton->count())
        controller_.outlets().presetsPopUpButton->setItemIcon(index, mark);
    const auto item = static_cast<std::size_t>(index);
    // index >= 0 is tested first because a negative index cast to size_t would become a huge
    // value.
    if (index >= 0 && item < controller_.presetMenuActions_.size() && controller_.presetMenuActions_[item])
        controller_.presetMenuActions_[item]->setIcon(mark);
}

void PresetWindowHooks::resourceContentIsEditableDidChange() { controller_.enablePresetSave(); }

void PresetWindowHooks::stepSizeDidChange() { controller_.refreshStepFields(); }

std::string PresetWindowHooks::presetSaveName() {
    return controller_.outlets().presetSaveTextField ? controller_.outlets().presetSaveTextField->text().toStdString()
                                                     : std::string();
}

void PresetWindowHooks::setPresetSaveName(std::string_view name) {
    if (controller_.outlets().presetSaveTextField) controller_.outlets().presetSaveTextField->setText(toQString(name));
}

void PresetWindowHooks::beginSavePresetSheet() {
    QDialog* sheet = controller_.outlets().presetSavePanel;
    if (!sheet) return;
    // Ending the sheet closes the dialog, which then runs the end handler with the code
    // (connected once: the sheet is opened again for every name).
    if (!sheetEnded_)
        sheetEnded_ = QObject::connect(sheet, &QDialog::finished, &controller_, [this](int returnCode) {
            controller_.presets().presetSaveSheetDidEnd(returnCode);
        });
    // open() returns at once, so the result arrives only through the finished connection above.
    sheet->open();
    if (controller_.outlets().presetSaveTextField) {
        // Selecting the whole name lets the first key typed replace it.
        controller_.outlets().presetSaveTextField->selectAll();
        controller_.outlets().presetSaveTextField->setFocus();
    }
}

void PresetWindowHooks::endSavePresetSheet(std::int32_t returnCode) {
    // The visibility test keeps a second end request from calling done on a sheet that is already
    // closed.
    if (!controller_.outlets().presetSavePanel || !controller_.outlets().presetSavePanel->isVisible()) return;
    // done() hides the dialog and emits finished, which runs the end handler connected in
    // beginSavePresetSheet.
    controller_.outlets().presetSavePanel->done(returnCode);
    // The keys go to the editor window again, also where no window manager hands them back.
    if (controller_.outlets().window) controller_.outlets().window->activateWindow();
}

void PresetWindowHooks::openFolderInFileManager(const std::filesystem::path& folder) {
    controller_.workspace().openFile(folder);
}

}  // namespace gw::editor
