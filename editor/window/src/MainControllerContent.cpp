// Resource content commands: build, update, set and clear the document's
// slots, the preview mode, adding and removing groups, and content changes.
#include <QMainWindow>

#include "EditingWindowHooks.hpp"
#include "InterfaceProperties.hpp"
#include "glyphwright/editor/core/ResourceCommands.hpp"
#include "glyphwright/editor/window/MainController.hpp"

namespace gw::editor {

// The hooks object is made on first use and kept, so every later context shares it. The context
// holds references into the controller and must not outlive it.
EditingContext MainController::editingContext() {
    if (!editingHooks_) editingHooks_ = std::make_unique<EditingWindowHooks>(*this);
    return EditingContext{state_,   *outlets_.resourceArrayController, settings_, *editingHooks_, *windowRefresh_,
                          presets()};
}

void MainController::buildResourceAll() { gw::editor::buildResourceAll(editingContext()); }

void MainController::buildResourceGroup() { gw::editor::buildResourceGroup(editingContext()); }

void MainController::buildResource() { gw::editor::buildResource(editingContext()); }

void MainController::updateResourceAll() { gw::editor::updateResourceAll(editingContext()); }

void MainController::clearResourceAll() { gw::editor::clearResourceAll(editingContext()); }

void MainController::clearResourceGroup() { gw::editor::clearResourceGroup(editingContext()); }

void MainController::clearResource() { gw::editor::clearResource(editingContext()); }

void MainController::changePreviewMode() { gw::editor::changePreviewMode(editingContext()); }

void MainController::addResourceGroup() { gw::editor::addResourceGroup(editingContext()); }

void MainController::removeResourceGroup() { gw::editor::removeResourceGroup(editingContext()); }

bool MainController::layerNameIsAvailable() const { return gw::editor::layerNameIsAvailable(state_); }

// Only emits the change; the value itself is always read from state_ by layerNameIsAvailable.
void MainController::setLayerNameIsAvailable() { emit layerNameIsAvailableChanged(); }

// Searches every child widget of the window on each call, so any control marked with the
// layer-name value follows the state even if it is not an outlet; controls with other values are
// left as they are.
void MainController::enableByLayerName() {
    const bool available = layerNameIsAvailable();
    for (QWidget* control : outlets_.window->findChildren<QWidget*>())
        if (control->property(kEnabledByProperty).toString() == QLatin1String(kEnabledByLayerName))
            control->setEnabled(available);
}

documents::RGBAImageRef MainController::iconImage() const {
    return gw::editor::iconImage(*outlets_.resourceArrayController);
}

// A prior change, sent before the value changes, goes to the will-change step; any other goes to
// the did-change step for the same key path.
void MainController::observeValueForKeyPath(const platform::KeyValueChange& change) {
    if (change.isPrior) resourceContentWillChange(editingContext(), change.keyPath);
    else resourceContentDidChange(editingContext(), change.keyPath);
}

}  // namespace gw::editor
