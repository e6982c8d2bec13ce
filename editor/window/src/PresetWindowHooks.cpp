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
    return c_.outlets().presetsPopUpButton ? c_.outlets().presetsPopUpButton->currentIndex() : -1;
}

void PresetWindowHooks::selectPresetMenuItem(std::int32_t index) {
    if (!c_.outlets().presetsPopUpButton) return;
    const QSignalBlocker blocker(c_.outlets().presetsPopUpButton);
    c_.outlets().presetsPopUpButton->setCurrentIndex(index < c_.outlets().presetsPopUpButton->count() ? index : -1);
}

void PresetWindowHooks::setPresetMenuItemMarked(std::int32_t index, bool marked) {
    // Read afresh from the bundle each time, as the mark is one of its resources.
    const QIcon mark = marked ? QIcon(QPixmap(toQString((c_.resourcePath() / kModifiedMark).string()))) : QIcon();
    if (c_.outlets().presetsPopUpButton && index >= 0 && index < c_.outlets().presetsPopUpButton->count())
        c_.outlets().presetsPopUpButton->setItemIcon(index, mark);
    const auto item = static_cast<std::size_t>(index);
    if (index >= 0 && item < c_.presetMenuActions_.size() && c_.presetMenuActions_[item])
        c_.presetMenuActions_[item]->setIcon(mark);
}

void PresetWindowHooks::resourceContentArrayWillChange() { c_.outlets().resourceArrayController->contentWillChange(); }

void PresetWindowHooks::resourceContentArrayDidChange() { c_.outlets().resourceArrayController->contentDidChange(); }

void PresetWindowHooks::resourceContentIsEditableDidChange() { c_.enablePresetSave(); }

void PresetWindowHooks::stepSizeDidChange() { c_.refreshStepFields(); }

void PresetWindowHooks::reloadResourceTable() {
    if (c_.outlets().resourceTableView) c_.outlets().resourceTableView->reloadData();
}

void PresetWindowHooks::deselectResourceGroups() {
    c_.outlets().resourceArrayController->setSelectionIndex(-1);
    if (c_.outlets().resourceTableView) c_.outlets().resourceTableView->selectRow(-1);
}

void PresetWindowHooks::selectFirstResourceGroup() {
    ResourceArrayController& resources = *c_.outlets().resourceArrayController;
    resources.setSelectionIndex(0);
    if (c_.outlets().resourceTableView) c_.outlets().resourceTableView->selectRow(resources.count() > 0 ? 0 : -1);
}

void PresetWindowHooks::refreshResourceViews() { c_.refreshResourceViews(); }

void PresetWindowHooks::setLayerOverlaysOrigin(platform::Point origin) {
    if (c_.outlets().window) c_.editingContext().hooks.setViewOrigin(origin);
}

void PresetWindowHooks::suspendResourceSizeObservers() {
    for (std::size_t i = 0; i < kObservedSizeKeyPaths && i < c_.contentObservations_.size(); ++i)
        c_.outlets().resourceArrayController->suspendObserver(c_.contentObservations_[i]);
}

void PresetWindowHooks::resumeResourceSizeObservers() {
    for (std::size_t i = 0; i < kObservedSizeKeyPaths && i < c_.contentObservations_.size(); ++i)
        c_.outlets().resourceArrayController->resumeObserver(c_.contentObservations_[i]);
}

std::string PresetWindowHooks::presetSaveName() {
    return c_.outlets().presetSaveTextField ? c_.outlets().presetSaveTextField->text().toStdString() : std::string();
}

void PresetWindowHooks::setPresetSaveName(std::string_view name) {
    if (c_.outlets().presetSaveTextField) c_.outlets().presetSaveTextField->setText(toQString(name));
}

void PresetWindowHooks::beginSavePresetSheet() {
    QDialog* sheet = c_.outlets().presetSavePanel;
    if (!sheet) return;
    // Ending the sheet closes the dialog, which then runs the end handler with the code
    // (connected once: the sheet is opened again for every name).
    if (!sheetEnded_)
        sheetEnded_ = QObject::connect(sheet, &QDialog::finished, &c_,
                                       [this](int returnCode) { c_.presets().presetSaveSheetDidEnd(returnCode); });
    sheet->open();
    if (c_.outlets().presetSaveTextField) {
        c_.outlets().presetSaveTextField->selectAll();
        c_.outlets().presetSaveTextField->setFocus();
    }
}

void PresetWindowHooks::endSavePresetSheet(std::int32_t returnCode) {
    if (!c_.outlets().presetSavePanel || !c_.outlets().presetSavePanel->isVisible()) return;
    c_.outlets().presetSavePanel->done(returnCode);
    // The keys go to the editor window again, also where no window manager hands them back.
    if (c_.outlets().window) c_.outlets().window->activateWindow();
}

void PresetWindowHooks::openFolderInFileManager(const std::filesystem::path& folder) {
    c_.workspace().openFile(folder);
}

}  // namespace gw::editor
