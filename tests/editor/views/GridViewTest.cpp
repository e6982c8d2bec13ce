#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

#include "ViewTestSupport.hpp"
#include "glyphwright/editor/views/BQGridView.hpp"

namespace gw::editor {
namespace {

TEST(GridLinePositions, WalksStrictlyInsideTheEdges) {
    struct Case {
        float start, length, spacing;
        std::vector<float> expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {0, 32, 8, {8, 16, 24}},
        {0, 32, 32, {}},
        {0, 10, 3, {3, 6, 9}},
        {0, 32, 40, {}},
        // Spacings that never advance draw no grid instead of hanging.
        {0, 32, 0, {}},
        {0, 32, -8, {}},
        {0, 32, nan, {}},
        {0, 32, inf, {}},
        {16777216.0f, 32, 1, {}},
        {0, 1e9f, 1e-3f, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gridLinePositions(c.start, c.length, c.spacing), c.expected)
            << c.start << " " << c.length << " " << c.spacing;
}

class GridViewDrawing : public ::testing::Test {
protected:
    // A 32 by 32 preview at zoom 16: a grid line (1/8 pixel) is 2 screen pixels.
    static constexpr double kZoom = 16.0;
    QWidget imageView;
    BQGridView* grid = new BQGridView(&imageView);

    QImage draw(float spacing) {
        imageView.resize(512, 512);
        grid->setFrame(QRectF(0, 0, 32, 32));
        grid->setScale(QSizeF(kZoom, kZoom));
        grid->setFrame(QRectF(0, 0, 32 * kZoom, 32 * kZoom));
        grid->setGridColor(Qt::blue);
        grid->setGridOpacity(1.0f);
        grid->setGridSpacing(spacing);
        return test::renderView(*grid, Qt::white);
    }
    static bool isGrid(const QImage& image, int x, int y) { return image.pixel(x, y) == qRgb(0, 0, 255); }
};

TEST_F(GridViewDrawing, LinesAtEverySpacingNoneOnTheEdges) {
    const QImage out = draw(8);
    const int row = 4 * 16;  // away from every horizontal line
    // Lines at 8 and 24 image pixels: columns 127..128 and 383..384 on screen.
    for (int x : {127, 128, 383, 384}) EXPECT_TRUE(isGrid(out, x, row)) << x;
    EXPECT_FALSE(isGrid(out, 126, row));
    EXPECT_FALSE(isGrid(out, 129, row));
    // The centre cross at 16 is a quarter pixel wide: 4 screen pixels.
    for (int x = 254; x < 258; ++x) EXPECT_TRUE(isGrid(out, x, row)) << x;
    EXPECT_FALSE(isGrid(out, 253, row));
    // The border shows only its inner half: a quarter pixel, 4 screen pixels.
    for (int x : {0, 3, 508, 511}) EXPECT_TRUE(isGrid(out, x, row)) << x;
    EXPECT_FALSE(isGrid(out, 4, row));
    EXPECT_FALSE(isGrid(out, 507, row));
    // Horizontal lines likewise.
    EXPECT_TRUE(isGrid(out, 4 * 16, 127));
    EXPECT_TRUE(isGrid(out, 4 * 16, 384));
    EXPECT_FALSE(isGrid(out, 4 * 16, 200));
}

TEST_F(GridViewDrawing, SpacingOfTheWholeImageOrUnusableLeavesBorderAndCross) {
    for (float spacing : {32.0f, 0.0f, -4.0f}) {
        const QImage out = draw(spacing);
        EXPECT_FALSE(isGrid(out, 128, 64)) << spacing;
        EXPECT_TRUE(isGrid(out, 255, 64)) << spacing;
        EXPECT_TRUE(isGrid(out, 0, 64)) << spacing;
    }
}

TEST_F(GridViewDrawing, LinesBlendWithTheOpacity) {
    draw(8);
    grid->setGridOpacity(0.5f);
    const QImage out = test::renderView(*grid, Qt::white);
    EXPECT_TRUE(test::sameColor(out.pixelColor(127, 64), QColor(127, 127, 255)))
        << test::describe(out.pixelColor(127, 64));
}

TEST_F(GridViewDrawing, NoColourDrawsNothing) {
    imageView.resize(64, 64);
    grid->setFrame(QRectF(0, 0, 64, 64));
    grid->setGridSpacing(8);
    const QImage out = test::renderView(*grid, Qt::white);
    EXPECT_EQ(out.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(out.pixel(32, 10), qRgb(255, 255, 255));
}

// A grid of the given image size at a zoom, in black, over white.
struct ZoomedGrid {
    ZoomedGrid(QSizeF imageSize, double zoom, float spacing, float opacity = 1.0f) {
        imageView.resize(int(std::ceil(imageSize.width() * zoom)), int(std::ceil(imageSize.height() * zoom)));
        grid->setFrame(QRectF(QPointF(0, 0), imageSize));
        grid->setScale(QSizeF(zoom, zoom));
        grid->setFrame(QRectF(QPointF(0, 0), imageSize * zoom));
        grid->setGridColor(Qt::black);
        grid->setGridOpacity(opacity);
        grid->setGridSpacing(spacing);
    }
    QImage render() { return test::renderView(*grid, Qt::white); }

    QWidget imageView;
    BQGridView* grid = new BQGridView(&imageView);
};

struct Pixel {
    int x, y, grey;
};

void expectGreys(const QImage& out, std::initializer_list<Pixel> pixels) {
    for (const Pixel& p : pixels)
        EXPECT_TRUE(test::sameColor(out.pixelColor(p.x, p.y), QColor(p.grey, p.grey, p.grey), 1))
            << p.x << "," << p.y << ": " << test::describe(out.pixelColor(p.x, p.y)) << ", expected " << p.grey;
}

TEST(GridViewCover, PartlyCoveredPixelsTakeTheirShareAndCrossingsAddUp) {
    // 4 by 4 pixels at zoom 4, spacing 1: the border covers columns 0 and 15
    // wholly, the centre cross (1 wide at 8) half of 7 and 8, the grid lines
    // (half wide at 4, 8 and 12) a quarter of 3, 4, 7, 8, 11 and 12. A group's
    // covers add up where its bands cross; groups blend one over the other.
    // Grey = 255 - round(255 * (1 - product of (1 - cover))).
    ZoomedGrid grid(QSizeF(4, 4), 4.0, 1.0f);
    expectGreys(grid.render(), {
                                   {0, 10, 0},    // border
                                   {1, 10, 255},  // nothing
                                   {2, 2, 255},   // nothing
                                   {3, 10, 191},  // a grid line: 1/4
                                   {7, 10, 96},   // cross 1/2 and grid 1/4: 1 - 1/2 * 3/4
                                   {8, 10, 96},   //
                                   {15, 10, 0},   // border
                                   {1, 3, 191},   // a grid row
                                   {3, 3, 127},   // two grid lines crossing: 1/4 + 1/4
                                   {7, 3, 64},    // cross 1/2, grid 1/4 + 1/4: 1 - 1/2 * 1/2
                                   {7, 7, 0},     // the cross crossing itself: 1/2 + 1/2
                                   {5, 7, 96},    // cross row 1/2 and grid row 1/4
                               });
}

TEST(GridViewCover, LinesThinnerThanAStepOfTheRasterVanishAsTheyDid) {
    // 512 by 512 at 1/32: a grid line is 1/256 pixel and the cross 1/128, their
    // edges placed to 1/64 pixel, which leaves them no width; the border, 1/64
    // wide and centred on the edge, lands on 0 to 1/64 of the first column and row.
    ZoomedGrid grid(QSizeF(512, 512), 1.0 / 32.0, 1.0f);
    expectGreys(grid.render(), {{5, 5, 255}, {8, 8, 255}, {8, 5, 255}, {0, 5, 251}, {5, 0, 251}, {0, 0, 247}});
}

// The grid as paths stroked with antialiasing, one after another: the rule
// the view kept to when it stroked them itself.
QImage strokedGrid(QSizeF imageSize, double zoom, float spacing, QColor color, QSize widgetSize) {
    QImage out(widgetSize, QImage::Format_ARGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.scale(zoom, zoom);
    const float w = float(imageSize.width()), h = float(imageSize.height());
    auto stroke = [&](const QPainterPath& path, double width) {
        QPainterPathStroker stroker;
        stroker.setWidth(width);
        stroker.setCapStyle(Qt::FlatCap);
        stroker.setJoinStyle(Qt::MiterJoin);
        painter.fillPath(stroker.createStroke(path), color);
    };
    QPainterPath border;
    border.addRect(QRectF(QPointF(0, 0), imageSize));
    stroke(border, 0.5);
    QPainterPath cross;
    cross.moveTo(0, h / 2.0f);
    cross.lineTo(w, h / 2.0f);
    cross.moveTo(w / 2.0f, 0);
    cross.lineTo(w / 2.0f, h);
    stroke(cross, 0.25);
    QPainterPath lines;
    for (float y = spacing; y < h; y += spacing) {
        lines.moveTo(0, y);
        lines.lineTo(w, y);
    }
    for (float x = spacing; x < w; x += spacing) {
        lines.moveTo(x, 0);
        lines.lineTo(x, h);
    }
    stroke(lines, 0.125);
    return out;
}

int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max(
                {largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

TEST(GridViewCover, TheSameAsTheStrokedPathsAtEveryZoom) {
    struct Case {
        QSizeF size;
        std::vector<double> zooms;
    };
    const Case cases[] = {
        {QSizeF(17, 11), {1.0 / 32, 1.0 / 16, 1.0 / 8, 1.0 / 4, 0.5, 1, 2, 4, 8, 32}},
        {QSizeF(48, 48), {1.0 / 16, 0.5, 1, 4}},
        {QSizeF(512, 512), {1.0 / 32, 1.0 / 16, 1.0 / 8}},
    };
    for (const Case& c : cases)
        for (double zoom : c.zooms)
            for (float spacing : {1.0f, 3.0f, 8.0f}) {
                ZoomedGrid grid(c.size, zoom, spacing, 0.25f);
                const QImage drawn = grid.render();
                // Rounding apart, only the mitred corner of a border that ends
                // inside a pixel differs, by a little more.
                EXPECT_LE(largestDifference(drawn,
                                            strokedGrid(c.size, zoom, spacing, QColor(0, 0, 0, 64), grid.grid->size())),
                          3)
                    << c.size.width() << "x" << c.size.height() << " at " << zoom << ", spacing " << spacing;
            }
}

TEST(GridViewCover, APartPaintedAloneAndAfterChangesMatchesAWholePaint) {
    ZoomedGrid grid(QSizeF(32, 32), 8.0, 8.0f, 0.5f);
    const QImage whole = grid.render();
    // Only a region: the same pixels there.
    QImage part(grid.grid->size(), QImage::Format_ARGB32);
    part.fill(Qt::white);
    const QRect region(37, 50, 100, 61);
    grid.grid->render(&part, region.topLeft(), QRegion(region), QWidget::DrawChildren);
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            ASSERT_EQ(part.pixel(x, y), whole.pixel(x, y)) << x << "," << y;
    // Each change is drawn at the next paint, not the picture kept from before.
    grid.grid->setGridSpacing(4.0f);
    EXPECT_LE(largestDifference(grid.render(),
                                strokedGrid(QSizeF(32, 32), 8.0, 4.0f, QColor(0, 0, 0, 128), grid.grid->size())),
              2);
    grid.grid->setGridColor(Qt::red);
    EXPECT_TRUE(test::sameColor(grid.render().pixelColor(0, 100), QColor(255, 127, 127)));
    grid.grid->setScale(QSizeF(4, 4));
    grid.grid->setFrame(QRectF(0, 0, 128, 128));
    EXPECT_LE(largestDifference(grid.render(),
                                strokedGrid(QSizeF(32, 32), 4.0, 4.0f, QColor(255, 0, 0, 128), grid.grid->size())),
              2);
}

TEST(GridViewCover, ATurnedPainterGetsTheTurnedGrid) {
    ZoomedGrid grid(QSizeF(24, 12), 4.0, 5.0f, 0.5f);
    const QImage upright = grid.render();
    QImage turned(upright.height(), upright.width(), QImage::Format_ARGB32);
    turned.fill(Qt::white);
    QPainter painter(&turned);
    painter.translate(turned.width(), 0);
    painter.rotate(90);
    grid.grid->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.end();
    EXPECT_LE(largestDifference(turned, upright.transformed(QTransform().rotate(90))), 3);
}

TEST(ViewColour, OpacityNeedsAColourFirstAndSurvivesAColourChange) {
    BQGridView view;
    view.setGridOpacity(0.5f);
    EXPECT_FALSE(view.gridColor().isValid());
    EXPECT_FLOAT_EQ(view.gridOpacity(), 0.0f);

    view.setGridColor(Qt::red);
    EXPECT_FLOAT_EQ(view.gridOpacity(), 0.0f);  // the lost opacity does not come back
    view.setGridOpacity(0.25f);
    view.setGridColor(QColor(0, 255, 0, 200));
    EXPECT_NEAR(view.gridOpacity(), 0.25f, 1e-4);
    EXPECT_EQ(view.gridColor(), QColor(0, 255, 0));  // read back opaque
}

}  // namespace
}  // namespace gw::editor
