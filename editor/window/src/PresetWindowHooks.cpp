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

void PresetWindowHooks::setPresetMenu(const PresetMenu& menu) { controller_.showPresetMenu(menu); }

std::int32_t PresetWindowHooks::selectedPresetMenuIndex() {
    return controller_.presetsPopUpButton ? controller_.presetsPopUpButton->currentIndex() : -1;
}

void PresetWindowHooks::selectPresetMenuItem(std::int32_t index) {
    if (!controller_.presetsPopUpButton) return;
    const QSignalBlocker blocker(controller_.presetsPopUpButton);
    controller_.presetsPopUpButton->setCurrentIndex(index < controller_.presetsPopUpButton->count() ? index : -1);
}

void PresetWindowHooks::setPresetMenuItemMarked(std::int32_t index, bool marked) {
    // Read afresh from the bundle each time, as the mark is one of its resources.
    const QIcon mark =
        marked ? QIcon(QPixmap(toQString((controller_.resourcePath() / kModifiedMark).string()))) : QIcon();
    if (controller_.presetsPopUpButton && index >= 0 && index < controller_.presetsPopUpButton->count())
        controller_.presetsPopUpButton->setItemIcon(index, mark);
    const auto item = static_cast<std::size_t>(index);
    if (index >= 0 && item < controller_.presetMenuActions_.size() && controller_.presetMenuActions_[item])
        controller_.presetMenuActions_[item]->setIcon(mark);
}

void PresetWindowHooks::resourceContentArrayWillChange() { controller_.resourceArrayController->contentWillChange(); }

void PresetWindowHooks::resourceContentArrayDidChange() { controller_.resourceArrayController->contentDidChange(); }

void PresetWindowHooks::resourceContentIsEditableDidChange() { controller_.enablePresetSave(); }

void PresetWindowHooks::stepSizeDidChange() { controller_.refreshStepFields(); }

void PresetWindowHooks::deselectResourceGroups() {
    controller_.resourceArrayController->setSelectionIndex(-1);
    if (controller_.resourceTableView) controller_.resourceTableView->selectRow(-1);
}

void PresetWindowHooks::selectFirstResourceGroup() {
    ResourceArrayController& resources = *controller_.resourceArrayController;
    resources.setSelectionIndex(0);
    if (controller_.resourceTableView) controller_.resourceTableView->selectRow(resources.count() > 0 ? 0 : -1);
}

void PresetWindowHooks::suspendResourceSizeObservers() {
    for (std::size_t i = 0; i < kObservedSizeKeyPaths && i < controller_.contentObservations_.size(); ++i)
        controller_.resourceArrayController->suspendObserver(controller_.contentObservations_[i]);
}

void PresetWindowHooks::resumeResourceSizeObservers() {
    for (std::size_t i = 0; i < kObservedSizeKeyPaths && i < controller_.contentObservations_.size(); ++i)
        controller_.resourceArrayController->resumeObserver(controller_.contentObservations_[i]);
}

std::string PresetWindowHooks::presetSaveName() {
    return controller_.presetSaveTextField ? controller_.presetSaveTextField->text().toStdString() : std::string();
}

void PresetWindowHooks::setPresetSaveName(std::string_view name) {
    if (controller_.presetSaveTextField) controller_.presetSaveTextField->setText(toQString(name));
}

void PresetWindowHooks::beginSavePresetSheet() {
    QDialog* sheet = controller_.presetSavePanel;
    if (!sheet) return;
    // Ending the sheet closes the dialog, which then runs the end handler with the code
    // (connected once: the sheet is opened again for every name).
    if (!sheetEnded_)
        sheetEnded_ = QObject::connect(sheet, &QDialog::finished, &controller_, [this](int returnCode) {
            controller_.presets().presetSaveSheetDidEnd(returnCode);
        });
    sheet->open();
    if (controller_.presetSaveTextField) {
        controller_.presetSaveTextField->selectAll();
        controller_.presetSaveTextField->setFocus();
    }
}

void PresetWindowHooks::endSavePresetSheet(std::int32_t returnCode) {
    if (!controller_.presetSavePanel || !controller_.presetSavePanel->isVisible()) return;
    controller_.presetSavePanel->done(returnCode);
    // The keys go to the editor window again, also where no window manager hands them back.
    if (controller_.window) controller_.window->activateWindow();
}

void PresetWindowHooks::openFolderInFileManager(const std::filesystem::path& folder) {
    controller_.workspace().openFile(folder);
}

}  // namespace gw::editor
