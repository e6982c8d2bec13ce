// Marquee capture and stepping: picking, dragging, nudging and walking the
// slots, stepping the preset origin, the capture modes, the standard sizes,
// the step size fields and the status texts.
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QSignalBlocker>
#include <QSpinBox>

#include "EditingWindowHooks.hpp"
#include "glyphwright/editor/core/CaptureStepping.hpp"
#include "glyphwright/editor/views/BQCoordinatesView.hpp"
#include "glyphwright/editor/window/MainController.hpp"

namespace gw::editor {

namespace {

// The standard-size pop-up's items carry their size as a tag (0: none).
constexpr int kTagRole = Qt::UserRole;

}  // namespace

// The pop-up is filled with its signals blocked, so clearing and adding items never runs
// setStandardSize. Each item's data is its size: a size s shows "s × s" with data s, and "Choose…"
// carries 0.
void MainController::awakeCapture() {
    if (outlets_.standardSizePopUpButton) {
        const QSignalBlocker blocker(outlets_.standardSizePopUpButton);
        outlets_.standardSizePopUpButton->clear();
        outlets_.standardSizePopUpButton->addItem(QStringLiteral("Choose…"), 0);
        for (std::int32_t size : kStandardSizes)
            outlets_.standardSizePopUpButton->addItem(QStringLiteral("%1 × %1").arg(size), size);
    }
    // The step fields are optional and are connected only when present; every change goes through
    // setStepWidth or setStepHeight.
    if (outlets_.stepWidthField)
        connect(outlets_.stepWidthField, &QSpinBox::valueChanged, this, [this](int value) { setStepWidth(value); });
    if (outlets_.stepHeightField)
        connect(outlets_.stepHeightField, &QSpinBox::valueChanged, this, [this](int value) { setStepHeight(value); });
    refreshStepFields();
}

// Each command builds a fresh EditingContext and hands it to the free function of the same name.
void MainController::changeCaptureMode() { gw::editor::changeCaptureMode(editingContext()); }

void MainController::previousMarquee() { gw::editor::previousMarquee(editingContext()); }

void MainController::nextMarquee() { gw::editor::nextMarquee(editingContext()); }

// The sign gives the direction and the flag picks the axis: true is vertical, where up is -1.
void MainController::nudgeMarqueeUp() { nudgeMarqueeWithDelta(editingContext(), -1, true); }

void MainController::nudgeMarqueeDown() { nudgeMarqueeWithDelta(editingContext(), +1, true); }

void MainController::nudgeMarqueeLeft() { nudgeMarqueeWithDelta(editingContext(), -1, false); }

void MainController::nudgeMarqueeRight() { nudgeMarqueeWithDelta(editingContext(), +1, false); }

void MainController::stepMarqueeUp() { stepMarqueeWithDelta(editingContext(), -1, true); }

void MainController::stepMarqueeDown() { stepMarqueeWithDelta(editingContext(), +1, true); }

void MainController::stepMarqueeLeft() { stepMarqueeWithDelta(editingContext(), -1, false); }

void MainController::stepMarqueeRight() { stepMarqueeWithDelta(editingContext(), +1, false); }

void MainController::stepMarqueeReset() { gw::editor::stepMarqueeReset(editingContext()); }

void MainController::setStandardSize() {
    if (!outlets_.standardSizePopUpButton) return;
    // The chosen item's size, or 0 for "Choose…".
    gw::editor::setStandardSize(editingContext(), outlets_.standardSizePopUpButton->currentData(kTagRole).toInt());
}

std::int32_t MainController::stepWidth() const { return gw::editor::stepWidth(state_); }

std::int32_t MainController::stepHeight() const { return gw::editor::stepHeight(state_); }

// The early return ends the loop a field's own change would start. After the change the refresh
// writes back the stored value, so the fields show what the state holds.
void MainController::setStepWidth(std::int32_t width) {
    if (width == stepWidth()) return;
    gw::editor::setStepWidth(editingContext(), width);
    refreshStepFields();
}

void MainController::setStepHeight(std::int32_t height) {
    if (height == stepHeight()) return;
    gw::editor::setStepHeight(editingContext(), height);
    refreshStepFields();
}

// Absent fields and fields that already show the value are skipped. Signals are blocked while a
// field is written, so the write does not call setStepWidth or setStepHeight again.
void MainController::refreshStepFields() {
    for (auto [field, value] :
         {std::pair{outlets_.stepWidthField, stepWidth()}, std::pair{outlets_.stepHeightField, stepHeight()}}) {
        if (!field || field->value() == value) continue;
        const QSignalBlocker blocker(field);
        field->setValue(value);
    }
}

// -1 stands for no selection when the table is absent.
QString MainController::ratio() const {
    return QString::fromStdString(
        ratioText(outlets_.resourceArrayController->arrangedObjects(),
                  outlets_.resourceTableView ? outlets_.resourceTableView->selectedRow() : -1));
}

void MainController::marqueeMoved() { gw::editor::marqueeMoved(editingContext()); }

void MainController::marqueeClicked() { gw::editor::marqueeClicked(editingContext()); }

void MainController::originMoved() { gw::editor::originMoved(editingContext()); }

// The notification carries nothing, so the point is read back from the view and narrowed to float.
void MainController::coordinatesPointMoved() {
    const QPointF point = outlets_.previewCoordinatesView->coordinatesPoint();
    outlets_.coordinatesTextField->setText(
        QString::fromStdString(pointCoordinatesText(platform::Point{float(point.x()), float(point.y())})));
}

void MainController::coordinatesRectMoved() {
    outlets_.coordinatesTextField->setText(
        QString::fromStdString(rectCoordinatesText(toRect(outlets_.previewCoordinatesView->coordinatesRect()))));
}

}  // namespace gw::editor
