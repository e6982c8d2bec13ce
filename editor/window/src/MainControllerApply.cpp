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
    _filterType = filterType;
    // A close that the discard prompt refuses keeps the window open: the
    // code goes, so that a later plain close hands nothing to the host.
    if (!window || !window->close()) _filterType = kFilterTypeNone;
}

documents::RGBAImageRef MainController::image() {
    // Kept alive while the image is composed.
    std::shared_ptr<BQResourceContent> selected;
    OutputSelection selection;
    if (resourceArrayController && resourceTableView) {
        selected = resourceArrayController->arrangedObjectAt(resourceTableView->selectedRow());
        selection.group = selected.get();
        selection.depth = BQResourceTableView::depthForResourceColumn(resourceTableView->selectedResourceColumn());
    }
    // The size of the layer image the run showed: the run's layer pointers
    // and sizes are cleared when the run ends, before the host asks for the
    // image. Without a shown image, the layer handed over counts.
    QSize layer = layerImageView ? layerImageView->image().size() : QSize();
    if (layer.isEmpty()) layer = QSize(_layerWidth, _layerHeight);
    return composeOutputImage(_filterType, resourceContentArray, layer.width(), layer.height(), selection,
                              {presetRectOf(resourceContentArray), _stepSize});
}

}  // namespace gw::editor
