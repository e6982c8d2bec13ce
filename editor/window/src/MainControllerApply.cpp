// The apply commands and the composed output image.
#include <QMainWindow>

#include "glyphwright/editor/core/OutputImage.hpp"
#include "glyphwright/editor/core/PresetStore.hpp"
#include "glyphwright/editor/views/BQLayerImageView.hpp"
#include "glyphwright/editor/window/MainController.hpp"

namespace gw::editor {

void MainController::applyResourceAll() { applyAndClose(kFilterTypeAll); }

void MainController::applyResourceGroup() { applyAndClose(kFilterTypeGroup); }

void MainController::applyResource() { applyAndClose(kFilterTypeResource); }

void MainController::applyPreset() { applyAndClose(kFilterTypeTemplate); }

void MainController::applyAndClose(std::int32_t filterType) {
    state_._filterType = filterType;
    // A close that the discard prompt refuses keeps the window open: the
    // code goes, so that a later plain close hands nothing to the host.
    if (!outlets_.window || !outlets_.window->close()) state_._filterType = kFilterTypeNone;
}

documents::RGBAImageRef MainController::image() {
    // Kept alive while the image is composed.
    std::shared_ptr<BQResourceContent> selected;
    OutputSelection selection;
    if (outlets_.resourceArrayController && outlets_.resourceTableView) {
        selected = outlets_.resourceArrayController->arrangedObjectAt(outlets_.resourceTableView->selectedRow());
        selection.group = selected.get();
        selection.depth =
            BQResourceTableView::depthForResourceColumn(outlets_.resourceTableView->selectedResourceColumn());
    }
    // The size of the layer image the run showed: the run's layer pointers
    // and sizes are cleared when the run ends, before the host asks for the
    // image. Without a shown image, the layer handed over counts.
    QSize layer = outlets_.layerImageView ? outlets_.layerImageView->image().size() : QSize();
    if (layer.isEmpty()) layer = QSize(state_._layerWidth, state_._layerHeight);
    return composeOutputImage(state_._filterType, state_.resourceContentArray, layer.width(), layer.height(), selection,
                              {presetRectOf(state_.resourceContentArray), state_._stepSize});
}

}  // namespace gw::editor
