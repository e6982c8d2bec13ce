#include <QScrollArea>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include "ViewTestSupport.hpp"
#include "glyphwright/editor/views/BQBackgroundView.hpp"
#include "glyphwright/editor/views/BQLayerImageView.hpp"
#include "glyphwright/editor/views/BQLayerResourceView.hpp"
#include "glyphwright/editor/views/BQMarqueeView.hpp"
#include "glyphwright/engine/IMResourceGroup.h"

namespace gw::editor {
namespace {

// The capture area nested as the window controller nests it: a scroll area
// whose document view is the background view, holding the layer image view
// with the slot overlay and the marquee view on top.
class CaptureArea : public ::testing::Test {
protected:
    QScrollArea scroll;
    BQBackgroundView* background = new BQBackgroundView;
    BQLayerImageView* layer = new BQLayerImageView(background);
    BQLayerResourceView* slotsOverlay = new BQLayerResourceView(layer);
    BQMarqueeView* marquee = new BQMarqueeView(layer);
    std::shared_ptr<BQResourceContentArray> document = std::make_shared<BQResourceContentArray>();
    QImage artwork{64, 48, QImage::Format_ARGB32};

    void SetUp() override {
        // Every layer pixel has its own colour.
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) artwork.setPixel(x, y, qRgb(x * 4, y * 5, 200));
        layer->setImage(artwork);
        background->setBackgroundColor(Qt::darkGray);
        scroll.setWidget(background);
        scroll.resize(400, 300);

        auto content = BQResourceContent::create();
        IMSetResourceGroupDimensions(content->groupId(), 16, 16);
        IMSetResourceOffset(content->groupId(), kIMDepth32Bit, 8, 4);
        document->push_back(content);
        slotsOverlay->setResourceContentArray(document);
        slotsOverlay->setOverlayColor(Qt::black);
        slotsOverlay->setOverlayOpacity(0.5f);
        marquee->setOverlayColor(Qt::black);
        marquee->setOverlayOpacity(0.5f);
        marquee->setSelectionColor(Qt::red);
        marquee->setMarquee(QRectF(8, 4, 16, 16));
        marquee->setShowFrame(true);
    }
    // What the window controller does on every zoom.
    void zoomTo(double z) {
        layer->setScale(QSizeF(z, z));
        layer->setFrameSize(QSizeF(64 * z, 48 * z));
        slotsOverlay->setFrame(layer->bounds());
        marquee->setFrame(layer->bounds());
        background->resizeWithOldSuperviewSize();
    }
};

TEST_F(CaptureArea, OverlaysLineUpWithTheLayerPixelsAtEveryZoom) {
    for (double z : {1.0, 2.0, 8.0}) {
        zoomTo(z);
        const QImage out = test::renderView(*background);
        const QPoint origin = layer->geometry().topLeft();
        auto screen = [&](double x, double y) {
            return out.pixel(origin.x() + int((x + 0.5) * z), origin.y() + int((y + 0.5) * z));
        };
        // Inside the slot and the marquee the layer shows undimmed.
        EXPECT_EQ(screen(8, 4), artwork.pixel(8, 4)) << z;
        EXPECT_EQ(screen(23, 19), artwork.pixel(23, 19)) << z;
        // The marquee's frame lies on top just outside.
        EXPECT_EQ(screen(7, 10), qRgb(255, 0, 0)) << z;
        EXPECT_EQ(screen(24, 19), qRgb(255, 0, 0)) << z;
        // Outside, both overlays dim the layer.
        const QColor outside = QColor::fromRgb(screen(40, 30));
        EXPECT_LT(outside.blue(), 200 / 2 + 2) << z;
    }
}

TEST_F(CaptureArea, ContentIsCentredInTheVisibleArea) {
    scroll.show();
    zoomTo(2.0);
    const QSize visible = scroll.viewport()->size();
    EXPECT_EQ(background->frame().size(), QSizeF(visible));
    EXPECT_EQ(layer->frame().topLeft(),
              QPointF(std::floor((visible.width() - 128) / 2.0), std::floor((visible.height() - 96) / 2.0)));
}

TEST_F(CaptureArea, AMarqueeOutOfSightIsScrolledIntoView) {
    scroll.show();
    zoomTo(8.0);  // 512 by 384 on screen, larger than the visible area
    const QRectF wanted(50, 36, 10, 10);
    auto onScreen = [&] {
        const QPoint topLeft = marquee->mapTo(scroll.viewport(), QPoint(50 * 8, 36 * 8));
        return QRect(topLeft, QSize(80, 80));
    };
    ASSERT_FALSE(scroll.viewport()->rect().contains(onScreen()));
    EXPECT_TRUE(marquee->scrollRectToVisible(wanted));
    EXPECT_TRUE(scroll.viewport()->rect().contains(onScreen()));

    BQMarqueeView loose;
    EXPECT_FALSE(loose.scrollRectToVisible(wanted));
}

TEST_F(CaptureArea, PropertiesAreReachableByTheirBindingNames) {
    test::expectPropertiesByName({
        {background, "backgroundColor", QColor(Qt::green)},
        {marquee, "overlayColor", QColor(Qt::blue)},
        {marquee, "overlayOpacity", 0.25f},
        {marquee, "selectionColor", QColor(Qt::yellow)},
        {slotsOverlay, "overlayOpacity", 0.75f},
    });
    // The colour keeps the opacity bound after it.
    EXPECT_NEAR(marquee->overlayOpacity(), 0.25f, 1e-3);
    EXPECT_EQ(marquee->overlayColor(), QColor(Qt::blue));
}

TEST_F(CaptureArea, PressesReachTheMarqueeThroughTheWholeTree) {
    scroll.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scroll));
    zoomTo(4.0);
    test::NotificationRecorder recorder{
        {std::string(BQMarqueeView_MarqueeClickedInside), std::string(BQMarqueeView_MarqueeClickedOutside)}};
    // Layer pixel (10, 6) lies in the marquee, under the slot overlay.
    const QPoint inLayer(10 * 4 + 2, 6 * 4 + 2);
    const QPoint inWindow = layer->mapTo(&scroll, inLayer);
    QTest::mousePress(scroll.windowHandle(), Qt::LeftButton, Qt::NoModifier, inWindow);
    QTest::mouseRelease(scroll.windowHandle(), Qt::LeftButton, Qt::NoModifier, inWindow);
    EXPECT_EQ(recorder.posted, std::vector<std::string>{std::string(BQMarqueeView_MarqueeClickedInside)});
    EXPECT_EQ(marquee->lastMousePoint(), QPointF(10, 6));
}

}  // namespace
}  // namespace gw::editor
