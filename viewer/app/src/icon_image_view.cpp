/*
 * Paints a rounded background in a chosen colour and one image at actual size, centred on it, and
 * accepts dropped local files. A drop is not opened here. The first local file's path is posted as
 * a kIconImageViewUpdate notification on the default centre, and whoever observes that name loads
 * the file and calls setImage back. dragEnterEvent and dropEvent pass the mime data to
 * draggingEntered and performDragOperation, which decide from the mime data alone.
 */
#include "glyphwright/viewer/app/icon_image_view.hpp"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

#include "glyphwright/platform/notification_center.hpp"

namespace gw::viewer {
namespace {

constexpr qreal kCornerRadius = 8.0;

// Only local-file URLs count, so a drag that carries only web links gives an empty list and is
// refused.
QStringList fileNames(const QMimeData* data) {
    QStringList names;
    if (!data || !data->hasUrls()) return names;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) names << url.toLocalFile();
    }
    return names;
}

}  // namespace

IconImageView::IconImageView(QWidget* parent) : QWidget(parent) {}

void IconImageView::setImage(const QImage& image) {
    image_ = image;
    update();
}

void IconImageView::setBackgroundColor(const QColor& color) {
    bgColor_ = color;
    update();
}

Qt::DropAction IconImageView::draggingEntered(const QMimeData* data) const {
    return fileNames(data).isEmpty() ? Qt::IgnoreAction : Qt::CopyAction;
}

bool IconImageView::performDragOperation(const QMimeData* data) {
    const QStringList names = fileNames(data);
    if (names.isEmpty()) return false;
    // encodeName gives the 8-bit local form of the path, which the observer turns back with
    // QFile::decodeName. Only the first of several dropped files is posted.
    const QByteArray path = QFile::encodeName(names.front());
    gw::platform::NotificationCenter::defaultCenter().post(kIconImageViewUpdate, nullptr,
                                                           {{kIconImageViewUpdateFilename, path.toStdString()}});
    return true;
}

void IconImageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath background;
    background.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    painter.fillPath(background, bgColor_);
    if (image_.isNull()) return;
    // Actual size, centred, without smoothing; larger images are clipped.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Integer halving lets the origin go negative. For example, a 300-wide view and a 512-wide
    // image give x = -106, so the image overhangs both sides equally and the painter clips it.
    const QPoint origin((width() - image_.width()) / 2, (height() - image_.height()) / 2);
    painter.drawImage(origin, image_);
}

void IconImageView::dragEnterEvent(QDragEnterEvent* event) {
    const Qt::DropAction action = draggingEntered(event->mimeData());
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    // Accepting with a copy action is what lets the drop arrive later in dropEvent.
    event->setDropAction(action);
    event->accept();
}

void IconImageView::dropEvent(QDropEvent* event) {
    if (performDragOperation(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace gw::viewer
