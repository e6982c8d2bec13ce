// The preset menu and the preset commands. The rules are PresetStore's; this
// file gives them the window: the pop-up and its twin in the menu bar with
// the key equivalents, the modified mark, the naming sheet, the resource
// table, the layer overlays and the desktop's file manager.
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QIcon>
#include <QKeySequence>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPixmap>
#include <QSignalBlocker>

#include "CommandWiring.hpp"
#include "InterfaceLoader.hpp"
#include "glyphwright/editor/window/MainController.hpp"

namespace gw::editor {
namespace fs = std::filesystem;

namespace {

// The first two observed key paths are "content.resourceWidth" and
// "content.resourceHeight" (the order in which the lifecycle observes them).
constexpr std::size_t kObservedSizeKeyPaths = 2;

constexpr const char* kModifiedMark = "Pencil.tif";

QString toQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

// What the preset rules ask of the window.
class MainController::PresetWindowHooks final : public PresetHooks {
public:
    explicit PresetWindowHooks(MainController& controller) : c_(controller) {}

    void setPresetMenu(const PresetMenu& menu) override { c_.showPresetMenu(menu); }
    std::int32_t selectedPresetMenuIndex() override {
        return c_.presetsPopUpButton ? c_.presetsPopUpButton->currentIndex() : -1;
    }
    void selectPresetMenuItem(std::int32_t index) override {
        if (!c_.presetsPopUpButton) return;
        const QSignalBlocker blocker(c_.presetsPopUpButton);
        c_.presetsPopUpButton->setCurrentIndex(index < c_.presetsPopUpButton->count() ? index : -1);
    }
    void setPresetMenuItemMarked(std::int32_t index, bool marked) override {
        // Read afresh from the bundle each time, as the mark is one of its resources.
        const QIcon mark = marked ? QIcon(QPixmap(toQString((c_.resourcePath() / kModifiedMark).string()))) : QIcon();
        if (c_.presetsPopUpButton && index >= 0 && index < c_.presetsPopUpButton->count())
            c_.presetsPopUpButton->setItemIcon(index, mark);
        const auto item = static_cast<std::size_t>(index);
        if (index >= 0 && item < c_.presetMenuActions_.size() && c_.presetMenuActions_[item])
            c_.presetMenuActions_[item]->setIcon(mark);
    }

    void resourceContentArrayWillChange() override { c_.resourceArrayController->contentWillChange(); }
    void resourceContentArrayDidChange() override { c_.resourceArrayController->contentDidChange(); }
    // The mark on the current item is what shows the flag.
    void resourceContentIsModifiedDidChange() override {}
    void resourceContentIsEditableDidChange() override { c_.enablePresetSave(); }
    void stepSizeDidChange() override { c_.refreshStepFields(); }

    void reloadResourceTable() override {
        if (c_.resourceTableView) c_.resourceTableView->reloadData();
    }
    void deselectResourceGroups() override {
        c_.resourceArrayController->setSelectionIndex(-1);
        if (c_.resourceTableView) c_.resourceTableView->selectRow(-1);
    }
    void selectFirstResourceGroup() override {
        ResourceArrayController& resources = *c_.resourceArrayController;
        resources.setSelectionIndex(0);
        if (c_.resourceTableView) c_.resourceTableView->selectRow(resources.count() > 0 ? 0 : -1);
    }
    void refreshResourceViews() override { c_.refreshResourceViews(); }
    void setLayerOverlaysOrigin(platform::Point origin) override {
        if (c_.window) c_.editingContext().hooks.setViewOrigin(origin);
    }
    void suspendResourceSizeObservers() override {
        for (std::size_t i = 0; i < kObservedSizeKeyPaths && i < c_.contentObservations_.size(); ++i)
            c_.resourceArrayController->suspendObserver(c_.contentObservations_[i]);
    }
    void resumeResourceSizeObservers() override {
        for (std::size_t i = 0; i < kObservedSizeKeyPaths && i < c_.contentObservations_.size(); ++i)
            c_.resourceArrayController->resumeObserver(c_.contentObservations_[i]);
    }

