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

// The first two observed key paths are "content.resourceWidth" and
// "content.resourceHeight" (the order in which the lifecycle observes them).
constexpr std::size_t kObservedSizeKeyPaths = 2;

constexpr const char* kModifiedMark = "Pencil.tif";

QString toQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

void PresetWindowHooks::setPresetMenu(const PresetMenu& menu) { c_.showPresetMenu(menu); }

std::int32_t PresetWindowHooks::selectedPresetMenuIndex() {
    return c_.presetsPopUpButton ? c_.presetsPopUpButton->currentIndex() : -1;
}

void PresetWindowHooks::selectPresetMenuItem(std::int32_t index) {
    if (!c_.presetsPopUpButton) return;
    const QSignalBlocker blocker(c_.presetsPopUpButton);
    c_.presetsPopUpButton->setCurrentIndex(index < c_.presetsPopUpButton->count() ? index : -1);
}

void PresetWindowHooks::setPresetMenuItemMarked(std::int32_t index, bool marked) {
    // Read afresh from the bundle each time, as the mark is one of its resources.
    const QIcon mark = marked ? QIcon(QPixmap(toQString((c_.resourcePath() / kModifiedMark).string()))) : QIcon();
    if (c_.presetsPopUpButton && index >= 0 && index < c_.presetsPopUpButton->count())
        c_.presetsPopUpButton->setItemIcon(index, mark);
    const auto item = static_cast<std::size_t>(index);
    if (index >= 0 && item < c_.presetMenuActions_.size() && c_.presetMenuActions_[item])
        c_.presetMenuActions_[item]->setIcon(mark);
}

void PresetWindowHooks::resourceContentArrayWillChange() { c_.resourceArrayController->contentWillChange(); }

void PresetWindowHooks::resourceContentArrayDidChange() { c_.resourceArrayController->contentDidChange(); }

void PresetWindowHooks::resourceContentIsEditableDidChange() { c_.enablePresetSave(); }

void PresetWindowHooks::stepSizeDidChange() { c_.refreshStepFields(); }

void PresetWindowHooks::deselectResourceGroups() {
    c_.resourceArrayController->setSelectionIndex(-1);
    if (c_.resourceTableView) c_.resourceTableView->selectRow(-1);
}

void PresetWindowHooks::selectFirstResourceGroup() {
    ResourceArrayController& resources = *c_.resourceArrayController;
    resources.setSelectionIndex(0);
    if (c_.resourceTableView) c_.resourceTableView->selectRow(resources.count() > 0 ? 0 : -1);
}

void PresetWindowHooks::suspendResourceSizeObservers() {
    for (std::size_t i = 0; i < kObservedSizeKeyPaths && i < c_.contentObservations_.size(); ++i)
        c_.resourceArrayController->suspendObserver(c_.contentObservations_[i]);
}

void PresetWindowHooks::resumeResourceSizeObservers() {
    for (std::size_t i = 0; i < kObservedSizeKeyPaths && i < c_.contentObservations_.size(); ++i)
        c_.resourceArrayController->resumeObserver(c_.contentObservations_[i]);
}

std::string PresetWindowHooks::presetSaveName() {
    return c_.presetSaveTextField ? c_.presetSaveTextField->text().toStdString() : std::string();
}

void PresetWindowHooks::setPresetSaveName(std::string_view name) {
    if (c_.presetSaveTextField) c_.presetSaveTextField->setText(toQString(name));
}

void PresetWindowHooks::beginSavePresetSheet() {
    QDialog* sheet = c_.presetSavePanel;
    if (!sheet) return;
    // Ending the sheet closes the dialog, which then runs the end handler with the code
    // (connected once: the sheet is opened again for every name).
    if (!sheetEnded_)
        sheetEnded_ = QObject::connect(sheet, &QDialog::finished, &c_,
                                       [this](int returnCode) { c_.presets().presetSaveSheetDidEnd(returnCode); });
    sheet->open();
    if (c_.presetSaveTextField) {
        c_.presetSaveTextField->selectAll();
        c_.presetSaveTextField->setFocus();
    }
}

void PresetWindowHooks::endSavePresetSheet(std::int32_t returnCode) {
    if (!c_.presetSavePanel || !c_.presetSavePanel->isVisible()) return;
    c_.presetSavePanel->done(returnCode);
    // The keys go to the editor window again, also where no window manager hands them back.
    if (c_.window) c_.window->activateWindow();
}

void PresetWindowHooks::openFolderInFileManager(const std::filesystem::path& folder) {
    c_.workspace().openFile(folder);
}

}  // namespace gw::editor
