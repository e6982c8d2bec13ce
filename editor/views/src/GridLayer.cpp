#include "GridLayer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "glyphwright/editor/views/BQGridView.hpp"

namespace gw::editor {

namespace {

struct Interval {
    double low = 0.0;
    double high = 0.0;
};

// One group of bands seen along one axis, here x: the x ranges of its
// vertical bands, and the x range that its horizontal bands span.
struct AxisBands {
    std::vector<Interval> across;
    Interval extent;
};

// Per pixel of one axis: the length covered by the group's bands that cross
// the axis, and by the extent of those that run along it. A pixel's cover is
// bandX * extentY + extentX * bandY, at most 1.
struct AxisCover {
    std::vector<float> band;
    std::vector<float> extent;
};

// Band edges are placed on a grid of 1/64 device pixel, as the rasterizer
// that stroked the grid as paths placed them: at small zooms lines thinner
// than a step vanish or take one step, and the picture stays as it was.
constexpr double kEdgeSteps = 64.0;

class PixelRun {
public:
    PixelRun(const AxisMapping& mapping, int first, int count) : mapping_(mapping), first_(first), count_(count) {}

    double toDevice(double unit) const {
        return std::floor((unit * mapping_.scale + mapping_.offset) * kEdgeSteps + 0.5) / kEdgeSteps;
    }

    // Adds to each pixel the length of the band that lies in it.
    void addLength(std::vector<float>& cover, const Interval& units) const {
        const double low = std::max(toDevice(units.low), double(first_));
        const double high = std::min(toDevice(units.high), double(first_) + count_);
        if (!(high > low)) return;
        const int begin = int(std::floor(low)) - first_;
        const int end = std::min(count_, int(std::ceil(high)) - first_);
        for (int i = begin; i < end; ++i) {
            const double pixel = double(first_) + i;
            cover[std::size_t(i)] += float(std::min(high, pixel + 1.0) - std::max(low, pixel));
        }
    }

    AxisCover cover(const AxisBands& bands) const {
        AxisCover result{std::vector<float>(std::size_t(count_)), std::vector<float>(std::size_t(count_))};
        // Bands wholly outside the run are passed over before any work.
        const double low = (double(first_) - mapping_.offset) / mapping_.scale - 1.0;
        const double high = (double(first_) + count_ - mapping_.offset) / mapping_.scale + 1.0;
        for (const Interval& band : bands.across)
            if (band.high > low && band.low < high) addLength(result.band, band);
        addLength(result.extent, bands.extent);
        return result;
    }

private:
    AxisMapping mapping_;
    int first_;
    int count_;
};

constexpr int kGroups = 3;  // border, centre cross, grid lines: the order they are stroked in

// The three groups along one axis, whose bounds are start and length.
std::array<AxisBands, kGroups> bandsOnAxis(double start, double length, float spacing) {
    const double border = kGridBorderWidth / 2.0;
    const double cross = kGridCrossWidth / 2.0;
    const double line = kGridLineWidth / 2.0;
    std::array<AxisBands, kGroups> groups;
    // The border is the bounds rectangle stroked on its edges: four bands the
    // length of the grown rectangle.
    groups[0].across = {{start - border, start + border}, {start + length - border, start + length + border}};
    groups[0].extent = {start - border, start + length + border};
    // Positions in float, as the lines are placed.
    const double middle = double(float(start) + float(length) / 2.0f);
    groups[1].across = {{middle - cross, middle + cross}};
    groups[1].extent = {start, start + length};
    for (float position : gridLinePositions(float(start), float(length), spacing))
        groups[2].across.push_back({position - line, position + line});
    groups[2].extent = groups[1].extent;
    return groups;
}

// The eight-bit coverage of one pixel of the layer.
inline int alphaOf(const std::array<AxisCover, kGroups>& columns, std::size_t i,
                   const std::array<float, 2 * kGroups>& row, float opacity) {
    float clear = 1.0f;
    for (int g = 0; g < kGroups; ++g) {
        const AxisCover& c = columns[std::size_t(g)];
        const float* r = &row[std::size_t(2 * g)];
        // Where bands cross their covers add up, as a fill of the stroked
        // outline sums the overlapping parts of its one path.
        const float cover = c.band[i] * r[1] + c.extent[i] * r[0];
        clear *= 1.0f - opacity * std::clamp(cover, 0.0f, 1.0f);
    }
    return int((1.0f - clear) * 255.0f + 0.5f);
}

bool isUsable(const AxisMapping& mapping) {
    return std::isfinite(mapping.scale) && std::isfinite(mapping.offset) && mapping.scale > 0.0;
}

}  // namespace

const QImage& GridLayer::render(const GridPicture& picture, const AxisMapping& x, const AxisMapping& y,
                                const QRect& area) {
    if (made_ && picture == picture_ && x == x_ && y == y_ && area == area_) return image_;
    picture_ = picture;
    x_ = x;
    y_ = y;
    area_ = area;
    made_ = true;
    make();
    return image_;
}

void GridLayer::make() {
    image_ = QImage();
    if (!isUsable(x_) || !isUsable(y_) || area_.isEmpty() || !picture_.color.isValid()) return;
    const QRectF& b = picture_.bounds;
    const PixelRun columnsRun(x_, area_.x(), area_.width());
    const PixelRun rowsRun(y_, area_.y(), area_.height());
    const auto xBands = bandsOnAxis(b.x(), b.width(), picture_.spacing);
    const auto yBands = bandsOnAxis(b.y(), b.height(), picture_.spacing);
    std::array<AxisCover, kGroups> columns, rows;
    for (int g = 0; g < kGroups; ++g) {
        columns[std::size_t(g)] = columnsRun.cover(xBands[std::size_t(g)]);
        rows[std::size_t(g)] = rowsRun.cover(yBands[std::size_t(g)]);
    }

    // Every eight-bit coverage as a premultiplied pixel of the colour.
    const QColor& color = picture_.color;
    std::array<QRgb, 256> pixels{};
    for (int a = 0; a < 256; ++a)
        pixels[std::size_t(a)] = qPremultiply(qRgba(color.red(), color.green(), color.blue(), a));
    const float opacity = float(color.alphaF());

    image_ = QImage(area_.size(), QImage::Format_ARGB32_Premultiplied);
    if (image_.isNull()) return;
    const std::size_t width = std::size_t(area_.width());
    // Rows with the same cover along them have the same pixels: where lines
    // are evenly spaced on the device only a few rows differ.
    constexpr std::size_t kRememberedRows = 32;
    std::vector<std::pair<std::array<float, 2 * kGroups>, int>> madeRows;
    for (int j = 0; j < area_.height(); ++j) {
        std::array<float, 2 * kGroups> row{};
        for (int g = 0; g < kGroups; ++g) {
            const AxisCover& r = rows[std::size_t(g)];
            row[std::size_t(2 * g)] = r.band[std::size_t(j)];
            row[std::size_t(2 * g + 1)] = r.extent[std::size_t(j)];
        }
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(j));
        const auto same =
            std::find_if(madeRows.begin(), madeRows.end(), [&](const auto& made) { return made.first == row; });
        if (same != madeRows.end()) {
            std::copy_n(reinterpret_cast<const QRgb*>(image_.constScanLine(same->second)), width, line);
            continue;
        }
        for (std::size_t i = 0; i < width; ++i) line[i] = pixels[std::size_t(alphaOf(columns, i, row, opacity))];
        if (madeRows.size() < kRememberedRows) madeRows.push_back({row, j});
    }
}

}  // namespace gw::editor