    std::string presetSaveName() override {
        return c_.presetSaveTextField ? c_.presetSaveTextField->text().toStdString() : std::string();
    }
    void setPresetSaveName(std::string_view name) override {
        if (c_.presetSaveTextField) c_.presetSaveTextField->setText(toQString(name));
    }
    void beginSavePresetSheet() override {
        QDialog* sheet = c_.presetSavePanel;
        if (!sheet) return;
        // Ending the sheet closes the dialog, which then runs the end handler with the code
        // (connected once: the sheet is opened again for every name).
        if (!sheetEnded_)
            sheetEnded_ = connect(sheet, &QDialog::finished, &c_,
                                  [this](int returnCode) { c_.presets().presetSaveSheetDidEnd(returnCode); });
        sheet->open();
        if (c_.presetSaveTextField) {
            c_.presetSaveTextField->selectAll();
            c_.presetSaveTextField->setFocus();
        }
    }
    void endSavePresetSheet(std::int32_t returnCode) override {
        if (!c_.presetSavePanel || !c_.presetSavePanel->isVisible()) return;
        c_.presetSavePanel->done(returnCode);
        // The keys go to the editor window again, also where no window manager hands them back.
        if (c_.window) c_.window->activateWindow();
    }

    void openFolderInFileManager(const fs::path& folder) override { c_.workspace().openFile(folder); }

private:
    MainController& c_;
    QMetaObject::Connection sheetEnded_;
};

void MainController::makePresetStore() {
    presetHooks_ = std::make_unique<PresetWindowHooks>(*this);
    presetStore_ = std::make_unique<PresetStore>(*this, *presetHooks_, settings_, resourcePath_, userPresetFolder());
}

void MainController::showPresetMenu(const PresetMenu& menu) {
    if (presetsPopUpButton) {
        const QSignalBlocker blocker(presetsPopUpButton);
        presetsPopUpButton->clear();
        for (const PresetMenuItem& item : menu.items) {
            if (item.isSeparator) presetsPopUpButton->insertSeparator(presetsPopUpButton->count());
            else presetsPopUpButton->addItem(toQString(item.title), toQString(item.path.string()));
        }
    }

    // The same items at the end of the menu bar's preset menu, where the key
    // equivalents show and work; each stands for its item of the pop-up.
    for (const QPointer<QAction>& action : presetMenuActions_) delete action.data();
    presetMenuActions_.clear();
    QMenu* barMenu = window ? window->findChild<QMenu*>(QLatin1String(kPresetsMenuName)) : nullptr;
    if (!barMenu || menu.items.empty()) return;
    QAction* leading = barMenu->addSeparator();
    for (std::size_t i = 0; i < menu.items.size(); ++i) {
        const PresetMenuItem& item = menu.items[i];
        if (item.isSeparator) {
            presetMenuActions_.emplace_back(barMenu->addSeparator());
            continue;
        }
        QAction* action = barMenu->addAction(toQString(item.title));
        // A key equivalent is one key: "10" and above have none that can be typed.
        if (item.keyEquivalent.size() == 1)
            action->setShortcut(QKeySequence(QStringLiteral("Ctrl+") + toQString(item.keyEquivalent)));
        const int index = static_cast<int>(i);
        connect(action, &QAction::triggered, this, [this, index] {
            if (!presetsPopUpButton || index >= presetsPopUpButton->count()) return;
            {
                const QSignalBlocker blocker(presetsPopUpButton);
                presetsPopUpButton->setCurrentIndex(index);
            }
            changePreset();
        });
        presetMenuActions_.emplace_back(action);
    }
    // The leading separator goes with the items: kept after them, so indices match the pop-up's.
    presetMenuActions_.emplace_back(leading);
}

void MainController::enablePresetSave() {
    // Only a preset of the user's own can be written over; the bundle's are kept as shipped.
    if (!window) return;
    for (QAction* action : window->findChildren<QAction*>())
        if (action->property(kSelectorProperty).toString() == QLatin1String("savePreset"))
            action->setEnabled(_resourceContentIsEditable);
}

// The commands.
void MainController::changePreset() { presets().changePreset(); }
void MainController::refreshPresets() { presets().refreshPresets(); }
void MainController::showPresets() { presets().showPresets(); }
void MainController::savePreset() { presets().savePreset(); }
void MainController::saveAsPreset() { presets().saveAsPreset(); }
void MainController::newPreset() { presets().newPreset(); }
void MainController::acceptSavePreset() { presets().acceptSavePreset(); }
void MainController::cancelSavePreset() { presets().cancelSavePreset(); }

}  // namespace gw::editor
