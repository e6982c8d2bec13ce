// The preset menu and the preset commands. The rules are PresetStore's; this
// file gives them the window: the pop-up and its twin in the menu bar with
// the key equivalents; what the rules ask of the window is PresetWindowHooks'.
#include <QAction>
#include <QComboBox>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QSignalBlocker>

#include "CommandWiring.hpp"
#include "PresetWindowHooks.hpp"
#include "glyphwright/editor/window/MainController.hpp"

namespace gw::editor {

namespace {

QString toQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

void MainController::makePresetStore() {
    presetHooks_ = std::make_unique<PresetWindowHooks>(*this);
    presetStore_ =
        std::make_unique<PresetStore>(state_, *outlets_.resourceArrayController, *contentObservers_, *presetHooks_,
                                      *windowRefresh_, settings_, resourcePath_, userPresetFolder());
}

void MainController::showPresetMenu(const PresetMenu& menu) {
    if (outlets_.presetsPopUpButton) {
        const QSignalBlocker blocker(outlets_.presetsPopUpButton);
        outlets_.presetsPopUpButton->clear();
        for (const PresetMenuItem& item : menu.items) {
            if (item.isSeparator) outlets_.presetsPopUpButton->insertSeparator(outlets_.presetsPopUpButton->count());
            else outlets_.presetsPopUpButton->addItem(toQString(item.title), toQString(item.path.string()));
        }
    }

    // The same items at the end of the menu bar's preset menu, where the key
    // equivalents show and work; each stands for its item of the pop-up.
    for (const QPointer<QAction>& action : presetMenuActions_) delete action.data();
    presetMenuActions_.clear();
    QMenu* barMenu = outlets_.menuPresets;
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
            if (!outlets_.presetsPopUpButton || index >= outlets_.presetsPopUpButton->count()) return;
            {
                const QSignalBlocker blocker(outlets_.presetsPopUpButton);
                outlets_.presetsPopUpButton->setCurrentIndex(index);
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
    if (!outlets_.window) return;
    for (QAction* action : outlets_.window->findChildren<QAction*>())
        if (action->property(kSelectorProperty).toString() == QLatin1String("savePreset"))
            action->setEnabled(state_._resourceContentIsEditable);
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
