// Refreshing what shows the selected slot: the views (editing family) and the
// report (results family).
#include <QLabel>

#include "glyphwright/editor/core/CaptureStepping.hpp"
#include "glyphwright/editor/core/EditingKeys.hpp"
#include "glyphwright/editor/core/ViewScale.hpp"
#include "glyphwright/editor/views/BQResourceImageView.hpp"
#include "glyphwright/editor/window/ImageConversion.hpp"
#include "glyphwright/editor/window/MainController.hpp"

namespace gw::editor {

// In this order: the ratio text, the preview, its layout, the marquee, and
// the report last.
void MainController::refreshResourceViews() {
    if (outlets_.ratioTextField) outlets_.ratioTextField->setText(ratio());
    refreshStepFields();
    const auto preview =
        previewImageForSelection(*outlets_.resourceArrayController, outlets_.resourceTableView->selectedRow(),
                                 outlets_.resourceTableView->selectedResourceColumn());
    outlets_.previewResourceImageView->setImage(toQImage(preview));
    refreshPreviewView();
    refreshMarqueeView();
    refreshReport();
}

void MainController::refreshPreviewView() {
    if (settings_.boolValue(kBehaviorZoomPreview)) previewZoomToView();
    else resizePreviewViewToScale(outlets_.previewResourceImageView->scale());
}

void MainController::refreshMarqueeView() { gw::editor::refreshMarqueeView(editingContext()); }

}  // namespace gw::editor
