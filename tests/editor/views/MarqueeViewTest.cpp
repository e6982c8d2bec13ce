/*
 * Feeds presses, drags and releases to a marquee view nested in a layer view, and records each
 * notification it posts. Each record holds the view's last mouse point, marquee and origin, so a
 * whole gesture can be compared at once. A press tests the pixel under the cursor against the
 * marquee shifted by the origin. A drag moves the marquee, or the origin when the marquee is
 * hidden, by whole pixels. The drawing tests render over white and check the dimming, the frame
 * band and the no-colour case. Call zoomTo before building points, because at() and the pixel
 * checks scale by the stored zoom.
 */
#include <gtest/gtest.h>

#include "ViewTestSupport.hpp"
#include "glyphwright/editor/views/BQLayerImageView.hpp"
#include "glyphwright/editor/views/BQMarqueeView.hpp"

namespace gw::editor {
namespace {

using test::text;

// These are the names the recorder is given; lastName compares the latest record's leading word
// against them.
const std::vector<std::string> kMarqueeNames = {
    std::string(BQMarqueeView_MarqueeClickedInside), std::string(BQMarqueeView_MarqueeClickedOutside),
    std::string(BQMarqueeView_MarqueeMoved), std::string(BQMarqueeView_OriginMoved)};

// A 128 by 96 layer at the given zoom with the marquee view over it, as the
// window controller nests them.
class MarqueeFixture : public ::testing::Test {
protected:
    BQLayerImageView layer;
    BQMarqueeView* marquee = new BQMarqueeView(&layer);
    double zoom = 1.0;
    // Each record is the notification name, a space, then this text read when it is posted, e.g.
    // "BQMarqueeView_MarqueeMoved (11,10) (9,8,16,16) (0,0)".
    test::NotificationRecorder recorder{kMarqueeNames, [this] {
                                            return text(marquee->lastMousePoint()) + " " + text(marquee->marquee()) +
                                                   " " + text(marquee->origin());
                                        }};

