#pragma once
// The preview grid made as one image of device pixels.
//
// The grid is three groups of axis-aligned bands (the border, the centre
// cross, the grid lines), each group stroked with antialiasing and blended
// over the ones before. For such bands the area a group covers in a pixel
// follows from one value per column and one per row, so each pixel's cover,
// as the fill of the stroked outline gave it, is found without building or
// scanning a path; rows that come out alike are made once, and only the
// pixels asked for are made. Stroking a thousand thin lines as a path took a
// hundred times as long.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRectF>

namespace gw::editor {

// Where a view unit lands on the device along one axis: unit * scale + offset.
struct AxisMapping {
    double scale = 1.0;
    double offset = 0.0;

    bool operator==(const AxisMapping&) const = default;
};

struct GridPicture {
    QRectF bounds;         // the view's bounds, in view units
    float spacing = 0.0f;  // between grid lines, in view units
    QColor color;          // its alpha is the opacity

    bool operator==(const GridPicture&) const = default;
};

// The widths the grid is stroked with, in view units (image pixels).
inline constexpr double kGridBorderWidth = 0.5;
inline constexpr double kGridCrossWidth = 0.25;
inline constexpr double kGridLineWidth = 0.125;

class GridLayer {
public:
    // The grid's premultiplied pixels for the device rectangle `area`: pixel
    // (0, 0) of the image is device pixel area.topLeft(). Made again only when
    // something of the call differs from the last one. A null image when the
    // mapping is unusable (a scale that is not a positive number).
    const QImage& render(const GridPicture& picture, const AxisMapping& x, const AxisMapping& y, const QRect& area);

private:
    void make();

    GridPicture picture_;
    AxisMapping x_, y_;
    QRect area_;
    QImage image_;
    bool made_ = false;
};

}  // namespace gw::editor
