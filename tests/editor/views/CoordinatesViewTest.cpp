/*
 * Tests the coordinates view over a 32 by 32 preview at several zooms. A left-button press, drag
 * and release sizes a rectangle in image pixels, or moves it when the press falls inside. Hovering
 * reports the pixel under the pointer, but only while there is no rectangle. Other buttons and
 * stray drags do nothing. The drawing tests check that the crosshair and the outline cover whole
 * image pixels. Every notification is recorded with the point and rectangle the view holds when it
 * is posted.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ViewTestSupport.hpp"
#include "glyphwright/editor/views/BQCoordinatesView.hpp"
#include "glyphwright/editor/views/BQResourceImageView.hpp"

namespace gw::editor {
namespace {

using test::text;

// A 32 by 32 preview at the given zoom with the coordinates view over it.
class CoordinatesFixture : public ::testing::Test {
protected:
    BQResourceImageView preview;
    // A Qt child of the preview, so the preview deletes it.
    BQCoordinatesView* coords = new BQCoordinatesView(&preview);
    double zoom = 1.0;
    // The formatter runs as each notice is posted, so the strings show the state at that moment,
    // not at the end.
    test::NotificationRecorder recorder{
        {std::string(BQCoordinatesView_PointMoved), std::string(BQCoordinatesView_RectMoved)},
        [this] { return text(coords->coordinatesPoint()) + " " + text(coords->coordinatesRect()); }};

    void SetUp() override { zoomTo(1.0); }
    void zoomTo(double z) {
        zoom = z;
        preview.setScale(QSizeF(z, z));
        preview.setFrame(QRectF(0, 0, 32 * z, 32 * z));
        // The overlay matches the preview's bounds, so dividing a view position by the zoom gives
        // the image pixel.
        coords->setFrame(preview.bounds());
    }
    // The offsets put the point well inside the pixel, not on its edge, so it maps to that pixel
    // at any zoom; pixel 10 at zoom 4 is x = 41.
    QPointF at(double x, double y) const { return QPointF((x + 0.25) * zoom, (y + 0.75) * zoom); }
    // The readout of the controller: absolute width and height plus 1.
    std::string readout() const {
        const QRectF r = coords->coordinatesRect();
        // Pixels are counted inclusively: a rectangle (10, 10, -5, -5) covers pixels 5 to 10 on
        // each axis, so "6x6".
        return std::to_string(int(std::fabs(r.width()) + 1)) + "x" + std::to_string(int(std::fabs(r.height()) + 1));
    }
};

TEST_F(CoordinatesFixture, DragUpLeftMeasuresNegativelyAndNormalisesOnRelease) {
    for (double z : {1.0, 4.0}) {
        zoomTo(z);
        recorder.posted.clear();
        // Cleared each round, so the press starts a new rectangle instead of moving the last one.
        coords->setCoordinatesRect(QRectF());
        test::press(*coords, at(10, 10));
        EXPECT_TRUE(coords->isTracking());
        EXPECT_FALSE(coords->isMoving());
        test::drag(*coords, at(5, 5));
        // During the drag the pressed pixel stays the origin and the size goes negative; on
        // release it is turned into (5, 5, 5, 5).
        EXPECT_EQ(coords->coordinatesRect(), QRectF(10, 10, -5, -5));
        EXPECT_EQ(readout(), "6x6");
        test::release(*coords, at(5, 5));
        EXPECT_EQ(coords->coordinatesRect(), QRectF(5, 5, 5, 5));
        EXPECT_EQ(readout(), "6x6");
        EXPECT_FALSE(coords->isTracking());
        const std::vector<std::string> expected = {
            "BQCoordinatesView_PointMoved (10,10) (0,0,0,0)",  // before the new rectangle
            "BQCoordinatesView_RectMoved (5,5) (10,10,-5,-5)",
        };
        EXPECT_EQ(recorder.posted, expected) << "zoom " << z;
    }
}

TEST_F(CoordinatesFixture, PressStartsMovingOnlyInsideTheRectangleWithItsLastPixel) {
    struct Case {
        QPointF pixel;
        bool moves;
        QRectF afterPress;
    };
    // (4, 6, 8, 3) covers pixels 4..12 by 6..9, its last pixel being origin plus size. Pixels
    // inside it move it unchanged; pixels just outside start a zero-size rectangle where they are.
    const Case cases[] = {
        {{4, 6}, true, {4, 6, 8, 3}},      {{12, 9}, true, {4, 6, 8, 3}}, {{13, 9}, false, {13, 9, 0, 0}},
        {{12, 10}, false, {12, 10, 0, 0}}, {{3, 6}, false, {3, 6, 0, 0}},
    };
    for (const Case& c : cases) {
        coords->setCoordinatesRect(QRectF(4, 6, 8, 3));
        test::press(*coords, at(c.pixel.x(), c.pixel.y()));
        EXPECT_EQ(coords->isMoving(), c.moves) << text(c.pixel);
        EXPECT_EQ(coords->coordinatesRect(), c.afterPress) << text(c.pixel);
        // Released each time, so the next case starts without tracking.
        test::release(*coords, at(c.pixel.x(), c.pixel.y()));
    }
}

TEST_F(CoordinatesFixture, MovingKeepsTheSizeAndTheGrabOffset) {
    coords->setCoordinatesRect(QRectF(4, 6, 8, 3));
    test::press(*coords, at(6, 7));
    test::drag(*coords, at(10, 20));
    // The grab point (6, 7) lies (2, 1) inside the origin; dragged to (10, 20), the origin becomes
    // (8, 19) and the size stays 8 by 3.
    EXPECT_EQ(coords->coordinatesRect(), QRectF(8, 19, 8, 3));
    EXPECT_EQ(coords->coordinatesPoint(), QPointF(6, 7));  // only sizing follows the pointer
    test::release(*coords, at(10, 20));
    EXPECT_FALSE(coords->isMoving());
    EXPECT_EQ(recorder.posted.back(), "BQCoordinatesView_RectMoved (6,7) (8,19,8,3)");
}

TEST_F(CoordinatesFixture, AClickClearsTheRectangleAndASecondClickThereMovesIt) {
    coords->setCoordinatesRect(QRectF(4, 6, 8, 3));
    test::press(*coords, at(20, 20));
    test::release(*coords, at(20, 20));
    // A click with no drag leaves a zero-size rectangle at the clicked pixel; that pixel is its
    // own last pixel, so the next press there lies inside and moves it.
    EXPECT_EQ(coords->coordinatesRect(), QRectF(20, 20, 0, 0));
    test::press(*coords, at(20, 20));
    EXPECT_TRUE(coords->isMoving());
}

TEST_F(CoordinatesFixture, PointerMovesPostOnlyWhileThereIsNoRectangle) {
    test::hover(*coords, at(3, 4));
    // Even a zero-height rectangle counts, so the next hover still updates the point but posts
    // nothing.
    coords->setCoordinatesRect(QRectF(1, 1, 2, 0));
    test::hover(*coords, at(5, 6));
    EXPECT_EQ(coords->coordinatesPoint(), QPointF(5, 6));
    const std::vector<std::string> expected = {"BQCoordinatesView_PointMoved (3,4) (0,0,0,0)"};
    EXPECT_EQ(recorder.posted, expected);
}

TEST_F(CoordinatesFixture, DragsWithAnotherButtonAreNotPointerMoves) {
    test::hover(*coords, at(3, 4));
    // Drags with the right or middle button neither move the point nor post anything.
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        test::press(*coords, at(9, 9), button);
        test::drag(*coords, at(12, 14), button);
        test::release(*coords, at(12, 14), button);
        EXPECT_EQ(coords->coordinatesPoint(), QPointF(3, 4)) << int(button);
    }
    EXPECT_EQ(recorder.posted, std::vector<std::string>{"BQCoordinatesView_PointMoved (3,4) (0,0,0,0)"});
}

TEST_F(CoordinatesFixture, DragsAndReleasesWithoutAPressDoNothing) {
    coords->setCoordinatesRect(QRectF(10, 10, -3, -3));
    test::drag(*coords, at(1, 1));
    test::release(*coords, at(1, 1));
    // With no press being tracked, even a negative rectangle stays as it is; a right-button press
    // does not start tracking.
    EXPECT_EQ(coords->coordinatesRect(), QRectF(10, 10, -3, -3));
    EXPECT_TRUE(recorder.posted.empty());
    test::press(*coords, at(1, 1), Qt::RightButton);
    EXPECT_FALSE(coords->isTracking());
}

// Drawing in opaque blue over white; a pixel is drawn when it is blue.
class CoordinatesDrawing : public CoordinatesFixture {
protected:
    void SetUp() override {
        CoordinatesFixture::SetUp();
        coords->setCoordinatesColor(Qt::blue);
        coords->setCoordinatesOpacity(1.0f);
    }
    bool drawn(const QImage& image, double x, double y) const {
        const QColor blue(0, 0, 255);
        // Samples the pixel's centre at the current zoom; a tolerance of 8 allows for edge
        // smoothing.
        return test::sameColor(image.pixelColor(int((x + 0.5) * zoom), int((y + 0.5) * zoom)), blue, 8);
    }
};

TEST_F(CoordinatesDrawing, CrosshairRunsThroughThePixelUnderThePointer) {
    for (double z : {1.0, 2.0, 8.0}) {
        zoomTo(z);
        test::hover(*coords, at(7, 12));
        const QImage out = test::renderView(*coords, Qt::white);
        // Hovering at (7, 12) fills the whole of row 12 and column 7 from edge to edge; the
        // neighbouring rows and columns stay white.
        EXPECT_TRUE(drawn(out, 0, 12) && drawn(out, 31, 12) && drawn(out, 7, 0) && drawn(out, 7, 31)) << z;
        EXPECT_FALSE(drawn(out, 0, 11) || drawn(out, 0, 13) || drawn(out, 6, 0) || drawn(out, 8, 0)) << z;
    }
}

TEST_F(CoordinatesDrawing, RectangleOutlineRunsThroughItsFirstAndLastPixels) {
    for (double z : {1.0, 4.0}) {
        zoomTo(z);
        coords->setCoordinatesRect(QRectF(4, 6, 8, 3));  // pixels 4..12 by 6..9
        const QImage out = test::renderView(*coords, Qt::white);
        for (auto [x, y] : {std::pair{4, 6}, {12, 6}, {4, 9}, {12, 9}, {8, 6}, {8, 9}, {4, 7}, {12, 8}})
            EXPECT_TRUE(drawn(out, x, y)) << x << "," << y << " zoom " << z;
        // (8, 7) lies inside the rectangle yet stays undrawn: only the outline is painted.
        for (auto [x, y] : {std::pair{3, 6}, {13, 6}, {8, 5}, {8, 10}, {8, 7}, {0, 0}})
            EXPECT_FALSE(drawn(out, x, y)) << x << "," << y << " zoom " << z;
    }
}

TEST_F(CoordinatesDrawing, OnePixelHighOrWideDragsDrawALine) {
    // A zero height draws one row, covering pixels 4 to 9 inclusive with nothing beside it.
    coords->setCoordinatesRect(QRectF(4, 6, 5, 0));
    QImage out = test::renderView(*coords, Qt::white);
    EXPECT_TRUE(drawn(out, 4, 6) && drawn(out, 9, 6));
    EXPECT_FALSE(drawn(out, 3, 6) || drawn(out, 10, 6) || drawn(out, 6, 7));

    // A zero width draws one column, covering pixels 6 to 8.
    coords->setCoordinatesRect(QRectF(4, 6, 0, 2));
    out = test::renderView(*coords, Qt::white);
    EXPECT_TRUE(drawn(out, 4, 6) && drawn(out, 4, 8));
    EXPECT_FALSE(drawn(out, 4, 5) || drawn(out, 4, 9) || drawn(out, 5, 7));
}

TEST_F(CoordinatesDrawing, LinesDraggedLeftOrUpCoverTheSamePixelsAsAfterTheRelease) {
    // From pixel 10 to pixel 5: pixels 5 to 10, during the drag and after it.
    for (QRectF line : {QRectF(10, 6, -5, 0), QRectF(5, 6, 5, 0)}) {
        // A negative size runs from origin plus size to the origin, which is the same pixels as
        // the normalised line.
        coords->setCoordinatesRect(line);
        const QImage out = test::renderView(*coords, Qt::white);
        EXPECT_TRUE(drawn(out, 5, 6) && drawn(out, 10, 6)) << text(line);
        EXPECT_FALSE(drawn(out, 4, 6) || drawn(out, 11, 6)) << text(line);
    }
    for (QRectF line : {QRectF(6, 10, 0, -5), QRectF(6, 5, 0, 5)}) {
        coords->setCoordinatesRect(line);
        const QImage out = test::renderView(*coords, Qt::white);
        EXPECT_TRUE(drawn(out, 6, 5) && drawn(out, 6, 10)) << text(line);
        EXPECT_FALSE(drawn(out, 6, 4) || drawn(out, 6, 11)) << text(line);
    }
}

}  // namespace
}  // namespace gw::editor
