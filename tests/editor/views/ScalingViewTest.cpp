/*
 * Tests BQScalingView and the two image views built on it. The views store a scale and map frames
 * given in layer units to whole widget pixels, and child views inherit their parent's scale. The
 * tests cover setting and resetting the scale, geometry under extreme or fractional values, hit
 * testing, and mapping a pointer position to a layer pixel. They also check drawing: smoothing
 * only when the image is reduced on both axes, averaging under strong reduction, sharp squares
 * when magnified, and nothing drawn without an image.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ViewTestSupport.hpp"
#include "glyphwright/editor/views/BQLayerImageView.hpp"
#include "glyphwright/editor/views/BQResourceImageView.hpp"

namespace gw::editor {
namespace {

using test::renderView;

TEST(ScalingView, ScaleStartsFromOneEachTimeAndReadsBackAsPercent) {
    BQScalingView view;
    view.setScalePercent(50.0f);
    EXPECT_FLOAT_EQ(view.scalePercent(), 50.0f);
    // Setting 2 twice reads back 2, not 4, so the scale replaces the old value instead of
    // multiplying it.
    view.setScale(QSizeF(2.0, 2.0));
    view.setScale(QSizeF(2.0, 2.0));
    EXPECT_EQ(view.scale(), QSizeF(2.0, 2.0));
    view.resetScaling();
    EXPECT_EQ(view.scale(), QSizeF(1.0, 1.0));
    view.setScale(QSizeF(0.0, 2.0));  // unusable zoom falls back to 1
    EXPECT_EQ(view.scale(), QSizeF(1.0, 1.0));
}

TEST(ScalingView, AbsurdFramesAndZoomsKeepAUsableGeometry) {
    BQScalingView outer;
    BQScalingView inner(&outer);
    // A huge zoom and a frame with a NaN and a negative huge origin must still give a width no
    // larger than QWIDGETSIZE_MAX and no negative size.
    outer.setScale(QSizeF(1e300, 1e300));
    inner.setFrame(QRectF(-1e300, std::nan(""), 1e300, 5));
    EXPECT_LE(inner.geometry().width(), QWIDGETSIZE_MAX);
    EXPECT_GE(inner.geometry().width(), 0);
    EXPECT_GE(inner.geometry().height(), 0);
}

TEST(ScalingView, BoundsStayInLayerUnitsAndOverlaysFollowTheZoom) {
    for (double zoom : {0.25, 0.5, 1.0, 2.0, 8.0}) {
        SCOPED_TRACE(zoom);
        BQLayerImageView layer;
        BQScalingView overlay(&layer);
        // The frame is given in widget pixels (64 × zoom), so the bounds stay 64 by 48 at every
        // zoom. The overlay inherits the zoom, and its geometry is truncated to whole pixels, for
        // example 16 by 12 at 0.25.
        layer.setScale(QSizeF(zoom, zoom));
        layer.setFrameSize(QSizeF(64 * zoom, 48 * zoom));
        overlay.setFrame(layer.bounds());

        EXPECT_EQ(layer.bounds(), QRectF(0, 0, 64, 48));
        EXPECT_EQ(overlay.scale(), QSizeF(zoom, zoom));
        EXPECT_EQ(overlay.bounds(), QRectF(0, 0, 64, 48));
        EXPECT_EQ(overlay.geometry(), QRect(0, 0, int(64 * zoom), int(48 * zoom)));
    }
}

TEST(ScalingView, ZoomChangeReplacesSubviewsAtTheNewScale) {
    BQLayerImageView layer;
    BQScalingView overlay(&layer);
    overlay.setFrame(QRectF(0, 0, 16, 16));
    // Changing the parent's scale after the child's frame is set re-lays out the child: 16 units ×
    // 4 = 64 pixels.
    layer.setScale(QSizeF(4.0, 4.0));
    EXPECT_EQ(overlay.geometry(), QRect(0, 0, 64, 64));
}

TEST(ScalingView, PointerMapsToTheLayerPixelUnderIt) {
    struct Case {
        double zoom;
        QPointF widgetPosition;
        QPointF pixel;
    };
    // The pixel is the floor of position / zoom: 13/4 = 3.25 gives 3, 15.9/4 gives 3, 16/4 gives
    // 4, 5/0.5 gives 10, and -1/2 = -0.5 gives -1 (floor, not truncation toward zero).
    const Case cases[] = {
        {1.0, {5.0, 7.0}, {5, 7}},   {4.0, {13.0, 3.0}, {3, 0}}, {4.0, {15.9, 16.0}, {3, 4}},
        {0.5, {5.0, 5.0}, {10, 10}}, {8.0, {0.0, 7.99}, {0, 0}}, {2.0, {-1.0, 4.0}, {-1, 2}},
    };
    for (const Case& c : cases) {
        BQLayerImageView layer;
        BQScalingView overlay(&layer);
        layer.setScale(QSizeF(c.zoom, c.zoom));
        EXPECT_EQ(overlay.pixelFromWidget(c.widgetPosition), c.pixel) << "zoom " << c.zoom;
    }
}

TEST(ScalingView, LayerImageViewNeverTakesAPressItself) {
    BQLayerImageView layer;
    layer.setFrame(QRectF(0, 0, 64, 64));
    // With no subviews, the layer does not take the press even inside its frame. With a child
    // covering the frame, the child is returned, and a point outside the frame still gives
    // nullptr.
    EXPECT_EQ(layer.hitTest(QPointF(10, 10)), nullptr);

    BQScalingView marquee(&layer);
    marquee.setFrame(QRectF(0, 0, 64, 64));
    EXPECT_EQ(layer.hitTest(QPointF(10, 10)), &marquee);
    EXPECT_EQ(layer.hitTest(QPointF(70, 10)), nullptr);
}

TEST(ScalingView, OfTwoSubviewsOnTheSameFrameTheOneAddedLastIsHit) {
    BQScalingView parent;
    parent.setFrame(QRectF(0, 0, 10, 10));
    BQScalingView below(&parent);
    BQScalingView above(&parent);
    below.setFrame(QRectF(2, 2, 4, 4));
    above.setFrame(QRectF(2, 2, 4, 4));
    EXPECT_EQ(parent.hitTest(QPointF(3, 3)), &above);
    // A point inside the parent but outside both children returns the parent itself.
    EXPECT_EQ(parent.hitTest(QPointF(1, 1)), &parent);
}

TEST(ScalingView, NeighboursUnderAFractionalScaleMeetEdgeToEdge) {
    // Edges at 0, 1.5 and 3 pixels round to 0, 2 and 3: no gap, no overlap.
    BQScalingView parent;
    parent.setScale(QSizeF(1.5, 1.5));
    BQScalingView left(&parent);
    BQScalingView right(&parent);
    left.setFrame(QRectF(0, 0, 1, 1));
    right.setFrame(QRectF(1, 0, 1, 1));
    EXPECT_EQ(left.geometry(), QRect(0, 0, 2, 2));
    EXPECT_EQ(right.geometry(), QRect(2, 0, 1, 2));
}

// 4 by 4 checkerboard of black and white pixels.
QImage checkerboard() {
    QImage image(4, 4, QImage::Format_ARGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) image.setPixelColor(x, y, (x + y) % 2 ? Qt::white : Qt::black);
    return image;
}

// Any blended grey, or canvas colour showing through, returns false; this is what marks an image
// as smoothed.
bool onlyBlackAndWhite(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (pixel != qRgb(0, 0, 0) && pixel != qRgb(255, 255, 255)) return false;
        }
    return true;
}

template <typename ImageView>
void expectSmoothingOnlyWhenReducedOnBothAxes() {
    struct Case {
        QSizeF zoom;
        bool smoothed;
    };
    // Only 0.5 by 0.5 smooths; a reduction on one axis combined with enlargement on the other
    // stays sharp.
    for (const Case& c :
         {Case{{0.5, 0.5}, true}, Case{{0.5, 2.0}, false}, Case{{1.0, 1.0}, false}, Case{{4.0, 4.0}, false}}) {
        SCOPED_TRACE(c.zoom.width());
        ImageView view;
        view.setImage(checkerboard());
        view.setScale(c.zoom);
        // The frame matches the zoomed image exactly, so the red canvas cannot show and upset the
        // black-and-white check.
        view.setFrameSize(QSizeF(4 * c.zoom.width(), 4 * c.zoom.height()));
        EXPECT_EQ(onlyBlackAndWhite(renderView(view, Qt::red)), !c.smoothed);
    }
}

TEST(ScalingView, ImagesAreSmoothedOnlyWhenReducedOnBothAxes) {
    expectSmoothingOnlyWhenReducedOnBothAxes<BQLayerImageView>();
    expectSmoothingOnlyWhenReducedOnBothAxes<BQResourceImageView>();
}

TEST(ScalingView, StrongReductionsAverageEverySourcePixel) {
    // One white column in every four: a quarter of the light in every block.
    QImage lines(64, 64, QImage::Format_ARGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) lines.setPixelColor(x, y, x % 4 == 0 ? Qt::white : Qt::black);
    BQLayerImageView view;
    view.setImage(lines);
    view.setScale(QSizeF(0.25, 0.25));
    view.setFrameSize(QSizeF(16, 16));
    const QImage out = renderView(view, Qt::red);
    // Each output pixel covers four source columns, one of them white, giving about 255/4 ≈ 64
    // green. Sampling a single source pixel would give 0 or 255 instead.
    for (int x = 0; x < 16; ++x) EXPECT_NEAR(qGreen(out.pixel(x, 8)), 64, 8) << x;
}

TEST(ScalingView, MagnifiedPixelsAreSharpSquaresAtTheirPlace) {
    BQResourceImageView view;
    view.setImage(checkerboard());
    view.setScale(QSizeF(4.0, 4.0));
    view.setFrameSize(QSizeF(16, 16));
    const QImage out = renderView(view, Qt::red);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(out.pixel(x, y), checkerboard().pixel(x / 4, y / 4)) << x << "," << y;
}

TEST(ScalingView, NoImageDrawsNothing) {
    BQLayerImageView view;
    view.setFrameSize(QSizeF(8, 8));
    // The red canvas comes through untouched.
    EXPECT_EQ(renderView(view, Qt::red).pixel(4, 4), qRgb(255, 0, 0));
}

}  // namespace
}  // namespace gw::editor
