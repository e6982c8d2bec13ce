#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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