    // The layer's frame is the 128 by 96 image times the zoom, so zoom 4 gives 512 by 384, and the
    // marquee takes the layer's bounds to cover the same widget area.
    void zoomTo(double z) {
        zoom = z;
        layer.setScale(QSizeF(z, z));
        layer.setFrame(QRectF(0, 0, 128 * z, 96 * z));
        marquee->setFrame(layer.bounds());
    }
    // Widget position in the middle of a layer pixel.
    QPointF at(double x, double y) const { return QPointF((x + 0.5) * zoom, (y + 0.5) * zoom); }
    // Returns an empty string when nothing was posted; otherwise the text up to the first space,
    // or the whole record if it has no space.
    std::string lastName() const {
        return recorder.posted.empty() ? "" : recorder.posted.back().substr(0, recorder.posted.back().find(' '));
    }
};

// Origin (40, 24) plus marquee (0, 0, 32, 32) covers pixels 40..71 by 24..55, so the cases probe
// each edge: 40 and 71 are inside, while 39, 72, 23 and 56 are outside.
TEST_F(MarqueeFixture, PressTestsThePixelAgainstTheMarqueeMovedByTheOrigin) {
    struct Case {
        QPointF pixel;
        bool inside;
    };
    const Case cases[] = {
        {{45, 30}, true}, {{5, 5}, false},   {{40, 24}, true},  {{39, 30}, false},
        {{71, 55}, true}, {{72, 30}, false}, {{45, 56}, false}, {{40, 23}, false},
    };
    for (double z : {1.0, 4.0, 0.5}) {
        zoomTo(z);
        marquee->setOrigin(QPointF(40, 24));
        marquee->setMarquee(QRectF(0, 0, 32, 32));
        for (const Case& c : cases) {
            if (z < 1.0 && (int(c.pixel.x()) % 2 || int(c.pixel.y()) % 2))
                continue;  // odd pixels cannot be hit when two share a screen pixel
            // The press lands on the pixel's top-left corner in widget space, so lastMousePoint
            // must read back as that whole pixel at every zoom.
            test::press(*marquee, QPointF(c.pixel.x() * z, c.pixel.y() * z));
            EXPECT_EQ(marquee->lastMousePoint(), c.pixel) << "zoom " << z;
            EXPECT_TRUE(marquee->isDragging());
            EXPECT_EQ(lastName(), c.inside ? BQMarqueeView_MarqueeClickedInside : BQMarqueeView_MarqueeClickedOutside)
                << "zoom " << z << " pixel " << text(c.pixel);
            test::release(*marquee, QPointF());
            EXPECT_FALSE(marquee->isDragging());
        }
    }
    // The press itself moves nothing.
    EXPECT_EQ(marquee->marquee(), QRectF(0, 0, 32, 32));
    EXPECT_EQ(marquee->origin(), QPointF(40, 24));
}

// At zoom 4 a widget point is pixel floor(x / 4): 47.9 is still 11, and (36, 48) is (9, 12). The
// marquee moves by the change since the last step, +1 then (-2, +2), which ends at (7, 10). A step
// with no change still posts, and a drag after the release posts nothing.
TEST_F(MarqueeFixture, DragsMoveTheMarqueeByWholePixelsAndPostEveryStep) {
    zoomTo(4.0);
    marquee->setMarquee(QRectF(8, 8, 16, 16));
    test::press(*marquee, QPointF(40, 40));     // pixel (10, 10)
    test::drag(*marquee, QPointF(45, 41));      // pixel (11, 10)
    test::drag(*marquee, QPointF(47.9, 43.9));  // still (11, 10): no move, still posted
    test::drag(*marquee, QPointF(36, 48));      // pixel (9, 12)
    test::release(*marquee, QPointF(36, 48));
    test::drag(*marquee, QPointF(80, 80));  // no press in progress
    const std::vector<std::string> expected = {
        "BQMarqueeView_MarqueeClickedInside (10,10) (8,8,16,16) (0,0)",
        "BQMarqueeView_MarqueeMoved (11,10) (9,8,16,16) (0,0)",
        "BQMarqueeView_MarqueeMoved (11,10) (9,8,16,16) (0,0)",
        "BQMarqueeView_MarqueeMoved (9,12) (7,10,16,16) (0,0)",
    };
    EXPECT_EQ(recorder.posted, expected);
}

// The press is at pixel (1, 1) and the drag at (4, 3), a move of (3, 2), so the origin goes from
// (40, 24) to (43, 26) and the marquee stays. After the switch, the step to (5, 3) moves the
// marquee by one pixel instead.
TEST_F(MarqueeFixture, SteppingModeDragsMoveTheOriginInstead) {
    zoomTo(2.0);
    marquee->setShowMarquee(false);
    marquee->setOrigin(QPointF(40, 24));
    marquee->setMarquee(QRectF(0, 0, 32, 32));
    test::press(*marquee, at(1, 1));
    test::drag(*marquee, at(4, 3));
    marquee->setShowMarquee(true);  // a mode change during a press applies at the next step
    test::drag(*marquee, at(5, 3));
    const std::vector<std::string> expected = {
        "BQMarqueeView_MarqueeClickedOutside (1,1) (0,0,32,32) (40,24)",
        "BQMarqueeView_OriginMoved (4,3) (0,0,32,32) (43,26)",
        "BQMarqueeView_MarqueeMoved (5,3) (1,0,32,32) (43,26)",
    };
    EXPECT_EQ(recorder.posted, expected);
}

// onPost runs while the press posts, so the marquee the controller sets then is the one the drag
// moves: (50, 50) plus (2, 1) gives (52, 51).
TEST_F(MarqueeFixture, ADragMovesTheMarqueeTheControllerSetOnThePress) {
    zoomTo(1.0);
    marquee->setMarquee(QRectF(0, 0, 16, 16));
    recorder.onPost = [this](const std::string& name) {
        if (name == BQMarqueeView_MarqueeClickedOutside) marquee->setMarquee(QRectF(50, 50, 32, 32));
    };
    test::press(*marquee, at(60, 60));
    test::drag(*marquee, at(62, 61));
    EXPECT_EQ(marquee->marquee(), QRectF(52, 51, 32, 32));
}

// Only the left button counts. None of these posts anything, and lastMousePoint keeps its initial
// (0, 0): right-button events, a release with no press, a hover.
TEST_F(MarqueeFixture, RightButtonAndStrayEventsChangeNothing) {
    zoomTo(1.0);
    marquee->setMarquee(QRectF(0, 0, 16, 16));
    test::press(*marquee, at(5, 5), Qt::RightButton);
    test::drag(*marquee, at(9, 9), Qt::RightButton);
    test::release(*marquee, at(9, 9), Qt::RightButton);
    test::release(*marquee, at(9, 9));
    test::hover(*marquee, at(20, 20));
    EXPECT_TRUE(recorder.posted.empty());
    EXPECT_FALSE(marquee->isDragging());
    EXPECT_EQ(marquee->lastMousePoint(), QPointF(0, 0));
    EXPECT_EQ(marquee->marquee(), QRectF(0, 0, 16, 16));
}

// The first opacity is set while there is no colour, so it is lost and has to be set again after
// black. Once set, it survives the change to blue, and the colour reads back as opaque blue.
TEST(MarqueeView, OverlayOpacitySurvivesAColourChange) {
    BQMarqueeView view;
    view.setOverlayOpacity(0.5f);
    EXPECT_FALSE(view.overlayColor().isValid());
    view.setOverlayColor(Qt::black);
    view.setOverlayOpacity(0.5f);
    view.setOverlayColor(Qt::blue);
    EXPECT_EQ(view.overlayColor(), QColor(Qt::blue));
    EXPECT_NEAR(view.overlayOpacity(), 0.5f, 1e-4);
}

// Drawing: a black overlay at half opacity over a white canvas, a red frame.
class MarqueeDrawing : public MarqueeFixture {
protected:
    // Black at half opacity over white comes out at about 127 in each channel.
    const QColor dimmed{127, 127, 127};
    const QColor clear{255, 255, 255};
    const QColor frame{255, 0, 0};

