#include <gtest/gtest.h>

#include "ViewTestSupport.hpp"
#include "glyphwright/editor/views/BQLayerImageView.hpp"
#include "glyphwright/editor/views/BQLayerResourceView.hpp"
#include "glyphwright/engine/IMResourceGroup.h"

namespace gw::editor {
namespace {

// A group of the given size whose 32-bit slot lies at (x, y).
std::shared_ptr<BQResourceContent> group(int32_t x, int32_t y, int32_t size = 16) {
    auto content = BQResourceContent::create();
    IMResourceGroup* g = content->groupId();
    EXPECT_EQ(IMSetResourceGroupDimensions(g, size, size), 0);
    EXPECT_EQ(IMSetResourceOffset(g, kIMDepth32Bit, x, y), 0);
    return content;
}

// A 64 by 48 layer at the given zoom, the overlay black at half opacity over
// a white canvas: outside the slots is mid grey, inside white, and a frame
// (stroked below and above the dimming) nearly black.
class LayerResourceDrawing : public ::testing::Test {
protected:
    BQLayerImageView layer;
    BQLayerResourceView* overlay = new BQLayerResourceView(&layer);
    std::shared_ptr<BQResourceContentArray> document = std::make_shared<BQResourceContentArray>();
    double zoom = 1.0;

    void SetUp() override {
        overlay->setOverlayColor(Qt::black);
        overlay->setOverlayOpacity(0.5f);
        overlay->setResourceContentArray(document);
        zoomTo(1.0);
    }
    void zoomTo(double z) {
        zoom = z;
        layer.setScale(QSizeF(z, z));
        layer.setFrame(QRectF(0, 0, 64 * z, 48 * z));
        overlay->setFrame(layer.bounds());
    }
    int grey(const QImage& image, double x, double y) const {
        return qRed(image.pixel(int((x + 0.5) * zoom), int((y + 0.5) * zoom)));
    }
};

constexpr int kClear = 255, kDimmed = 127, kFrame = 32, kFrameTwice = 8;

TEST_F(LayerResourceDrawing, WithoutPlacedSlotsEverythingIsDimmedAndNothingFramed) {
    auto content = group(8, 8);
    IMRemoveResource(content->groupId(), kIMDepth32Bit);
    document->push_back(content);
    document->push_back(nullptr);
    const QImage out = test::renderView(*overlay);
    for (auto [x, y] : {std::pair{0, 0}, {7, 10}, {10, 10}, {63, 47}})
        EXPECT_NEAR(grey(out, x, y), kDimmed, 2) << x << "," << y;

    overlay->setResourceContentArray(nullptr);
    EXPECT_NEAR(grey(test::renderView(*overlay), 10, 10), kDimmed, 2);
}

TEST_F(LayerResourceDrawing, EachPlacedSlotIsClearWithABandJustOutsideAtEveryZoom) {
    // The 8-bit and 4-bit slots are clones of the 32-bit one: one rectangle.
    auto content = group(20, 10);
    IMAddResource(content->groupId(), kIMDepth8Bit, 1, 0, 0, kIMColorTypeMac);
    IMAddResource(content->groupId(), kIMDepth4Bit, 1, 40, 0, kIMColorTypeMac);
    document->push_back(content);
    overlay->setOrigin(QPointF(4, 2));  // slot drawn at (24, 12, 16, 16)
    EXPECT_EQ(overlay->slotRects(), std::vector<QRectF>{QRectF(24, 12, 16, 16)});

    for (double z : {1.0, 2.0, 4.0, 0.5}) {
        zoomTo(z);
        const QImage out = test::renderView(*overlay);
        const double step = z < 1.0 ? 2.0 : 1.0;  // reduced: look at whole screen pixels
        EXPECT_EQ(grey(out, 24, 12), kClear) << z;
        EXPECT_EQ(grey(out, 38, 26), kClear) << z;
        EXPECT_NEAR(grey(out, 22, 20), kFrame, 3) << z;
        EXPECT_NEAR(grey(out, 40, 28), kFrame, 3) << z;
        EXPECT_NEAR(grey(out, 24 - 2 * step - 1, 20), kDimmed, 2) << z;
        EXPECT_NEAR(grey(out, 44, 4), kDimmed, 2) << z;  // where the clone's own offset would be
    }
}

TEST_F(LayerResourceDrawing, OverlappingSlotsAreDimmedWhereTheyOverlapAndFramedTwice) {
    document->push_back(group(8, 8));
    document->push_back(group(8, 8));
    document->push_back(group(40, 8));
    const QImage out = test::renderView(*overlay);
    EXPECT_NEAR(grey(out, 12, 12), kDimmed, 2);
    EXPECT_NEAR(grey(out, 7, 12), kFrameTwice, 3);
    EXPECT_EQ(grey(out, 44, 12), kClear);
}

TEST_F(LayerResourceDrawing, SlotsOutsideTheLayerAndEditsInTheSharedArrayShow) {
    document->push_back(group(56, -8));
    QImage out = test::renderView(*overlay);
    EXPECT_EQ(grey(out, 60, 2), kClear);
    EXPECT_NEAR(grey(out, 55, 2), kFrame, 3);

    // The view holds the controller's array itself: later edits show.
    IMSetResourceOffset((*document)[0]->groupId(), kIMDepth32Bit, 0, 0);
    out = test::renderView(*overlay);
    EXPECT_EQ(grey(out, 2, 2), kClear);
    EXPECT_NEAR(grey(out, 60, 2), kDimmed, 2);
}

TEST_F(LayerResourceDrawing, NoColourDrawsNothing) {
    BQLayerResourceView bare;
    bare.setFrame(QRectF(0, 0, 16, 16));
    bare.setOverlayOpacity(0.5f);
    EXPECT_FALSE(bare.overlayColor().isValid());
    EXPECT_EQ(test::renderView(bare).pixel(4, 4), qRgb(255, 255, 255));
    // The getter keeps the opacity in the colour.
    EXPECT_NEAR(overlay->overlayColor().alphaF(), 0.5, 1e-3);
}

TEST_F(LayerResourceDrawing, NeverTakesAPress) {
    EXPECT_EQ(layer.hitTest(QPointF(10, 10)), nullptr);
    EXPECT_TRUE(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
}

}  // namespace
}  // namespace gw::editor
