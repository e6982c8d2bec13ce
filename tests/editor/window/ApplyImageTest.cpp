// The image the apply commands hand back, composed from the window's own
// selection: the table's arranged row, the depth of its selected column, and
// the size of the layer, offscreen.
#include <QtTest>
#include <QtWidgets>
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "glyphwright/editor/views/BQResourceTableView.hpp"
#include "glyphwright/engine/IMTypes.h"
#include "support/WindowTestSupport.hpp"

namespace gw::editor {
namespace {

// A slot's place on the layer.
struct Box {
    int x, y, side;
    bool contains(int px, int py) const { return px >= x && px < x + side && py >= y && py < y + side; }
};

constexpr int kLayerWidth = 60;
constexpr int kLayerHeight = 40;

// Storage order: the 16 by 16 group first, its one slot at (40, 20); then an
// 8 by 8 group with a slot of each depth side by side along the top.
constexpr Box kLarge{40, 20, 16};
constexpr std::array<Box, kIMNumDepths> kSmallByDepth{{{30, 0, 8}, {20, 0, 8}, {10, 0, 8}, {0, 0, 8}}};

class ApplyImage : public ::testing::Test {
protected:
    void SetUp() override {
        test::useEditorStrings();
        ASSERT_TRUE(controller.loadWindow());
        // The layer handed over, with no layer image shown.
        controller.setLayer(layer.data(), kLayerWidth, kLayerHeight, kLayerWidth * 4, "Layer");
        addGroup(16, {{kIMDepth32Bit, kLarge}});
        addGroup(8, {{kIMDepth32Bit, kSmallByDepth[kIMDepth32Bit]},
                     {kIMDepth8Bit, kSmallByDepth[kIMDepth8Bit]},
                     {kIMDepth4Bit, kSmallByDepth[kIMDepth4Bit]},
                     {kIMDepth1Bit, kSmallByDepth[kIMDepth1Bit]}});
        // As if the layout were saved: the close asks nothing.
        controller.presets().setIsModifiedPreset(false);
        controller.outlets().window->show();
    }

    // A group of side by side whose listed slots are built from opaque black.
    void addGroup(int side, const std::vector<std::pair<std::int32_t, Box>>& wanted) {
        auto group = BQResourceContent::create();
        group->setResourceWidth(side);
        group->setResourceHeight(side);
        const std::vector<std::uint8_t> black = [&] {
            std::vector<std::uint8_t> pixels(std::size_t(side) * side * 4, 0);
            for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
            return pixels;
        }();
        for (const auto& [depth, box] : wanted) {
            auto slot = group->contentForDepth(depth);
            slot->setResourceIsValid(true);
            slot->setResourceIsClone(false);
            slot->setResourceOffsetX(box.x);
            slot->setResourceOffsetY(box.y);
            slot->loadResourceFromRGBA(black.data(), side, side, {float(-box.x), float(-box.y)}, side * 4);
            slot->setRenderMode(0, 1);
            slot->buildImagesWithThreshold(0.5f, 0);
        }
        controller.outlets().resourceArrayController->contentWillChange();
        controller.state().resourceContentArray.push_back(group);
        controller.outlets().resourceArrayController->contentDidChange();
    }

    // The size of the layer, opaque inside the boxes and clear elsewhere.
    void expectDrawnExactly(const std::vector<Box>& boxes) {
        const auto image = controller.image();
        ASSERT_TRUE(image);
        ASSERT_EQ(image->pixelsWide(), kLayerWidth);
        ASSERT_EQ(image->pixelsHigh(), kLayerHeight);
        for (int y = 0; y < kLayerHeight; ++y) {
            for (int x = 0; x < kLayerWidth; ++x) {
                bool inside = false;
                for (const Box& box : boxes) inside = inside || box.contains(x, y);
                ASSERT_EQ(image->pixelAt(x, y)[3], inside ? 255 : 0) << "at " << x << ", " << y;
            }
        }
    }

    void sortBySize() {
        QHeaderView* header = controller.outlets().resourceTableView->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(0) + 5, 5));
    }

    test::WindowFixture fixture;
    MainController& controller = fixture.controller();
    std::vector<std::uint8_t> layer = std::vector<std::uint8_t>(kLayerWidth * kLayerHeight * 4, 0);
};

TEST_F(ApplyImage, WithoutAShownLayerImageTheImageTakesTheLayersWidthAndHeight) {
    controller.applyResourceAll();
    ASSERT_EQ(controller.filterType(), kFilterTypeAll);
    expectDrawnExactly({kLarge, kSmallByDepth[0], kSmallByDepth[1], kSmallByDepth[2], kSmallByDepth[3]});
}

TEST_F(ApplyImage, ApplyGroupDrawsTheGroupAtTheSortedTablesRow) {
    // Largest first, as stored; the Size column sorts smallest first.
    ASSERT_EQ(controller.outlets().resourceArrayController->arrangedObjectAt(0),
              controller.state().resourceContentArray[0]);
    sortBySize();
    ASSERT_EQ(controller.outlets().resourceArrayController->arrangedObjectAt(0),
              controller.state().resourceContentArray[1]);
    controller.outlets().resourceTableView->selectRow(0);
    controller.applyResourceGroup();
    ASSERT_EQ(controller.filterType(), kFilterTypeGroup);
    expectDrawnExactly({kSmallByDepth[0], kSmallByDepth[1], kSmallByDepth[2], kSmallByDepth[3]});
}

TEST_F(ApplyImage, ApplyResourceDrawsTheDepthOfTheSelectedColumn) {
    sortBySize();
    // Columns 32-, 8-, 4- and 1-bit.
    const std::int32_t depthOfColumn[] = {kIMDepth32Bit, kIMDepth8Bit, kIMDepth4Bit, kIMDepth1Bit};
    for (int column = 0; column < 4; ++column) {
        SCOPED_TRACE(::testing::Message() << "column " << column);
        controller.outlets().window->show();
        controller.outlets().resourceTableView->selectRow(0);
        controller.outlets().resourceTableView->setSelectedResourceColumn(column);
        controller.applyResource();
        ASSERT_EQ(controller.filterType(), kFilterTypeResource);
        expectDrawnExactly({kSmallByDepth[std::size_t(depthOfColumn[column])]});
    }
}

}  // namespace
}  // namespace gw::editor