    void SetUp() override {
        marquee->setOverlayColor(Qt::black);
        marquee->setOverlayOpacity(0.5f);
        marquee->setSelectionColor(Qt::red);
        marquee->setOrigin(QPointF(10, 6));
        marquee->setMarquee(QRectF(20, 20, 32, 16));  // drawn at (30, 26, 32, 16)
    }
    // Takes layer coordinates and truncates after scaling, so x.5 picks a screen pixel inside that
    // layer pixel at every zoom.
    QColor pixel(const QImage& image, double x, double y) const {
        return image.pixelColor(int(x * zoom), int(y * zoom));
    }
    void expectPixel(const QImage& image, double x, double y, QColor expected) const {
        EXPECT_TRUE(test::sameColor(pixel(image, x, y), expected))
            << "zoom " << zoom << " at " << x << "," << y << ": " << test::describe(pixel(image, x, y));
    }
};

// The marquee is drawn at pixels 30..61 by 26..41. The frame band covers the two pixels beyond
// each edge, 28..29 and 62..63, so 27 and 64 are dimmed. With showFrame off, the band area is
// dimmed like the rest of the outside.
TEST_F(MarqueeDrawing, MarqueeModeDimsOutsideAndFramesJustOutsideTheMarquee) {
    for (double z : {1.0, 2.0, 4.0}) {
        zoomTo(z);
        marquee->setShowFrame(true);
        const QImage out = test::renderView(*marquee, Qt::white);
        expectPixel(out, 5, 5, dimmed);
        expectPixel(out, 30, 26, clear);      // first pixel of the marquee
        expectPixel(out, 61.5, 41.5, clear);  // last pixel
        expectPixel(out, 29, 30, frame);      // the band: two pixels outside
        expectPixel(out, 28, 30, frame);
        expectPixel(out, 27, 30, dimmed);
        expectPixel(out, 62, 42, frame);
        expectPixel(out, 63.5, 43.5, frame);
        expectPixel(out, 64, 30, dimmed);

        marquee->setShowFrame(false);
        const QImage plain = test::renderView(*marquee, Qt::white);
        expectPixel(plain, 29, 30, dimmed);
        expectPixel(plain, 30, 30, clear);
    }
}

// With the marquee hidden nothing is dimmed. The frame is still drawn even though showFrame is
// off, and inside the marquee stays clear.
TEST_F(MarqueeDrawing, SteppingModeFramesWithoutDimmingWhateverShowFrameSays) {
    zoomTo(2.0);
    marquee->setShowMarquee(false);
    marquee->setShowFrame(false);
    const QImage out = test::renderView(*marquee, Qt::white);
    expectPixel(out, 5, 5, clear);
    expectPixel(out, 29, 30, frame);
    expectPixel(out, 40, 30, clear);
}

// With zero width or height, marquee mode dims everything, including where the frame would be.
// With the marquee hidden, nothing is drawn at all, not even the frame.
TEST_F(MarqueeDrawing, AnEmptyMarqueeDimsEverythingOrDrawsNothing) {
    zoomTo(1.0);
    marquee->setShowFrame(true);
    for (const QRectF& empty : {QRectF(20, 20, 0, 16), QRectF(20, 20, 32, 0)}) {
        marquee->setMarquee(empty);
        marquee->setShowMarquee(true);
        QImage out = test::renderView(*marquee, Qt::white);
        expectPixel(out, 30, 30, dimmed);
        expectPixel(out, 29, 26, dimmed);
        marquee->setShowMarquee(false);
        out = test::renderView(*marquee, Qt::white);
        expectPixel(out, 29, 26, clear);
        expectPixel(out, 5, 5, clear);
    }
}

// Without overlay or selection colours the view leaves the white canvas untouched, even with
// showFrame on.
TEST_F(MarqueeDrawing, NoColoursDrawNothing) {
    BQMarqueeView bare;
    bare.setFrame(QRectF(0, 0, 40, 40));
    bare.setMarquee(QRectF(4, 4, 8, 8));
    bare.setShowFrame(true);
    const QImage out = test::renderView(bare, Qt::white);
    EXPECT_EQ(out.pixel(1, 1), qRgb(255, 255, 255));
    EXPECT_EQ(out.pixel(3, 3), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace gw::editor
