/*
 * Turns the theme icon that Qt's file icon provider gives for an existing path into a list of
 * square, tightly packed RGBA images, one per size. sizesOf picks the sides, and drawSquare
 * renders and centres the icon at each of them. IconForPath hands the path to the generic provider
 * when no theme is set, when the provider has no icon, or when no size could be drawn. A path that
 * does not exist gets an empty list instead.
 */
#include "glyphwright/platform/qt/qt_icon_provider.hpp"

#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cstring>
#include <optional>
#include <set>

namespace gw::platform::qt {
namespace {

constexpr int kStandardSizes[] = {16, 32, 48, 128, 256};
constexpr int kLargestSize = 512;

// Each offered size counts by its longer side, so 32 x 16 is listed as 32. Sides above 512 are
// dropped, and the set removes duplicates and yields the sides in ascending order.
std::set<int> sizesOf(const QIcon& icon) {
    std::set<int> sizes;
    for (const QSize& size : icon.availableSizes()) {
        const int side = std::max(size.width(), size.height());
        if (side >= 1 && side <= kLargestSize) sizes.insert(side);
    }
    // Scalable theme icons list no sizes; draw them at the usual ones.
    if (sizes.empty()) sizes.insert(std::begin(kStandardSizes), std::end(kStandardSizes));
    return sizes;
}

// The icon drawn centred in a transparent square of `side` pixels.
std::optional<gw::platform::mac::RgbaPixels> drawSquare(const QIcon& icon, int side) {
    // The pixmap can come back at another size than the one asked for. Below, it is fitted into
    // the square and never drawn past it, so a 32 x 48 pixmap in a 48 square lands at x offset 8.
    const QPixmap pixmap = icon.pixmap(QSize(side, side));
    if (pixmap.isNull()) return std::nullopt;
    QImage square(side, side, QImage::Format_RGBA8888);
    square.fill(Qt::transparent);
    {
        QPainter painter(&square);
        const QImage drawn = pixmap.toImage();
        const QSize fitted = drawn.size().boundedTo(QSize(side, side));
        painter.drawImage(QRect(QPoint((side - fitted.width()) / 2, (side - fitted.height()) / 2), fitted), drawn);
    }
    gw::platform::mac::RgbaPixels out{static_cast<std::uint32_t>(side), static_cast<std::uint32_t>(side), {}};
    // Rows are copied one at a time through constScanLine, so the output is packed at side * 4
    // bytes a row whatever stride the image keeps. Format_RGBA8888 is unpremultiplied, which gives
    // straight alpha.
    out.rgba.resize(std::size_t(side) * side * 4);
    for (int y = 0; y < side; ++y) {
        std::memcpy(out.rgba.data() + std::size_t(y) * side * 4, square.constScanLine(y), std::size_t(side) * 4);
    }
    return out;
}

}  // namespace

std::vector<gw::platform::mac::RgbaPixels> QtIconProvider::IconForPath(const std::string& path) {
    const QFileInfo info(QFile::decodeName(QByteArray::fromStdString(path)));
    // A missing path gets no images at all, not the generic icon.
    if (!info.exists()) return {};
    if (QIcon::themeName().isEmpty()) return generic_.IconForPath(path);
    const QIcon icon = QFileIconProvider().icon(info);
    if (icon.isNull()) return generic_.IconForPath(path);
    std::vector<gw::platform::mac::RgbaPixels> images;
    for (int side : sizesOf(icon)) {
        if (auto image = drawSquare(icon, side)) images.push_back(std::move(*image));
    }
    if (images.empty()) return generic_.IconForPath(path);
    return images;
}

}  // namespace gw::platform::qt
