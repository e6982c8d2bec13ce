// The apply commands and the composed output image.
#include <QMainWindow>
#include <algorithm>

#include "glyphwright/editor/core/OutputImage.hpp"
#include "glyphwright/editor/window/MainController.hpp"

namespace gw::editor {

void MainController::applyResourceAll() { applyAndClose(kFilterTypeAll); }

void MainController::applyResourceGroup() { applyAndClose(kFilterTypeGroup); }

void MainController::applyResource() { applyAndClose(kFilterTypeResource); }

void MainController::applyPreset() { applyAndClose(kFilterTypeTemplate); }

void MainController::applyAndClose(std::int32_t filterType)
{
    _filterType = filterType;
    // A close that the discard prompt refuses keeps the window open: the
    // code goes, so that a later plain close hands nothing to the host.
    if (!window || !window->close()) _filterType = kFilterTypeNone;
}

platform::Rect MainController::outputPresetRect() const
{
    // The union of every valid slot's rectangle; rectangles without area add nothing.
    platform::Rect united;
    bool any = false;
    for (const auto& group : resourceContentArray) {
        for (std::int32_t depth = 0; depth < kIMNumDepths; ++depth) {
            const auto slot = group->contentForDepth(depth);
            if (!slot || !slot->resourceIsValid()) continue;
            const platform::Rect r = slot->resourceRect();
            if (r.size.width <= 0.0f || r.size.height <= 0.0f) continue;
            if (!any) {
                united = r;
                any = true;
                continue;
            }
            const float left = std::min(united.minX(), r.minX()), top = std::min(united.minY(), r.minY());
            const float right = std::max(united.maxX(), r.maxX()), bottom = std::max(united.maxY(), r.maxY());
            united = platform::makeRect(left, top, right - left, bottom - top);
        }
    }
    return united;
}

documents::RGBAImageRef MainController::image()
{
    // Kept alive while the image is composed.
    std::shared_ptr<BQResourceContent> selected;
    OutputSelection selection;
    if (resourceArrayController && resourceTableView) {
        selected = resourceArrayController->arrangedObjectAt(resourceTableView->selectedRow());
        selection.group = selected.get();
        selection.depth = BQResourceTableView::depthForResourceColumn(resourceTableView->selectedResourceColumn());
    }
    return composeOutputImage(_filterType, resourceContentArray, _layerWidth, _layerHeight, selection,
                              {outputPresetRect(), _stepSize});
}

}  // namespace gw::editor
