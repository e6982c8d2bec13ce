/*
 * Tests that the background view grows to at least its viewport's visible size, centres its
 * subview on whole points, follows resizes of the viewport and paints its colour over what lies
 * below instead of blending with it.
 */
#include <QApplication>
#include <gtest/gtest.h>

#include "ViewTestSupport.hpp"
#include "glyphwright/editor/views/BQBackgroundView.hpp"

namespace gw::editor {
namespace {

struct Area {
    QWidget viewport;
    // A Qt child of the viewport, so it is deleted with it.
    BQBackgroundView* background = new BQBackgroundView(&viewport);

    explicit Area(QSize visible) { viewport.resize(visible); }
};

TEST(BackgroundView, GrowsToTheVisibleAreaAndCentresOnWholePoints) {
    struct Case {
        QSize visible;
        QSizeF subview;
        QSizeF expectedFrame;
        QPointF expectedOrigin;
    };
    // Visible 100x80 with a 33x20 subview: the frame stays 100x80 and the origin is (floor(33.5),
    // 30). A subview larger than the area sets the frame and sits at 0 on that axis. With 101x81,
    // 45.5 and 35.5 floor to 45 and 35.
    const Case cases[] = {
        {{100, 80}, {33, 20}, {100, 80}, {33, 30}},
        {{100, 80}, {150, 90}, {150, 90}, {0, 0}},
        {{100, 80}, {150, 20}, {150, 80}, {0, 30}},
        {{101, 81}, {10, 10}, {101, 81}, {45, 35}},
    };
    for (const Case& c : cases) {
        Area area(c.visible);
        BQScalingView content(area.background);
        // The origin (7, 9) is set only to show that layout replaces it.
        content.setFrame(QRectF(QPointF(7, 9), c.subview));
        area.background->resizeWithOldSuperviewSize();
        EXPECT_EQ(area.background->frame().size(), c.expectedFrame);
        EXPECT_EQ(content.frame(), QRectF(c.expectedOrigin, c.subview));
    }
}

TEST(BackgroundView, WithoutSubviewsTakesTheVisibleSize) {
    Area area(QSize(120, 40));
    area.background->resizeWithOldSuperviewSize();
    EXPECT_EQ(area.background->frame(), QRectF(0, 0, 120, 40));
}

TEST(BackgroundView, FollowsAResizeOfItsViewport) {
    Area area(QSize(50, 50));
    BQScalingView content(area.background);
    content.setFrame(QRectF(0, 0, 20, 20));
    area.viewport.show();
    // Once shown, the resize reaches the background without a call: (200 - 20) / 2 = 90 and (100 -
    // 20) / 2 = 40.
    area.viewport.resize(200, 100);
    EXPECT_EQ(area.background->frame().size(), QSizeF(200, 100));
    EXPECT_EQ(content.frame().topLeft(), QPointF(90, 40));
}

TEST(BackgroundView, PaintsItsColourReplacingWhatLiesBelow) {
    BQBackgroundView view;
    view.setFrameSize(QSizeF(10, 10));
    EXPECT_EQ(view.backgroundColor(), QColor(Qt::white));
    EXPECT_EQ(test::renderView(view, Qt::red).pixel(5, 5), qRgb(255, 255, 255));

    const QColor translucentBlue(0, 0, 255, 128);
    view.setBackgroundColor(translucentBlue);
    const QImage out = test::renderView(view, Qt::red);
    // Tolerance 0: the half-transparent blue comes out unchanged, not mixed with the red beneath.
    EXPECT_TRUE(test::sameColor(out.pixelColor(5, 5), translucentBlue, 0)) << test::describe(out.pixelColor(5, 5));
}

}  // namespace
}  // namespace gw::editor
