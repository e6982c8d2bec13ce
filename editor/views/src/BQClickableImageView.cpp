#include "glyphwright/editor/views/BQClickableImageView.hpp"

#include <QMouseEvent>
#include <QPainter>

namespace gw::editor {

BQClickableImageView::BQClickableImageView(QWidget* parent) : QWidget(parent) { setCursor(Qt::PointingHandCursor); }

void BQClickableImageView::setImage(const QImage& image) {
    image_ = image;
    update();
}

void BQClickableImageView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Sent here and only here: one action per click.
    if (action_) {
        Action action = action_;  // the action may replace itself
        action(*this);
    }
}

void BQClickableImageView::paintEvent(QPaintEvent*) {
    if (image_.isNull()) return;
    // Shrunk proportionally to fit, never enlarged, centred.
    QSizeF size = image_.size();
    if (size.width() > width() || size.height() > height()) size.scale(QSizeF(this->size()), Qt::KeepAspectRatio);
    QRectF target(QPointF(), size);
    target.moveCenter(QRectF(rect()).center());
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(target, image_);
}

}  // namespace gw::editor
