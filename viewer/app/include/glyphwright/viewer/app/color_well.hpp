#pragma once

#include <QColor>
#include <QPushButton>

namespace gw::viewer {

// A button showing a colour; clicking it opens a colour picker. Each colour
// tried in the picker is previewed; an accepted colour is the well's action,
// and Cancel puts back the colour the well had when the picker opened.
class ColorWell : public QPushButton {
    Q_OBJECT

public:
    explicit ColorWell(QWidget* parent = nullptr);
    const QColor& color() const { return color_; }
    void setColor(const QColor& color);

signals:
    // The user picked a colour (the well's action); setColor does not send it.
    void colorPicked(gw::viewer::ColorWell* sender);
    // The well shows a colour only tried in the picker, or the one put back on Cancel.
    void colorPreviewed(gw::viewer::ColorWell* sender);

private:
    void openPicker();
    QColor color_{Qt::white};
};

}  // namespace gw::viewer
