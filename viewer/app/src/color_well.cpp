/*
 * Shows its colour as a small swatch icon and edits it through a colour dialog that is not modal.
 * Each colour change in the dialog is previewed, and a selection is reported as picked. A
 * rejection restores the colour the well had on opening.
 */
#include "glyphwright/viewer/app/color_well.hpp"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

namespace gw::viewer {

ColorWell::ColorWell(QWidget* parent) : QPushButton(parent) {
    setToolTip(tr("Background colour"));
    connect(this, &QPushButton::clicked, this, &ColorWell::openPicker);
    // Draws the swatch for the initial white colour.
    setColor(color_);
}

void ColorWell::setColor(const QColor& color) {
    color_ = color;
    QPixmap swatch(24, 16);
    swatch.fill(color_);
    setIcon(QIcon(swatch));
}

void ColorWell::openPicker() {
    // Captured by value so a later Cancel can restore it after previews have changed color_.
    const QColor original = color_;
    auto* dialog = new QColorDialog(color_, this);
    // The dialog is allocated on the heap and shown without blocking, so it is freed when it
    // closes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QColorDialog::ShowAlphaChannel);
    connect(dialog, &QColorDialog::currentColorChanged, this, [this](const QColor& previewed) {
        setColor(previewed);
        emit colorPreviewed(this);
    });
    connect(dialog, &QColorDialog::colorSelected, this, [this](const QColor& picked) {
        setColor(picked);
        emit colorPicked(this);
    });
    // Cancel restores the colour and reports it as a preview, never as a pick.
    connect(dialog, &QDialog::rejected, this, [this, original] {
        setColor(original);
        emit colorPreviewed(this);
    });
    dialog->show();
}

}  // namespace gw::viewer
