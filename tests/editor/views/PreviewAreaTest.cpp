/*
 * Tests the preview area's view stack: a scroll area holds a background view, which holds the
 * resource image view, which in turn holds a grid view and a coordinates view. SetUp loads a 32 by
 * 32 white image, a fully opaque blue grid every 8 units and fully opaque red coordinates. zoomTo
 * changes only the image view's scale and frame, then copies its bounds to both overlays. The
 * tests check that the overlays take on the zoom, that pointer positions map to image pixels, and
 * what gets drawn. They also check that a real window press reaches the coordinates view and that
 * bindable properties can be set by name.
 */
#include <QScrollArea>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include "ViewTestSupport.hpp"
#include "glyphwright/editor/views/BQBackgroundView.hpp"
#include "glyphwright/editor/views/BQCoordinatesView.hpp"
#include "glyphwright/editor/views/BQGridView.hpp"
#include "glyphwright/editor/views/BQResourceImageView.hpp"

namespace gw::editor {
namespace {

// The preview area nested as the window controller nests it; the zoom is set
// on the resource image view only and the grid and coordinates follow it.
class PreviewArea : public ::testing::Test {
protected:
    QScrollArea scroll;
    BQBackgroundView* background = new BQBackgroundView;
    BQResourceImageView* preview = new BQResourceImageView(background);
    BQGridView* grid = new BQGridView(preview);
    BQCoordinatesView* coordinates = new BQCoordinatesView(preview);

    void SetUp() override {
        QImage white(32, 32, QImage::Format_ARGB32);
        white.fill(Qt::white);
        preview->setImage(white);
        grid->setGridColor(Qt::blue);
        grid->setGridOpacity(1.0f);
        grid->setGridSpacing(8);
        coordinates->setCoordinatesColor(Qt::red);
        coordinates->setCoordinatesOpacity(1.0f);
        scroll.setWidget(background);
        scroll.resize(500, 500);
    }
    // Sets the scale before the frame size, with the frame in screen pixels (32 × z). The bounds
    // therefore stay in image units: at z = 8 the frame is 256 by 256 while the bounds read
    // (0,0,32,32). The background is resized last, after the image view has its new size.
    void zoomTo(double z) {
        preview->setScale(QSizeF(z, z));
        preview->setFrameSize(QSizeF(32 * z, 32 * z));
        grid->setFrame(preview->bounds());
        coordinates->setFrame(preview->bounds());
        background->resizeWithOldSuperviewSize();
    }
};

TEST_F(PreviewArea, GridAndCrosshairFollowTheImageZoom) {
    zoomTo(8.0);
    EXPECT_EQ(grid->scale(), QSizeF(8, 8));
    EXPECT_EQ(coordinates->bounds(), QRectF(0, 0, 32, 32));
    // Screen point (163, 47) at zoom 8 lies in image pixel (163/8, 47/8) = (20.375, 5.875), which
    // is reported as whole pixel (20, 5).
    test::hover(*coordinates, QPointF(20 * 8 + 3, 5 * 8 + 7));
    EXPECT_EQ(coordinates->coordinatesPoint(), QPointF(20, 5));

    const QImage out = test::renderView(*preview);
    // A grid line at 8 image pixels: one screen pixel wide, straddling 64.
    EXPECT_NE(out.pixel(64, 100), qRgb(255, 255, 255));
    EXPECT_EQ(out.pixel(60, 100), qRgb(255, 255, 255));
    // The crosshair fills the middle of pixel column 20 and row 5, 8 screen pixels wide.
    EXPECT_EQ(out.pixel(20 * 8 + 4, 200), qRgb(255, 0, 0));
    // Pixel column 20 covers screen x 160 to 167, so x 159 belongs to column 19 and must stay
    // white: the crosshair does not spill into the next column.
    EXPECT_EQ(out.pixel(20 * 8 - 1, 200), qRgb(255, 255, 255));
    // Row 5 covers screen y 40 to 47, so y 41 falls inside the horizontal bar.
    EXPECT_EQ(out.pixel(100, 5 * 8 + 1), qRgb(255, 0, 0));
}

TEST_F(PreviewArea, PressesReachTheCoordinatesViewAboveTheGrid) {
    scroll.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scroll));
    zoomTo(4.0);
    // (37, 13) at zoom 4 lies inside image pixel (9, 3). It is mapped into the scroll area's
    // coordinates because the press goes to the window and has to be routed down through the whole
    // view stack.
    const QPoint inWindow = preview->mapTo(&scroll, QPoint(9 * 4 + 1, 3 * 4 + 1));
    QTest::mousePress(scroll.windowHandle(), Qt::LeftButton, Qt::NoModifier, inWindow);
    EXPECT_TRUE(coordinates->isTracking());
    QTest::mouseRelease(scroll.windowHandle(), Qt::LeftButton, Qt::NoModifier, inWindow);
    // Pressing and releasing at the same spot leaves a zero-size rectangle at the pressed pixel.
    EXPECT_EQ(coordinates->coordinatesRect(), QRectF(9, 3, 0, 0));
    EXPECT_FALSE(coordinates->isTracking());
}

TEST_F(PreviewArea, PropertiesAreReachableByTheirBindingNames) {
    test::expectPropertiesByName({
        {grid, "gridColor", QColor(Qt::green)},
        {grid, "gridOpacity", 0.25f},
        {grid, "gridSpacing", 4.0f},
        {grid, "hidden", true},
        {coordinates, "coordinatesColor", QColor(Qt::yellow)},
        {coordinates, "coordinatesOpacity", 0.75f},
        {coordinates, "hidden", true},
    });
    // Setting the "hidden" property must also hide the widget itself, and setting it back to false
    // must show it again.
    EXPECT_TRUE(grid->isHidden());
    EXPECT_TRUE(coordinates->isHidden());
    grid->setProperty("hidden", false);
    EXPECT_FALSE(grid->isHidden());
}

}  // namespace
}  // namespace gw::editor
