/*
 * Draws the viewer's built-in images by name and converts between QImage and BitmapRep. Both
 * conversions use premultiplied RGBA8888 and copy one row at a time, bytesPerRow bytes per row, so
 * they rely on BitmapRep rows holding pixels in that same layout.
 */
#include "glyphwright/viewer/app/named_images.hpp"

#include <QPainter>
#include <QPainterPath>

#include <cstring>

namespace gw::viewer {
namespace {

// Fine diagonal lines, light enough to sit behind the controls.
QImage drawBackground() {
    QImage pattern(8, 8, QImage::Format_RGBA8888_Premultiplied);
    pattern.fill(QColor(236, 236, 236));
    // One darker pixel per row on the anti-diagonal, from (0,7) to (7,0), so neighbouring tiles
    // join into unbroken diagonal lines.
    for (int i = 0; i < 8; ++i) pattern.setPixelColor(i, 7 - i, QColor(226, 226, 226));
    return pattern;
}

// A loupe over a small grid of icon cells.
QImage drawStartImage() {
    QImage image(128, 128, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor cells[] = {QColor(70, 130, 200), QColor(230, 160, 40), QColor(90, 170, 90), QColor(200, 70, 70)};
    for (int i = 0; i < 4; ++i) {
        // i % 2 picks the column and i / 2 picks the row. A 36-pixel step with 30-pixel cells
        // leaves 6-pixel gaps, so cell 3 sits at (52,52).
        painter.fillRect(QRectF(16 + (i % 2) * 36, 16 + (i / 2) * 36, 30, 30), cells[i]);
    }
    painter.setPen(QPen(QColor(60, 60, 60), 8, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(QColor(255, 255, 255, 90));
    painter.drawEllipse(QPointF(70, 70), 30, 30);
    painter.drawLine(QPointF(92, 92), QPointF(116, 116));
    return image;
}

}  // namespace

QImage namedImage(const QString& name) {
    if (name == QLatin1String("Background")) return drawBackground();
    if (name == QLatin1String("Glyphscope")) return drawStartImage();
    // An unknown name gives a null image, whose brush or bitmap is empty.
    return {};
}

QImage imageFromBitmap(const BitmapRep& bitmap) {
    // A bitmap without pixels, or a failed allocation, gives a null image, which the icon view
    // paints as background only.
    if (!bitmap.hasPixels()) return {};
    QImage image(bitmap.pixelsWide, bitmap.pixelsHigh, QImage::Format_RGBA8888_Premultiplied);
    if (image.isNull()) return image;
    for (int y = 0; y < bitmap.pixelsHigh; ++y) {
        std::memcpy(image.scanLine(y), bitmap.pixel(0, y), bitmap.bytesPerRow());
    }
    return image;
}

BitmapRep bitmapFromImage(const QImage& image) {
    const QImage premultiplied = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    auto bitmap = BitmapRep::make(premultiplied.width(), premultiplied.height());
    // When make gives no bitmap, as for an empty image, the result is a default BitmapRep.
    if (!bitmap) return {};
    for (int y = 0; y < bitmap->pixelsHigh; ++y) {
        std::memcpy(bitmap->pixel(0, y), premultiplied.constScanLine(y), bitmap->bytesPerRow());
    }
    return std::move(*bitmap);
}

}  // namespace gw::viewer
