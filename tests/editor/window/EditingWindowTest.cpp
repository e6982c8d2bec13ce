// The editing commands in the window: table images, the inspector, zoom and
// the stored scales, picking and nudging through the views' notifications.
#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include "glyphwright/documents/RGBAImage.hpp"
#include "glyphwright/editor/views/BQBackgroundView.hpp"
#include "glyphwright/editor/views/BQLayerImageView.hpp"
#include "glyphwright/editor/views/BQMarqueeView.hpp"
#include "glyphwright/editor/views/BQResourceTableView.hpp"
#include "glyphwright/editor/views/BQResourceImageView.hpp"
#include "glyphwright/engine/IMTypes.h"
#include "glyphwright/platform/notification_center.hpp"
#include "support/WindowTestSupport.hpp"

namespace gw::editor {
namespace {

// Left part red, right part blue, split at `split`.
QImage twoColours(int width, int height, int split) {
    // Premultiplied ARGB32 leaves fully opaque colours unchanged, and qRgb always gives alpha 255,
    // so each pixel reads back exactly as pure red or pure blue.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, x < split ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    return image;
}

// tableImage shrinks anything larger than 32 by 32 to exactly 32 by 32, and hands back images at
// or under that size as the same image.
TEST(EditingWindow, TableImagesAreAtMost32By32) {
    test::application();
    const QImage large = MainController::tableImage(twoColours(128, 128, 64));
    EXPECT_EQ(large.size(), QSize(32, 32));
    const QImage small = twoColours(16, 16, 8);
    // Equal cache keys mean the very image passed in came back, not a rescaled copy; the 32 by 32
    // case checks that the limit itself counts as small enough.
    EXPECT_EQ(MainController::tableImage(small).cacheKey(), small.cacheKey());
    const QImage exact = twoColours(32, 32, 16);
    EXPECT_EQ(MainController::tableImage(exact).cacheKey(), exact.cacheKey());
    // 48 by 32, red up to 24: squeezed horizontally, red up to 16.
    const QImage squeezed = MainController::tableImage(twoColours(48, 32, 24));
    ASSERT_EQ(squeezed.size(), QSize(32, 32));
    // The width shrinks by 32/48, so the seam at 24 moves to 24 × 2/3 = 16; pixels 14 and 17 sit
    // one pixel clear of it, where smoothing cannot blend the two colours.
    EXPECT_EQ(QColor(squeezed.pixel(14, 16)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(squeezed.pixel(17, 16)), QColor(0, 0, 255));
    // A null image gives back a null image, not a blank 32 by 32 one.
    EXPECT_TRUE(MainController::tableImage(QImage()).isNull());
}

// Each test starts with the window loaded and a 64 by 64 opaque layer, handed over both as the
// layer and as the current image.
class EditingWindowTest : public ::testing::Test {
protected:
    EditingWindowTest() {
        controller().loadWindow();
        // Four bytes per pixel. Byte 0 set to 200 and byte 3 to 255 is what the table-image test
        // later reads back as colour (200, 0, 0).
        layer.assign(std::size_t(kSide) * kSide * 4, 0);
        for (std::size_t i = 0; i < layer.size(); i += 4) {
            layer[i] = 200;
            layer[i + 3] = 255;
        }
        // The controller keeps reading from this buffer. The table-image test rewrites it in place
        // and builds again, so the vector must not be resized or reallocated while a test runs.
        controller().setLayer(layer.data(), kSide, kSide, kSide * 4, "Layer");
        // The image uses the same bytes with a row stride of kSide × 4. Setting it is also what
        // applies the stored zoom scales, which the scale test depends on.
        controller().setImage(
            documents::RGBAImage::initWithRGBA(layer.data(), {float(kSide), float(kSide)}, kSide * 4));
    }
    MainController& controller() { return fixture.controller(); }
    void addGroup() { controller().addResourceGroup(); }

    // Zoom expectations multiply this side by the scale, for example 64 × 32 = 2048 for the frame
    // at the largest zoom.
    static constexpr int kSide = 64;
    test::WindowFixture fixture;
    std::vector<std::uint8_t> layer;
};

// The stored setting drives the inspector. refreshInspector applies it, and each toggle flips the
// box, the button's check state and the stored value together.
TEST_F(EditingWindowTest, TheInspectorHidesAndShowsWithItsButton) {
    fixture.settings().setValue("InterfaceHideInspector", false);
    controller().refreshInspector();
    EXPECT_FALSE(controller().outlets().propertiesBox->isHidden());
    controller().toggleInspector();
    EXPECT_TRUE(controller().outlets().propertiesBox->isHidden());
    EXPECT_FALSE(controller().outlets().inspectorButton->isChecked());
    EXPECT_TRUE(fixture.settings().boolValue("InterfaceHideInspector"));
    controller().toggleInspector();
    EXPECT_FALSE(controller().outlets().propertiesBox->isHidden());
    EXPECT_TRUE(controller().outlets().inspectorButton->isChecked());
}

// From 16, one zoom-in reaches 32 and a second stays there, so 32 is the upper limit. The limited
// scale is the one stored, and the frame grows to side times scale.
TEST_F(EditingWindowTest, ZoomKeepsToItsLimitsAndStoresTheScale) {
    controller().resizeCaptureViewToScale(QSizeF(16, 16));
    controller().captureZoomIn();
    EXPECT_EQ(controller().outlets().layerImageView->scale(), QSizeF(32, 32));
    controller().captureZoomIn();
    EXPECT_EQ(controller().outlets().layerImageView->scale(), QSizeF(32, 32));
    EXPECT_EQ(fixture.settings().doubleValue("InterfaceCaptureScale"), 32.0);
    EXPECT_EQ(controller().outlets().layerImageView->frame().size(), QSizeF(kSide * 32, kSide * 32));
    controller().captureZoomReset();
    EXPECT_EQ(controller().outlets().layerImageView->scale(), QSizeF(1, 1));

    // In view mode 2 neither area takes the zoom, so zoomIn leaves the scale alone. swapViewMode
    // wraps 2 round to 0, after which zoomIn doubles the capture scale from 1 to 2.
    fixture.settings().setValue("InterfaceViewMode", 2);
    controller().zoomIn();
    EXPECT_EQ(controller().outlets().layerImageView->scale(), QSizeF(1, 1));
    controller().swapViewMode();
    EXPECT_EQ(fixture.settings().intValue("InterfaceViewMode"), 0);
    controller().zoomIn();
    EXPECT_EQ(controller().outlets().layerImageView->scale(), QSizeF(2, 2));
}

TEST_F(EditingWindowTest, TheViewModeShowsWhichAreaTheZoomCommandsActOn) {
    // The areas are looked up by object name, so these names must match the ones the window gives
    // them.
    auto* captureArea = controller().outlets().window->findChild<QScrollArea*>("captureScrollView");
    auto* previewArea = controller().outlets().window->findChild<QScrollArea*>("previewScrollView");
    ASSERT_TRUE(captureArea && previewArea);
    QAction* zoomIn = nullptr;
    // The action is matched by its gwSelector property rather than its title; if several match,
    // the last one found is kept.
    for (QAction* action : controller().outlets().window->findChildren<QAction*>())
        if (action->property("gwSelector").toString() == "zoomIn") zoomIn = action;
    ASSERT_NE(zoomIn, nullptr);
    // What the user sees: the left edge of the area's frame.
    const auto framed = [](QScrollArea* area) {
        // An area counts as framed when the pixel midway down its left edge has the palette's
        // highlight colour.
        return area->grab().toImage().pixelColor(0, area->height() / 2) == area->palette().color(QPalette::Highlight);
    };
    struct Case {
        int mode;
        bool capture;
        bool preview;
    };
    fixture.settings().setValue("InterfaceViewMode", 0);
    // Starting from mode 0, each swap moves 0 to 1 to 2 and back to 0; the fourth case checks the
    // wrap. Zoom In is enabled only while one area is framed.
    for (const Case& c : std::vector<Case>{{0, true, false}, {1, false, true}, {2, false, false}, {0, true, false}}) {
        EXPECT_EQ(fixture.settings().intValue("InterfaceViewMode"), c.mode);
        EXPECT_EQ(framed(captureArea), c.capture) << c.mode;
        EXPECT_EQ(framed(previewArea), c.preview) << c.mode;
        EXPECT_EQ(zoomIn->isEnabled(), c.capture || c.preview) << c.mode;
        controller().swapViewMode();
    }
    // Settings reverted (the options panel cancelled): the window follows.
    ASSERT_TRUE(fixture.settings().save());  // mode 1 stored
    // Four swaps from 0 leave mode 1, which save makes the stored value. This swap moves on to 2,
    // and revert must bring back mode 1: the preview frame and an enabled Zoom In.
    controller().swapViewMode();
    EXPECT_FALSE(framed(previewArea));
    fixture.settings().revert();
    EXPECT_TRUE(framed(previewArea));
    EXPECT_FALSE(framed(captureArea));
    EXPECT_TRUE(zoomIn->isEnabled());
}

// Each area reads its own stored scale; one that cannot be laid out is applied
// as 1 and stored so, leaving the other area's scale as the user left it.
TEST_F(EditingWindowTest, EachAreaTakesItsOwnStoredScaleOrOneIfItCannotBeLaidOut) {
    // The scales stored before the image is set, then the scales each view is expected to show and
    // store afterwards.
    struct Case {
        double capture, preview;
        double captureShown, previewShown;
    };
    const double nan = std::nan("");
    // Zero, negative and NaN scales each cannot be laid out. Each becomes 1 and is written back,
    // while the other area's valid value passes through untouched.
    for (const Case& c : std::vector<Case>{{0.0, 4.0, 1, 4},
                                           {4.0, 0.0, 4, 1},
                                           {-4.0, 2.0, 1, 2},
                                           {2.0, -4.0, 2, 1},
                                           {nan, 8.0, 1, 8},
                                           {8.0, nan, 8, 1}}) {
        SCOPED_TRACE(::testing::Message() << "capture " << c.capture << ", preview " << c.preview);
        fixture.settings().setValue("InterfaceCaptureScale", c.capture);
        fixture.settings().setValue("InterfacePreviewScale", c.preview);
        // Setting the image again is what reads the stored scales, so each case sets it anew.
        controller().setImage(
            documents::RGBAImage::initWithRGBA(layer.data(), {float(kSide), float(kSide)}, kSide * 4));
        EXPECT_EQ(controller().outlets().layerImageView->scale(), QSizeF(c.captureShown, c.captureShown));
        EXPECT_EQ(controller().outlets().layerImageView->frame().size(),
                  QSizeF(kSide * c.captureShown, kSide * c.captureShown));
        EXPECT_EQ(controller().outlets().previewResourceImageView->scale(), QSizeF(c.previewShown, c.previewShown));
        EXPECT_EQ(fixture.settings().doubleValue("InterfaceCaptureScale"), c.captureShown);
        EXPECT_EQ(fixture.settings().doubleValue("InterfacePreviewScale"), c.previewShown);
    }
}

TEST_F(EditingWindowTest, AClickOnTheLayerPicksTheSmallestSlotAndTheArrowsNudgeIt) {
    addGroup();
    // The second addGroup leaves the new group selected, so the standard size below resizes that
    // group.
    addGroup();  // selected: made 16 by 16 from the standard sizes
    const int sixteen = controller().outlets().standardSizePopUpButton->findData(16);
    // Greater than zero rules out -1 (not found) and also the popup's first entry.
    ASSERT_GT(sixteen, 0);
    controller().outlets().standardSizePopUpButton->setCurrentIndex(sixteen);
    controller().setStandardSize();
    const auto small = controller().state().resourceContentArray.back();
    ASSERT_EQ(small->resourceWidth(), 16);
    // With row 0 selected, a click on the layer can only change the selection if it lands on
    // another group's slot.
    controller().outlets().resourceTableView->selectRow(0);

    // (20, 20) lies outside the 16 by 16 slot spanning (0, 0) to (16, 16), so the selection stays
    // on row 0.
    QTest::mouseClick(controller().outlets().layerMarqueeView, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(controller().outlets().resourceTableView->selectedRow(), 0);
    // (4, 4) falls inside both groups' slots, and the smaller 16 by 16 one is picked.
    QTest::mouseClick(controller().outlets().layerMarqueeView, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(controller().outlets().resourceTableView->selectedRow(), 1);
    EXPECT_EQ(controller().outlets().layerMarqueeView->marquee(), QRectF(0, 0, 16, 16));

    // Each nudge moves the selected group's 32-bit slot offset by one pixel, so one right and two
    // down give (1, 2). The marquee follows the offsets.
    controller().nudgeMarqueeRight();
    controller().nudgeMarqueeDown();
    controller().nudgeMarqueeDown();
    EXPECT_EQ(small->depth32bit()->resourceOffsetX(), 1);
    EXPECT_EQ(small->depth32bit()->resourceOffsetY(), 2);
    EXPECT_EQ(controller().outlets().layerMarqueeView->marquee(), QRectF(1, 2, 16, 16));
    EXPECT_EQ(controller().ratio(), "1x of 16x16");
}

// Adding a group announces every group's size; only the standard size,
// which really changes the selected group's size, empties it.
TEST_F(EditingWindowTest, AddingAGroupKeepsThePixelsOfTheSelectedOneAndAResizeEmptiesIt) {
    addGroup();
    controller().buildResourceAll();
    const auto built = controller().state().resourceContentArray.back();
    ASSERT_TRUE(built->depth32bit()->hasPixels());
    // The build leaves the built group selected at row 0.
    ASSERT_EQ(controller().outlets().resourceTableView->selectedRow(), 0);

    addGroup();
    // Adding a group must not clear the selected group's built pixels or its image.
    EXPECT_TRUE(built->depth32bit()->hasPixels());
    EXPECT_TRUE(built->depth32bit()->resourceImage());

    // The row is looked up through the array controller because the table's arranged order need
    // not match storage order.
    controller().outlets().resourceTableView->selectRow(
        controller().outlets().resourceArrayController->indexOfObject(built.get()));
    controller().outlets().standardSizePopUpButton->setCurrentIndex(
        controller().outlets().standardSizePopUpButton->findData(16));
    controller().setStandardSize();
    ASSERT_EQ(built->resourceWidth(), 16);
    // The real size change drops both the slot's pixels and its image.
    EXPECT_FALSE(built->depth32bit()->hasPixels());
    EXPECT_FALSE(built->depth32bit()->resourceImage());
}

TEST_F(EditingWindowTest, BuildingShowsThePreviewOfTheSelectedSlot) {
    addGroup();
    controller().buildResourceAll();
    EXPECT_FALSE(controller().outlets().previewResourceImageView->image().isNull());
    // The preview shows the selected slot's image at its built size.
    EXPECT_EQ(controller().outlets().previewResourceImageView->image().size(), QSize(32, 32));
    EXPECT_FALSE(controller().ratio().isEmpty());
}

TEST_F(EditingWindowTest, TableImagesAreMadeOncePerSlotImage) {
    addGroup();
    const int fortyEight = controller().outlets().standardSizePopUpButton->findData(48);
    ASSERT_GT(fortyEight, 0);
    controller().outlets().standardSizePopUpButton->setCurrentIndex(fortyEight);
    controller().setStandardSize();
    controller().buildResourceAll();
    // The 32-bit column, bound by the key path depth32bit.resourceImage, with no sort descriptor.
    const BQTableColumn column{"depth32bit.resourceImage", "32-bit", 40, Qt::AlignCenter, std::nullopt};
    auto cell = [&] {
        // Row 0 is asked for, as the table does when it paints, and the value is converted to a
        // QImage.
        return controller().tableViewObjectValue(*controller().outlets().resourceTableView, column, 0).value<QImage>();
    };
    const QImage first = cell();
    // The slot is built at 48 by 48 and shown at 32 by 32, and its centre pixel keeps the layer's
    // red of 200.
    ASSERT_EQ(first.size(), QSize(32, 32));
    EXPECT_EQ(first.pixelColor(16, 16), QColor(200, 0, 0));
    // Painting again asks again: the same image, not a new copy.
    EXPECT_EQ(cell().cacheKey(), first.cacheKey());

    // Built again from other pixels: the table shows the new image.
    for (std::size_t i = 0; i < layer.size(); i += 4) {
        layer[i] = 0;
        layer[i + 2] = 120;
    }
    controller().buildResourceAll();
    const QImage second = cell();
    // A new slot image gives a new table image, so the cached image is tied to the slot image and
    // not to the slot.
    EXPECT_NE(second.cacheKey(), first.cacheKey());
    EXPECT_EQ(second.pixelColor(16, 16), QColor(0, 0, 120));
    EXPECT_EQ(cell().cacheKey(), second.cacheKey());
    // Cleared: no image at all.
    controller().clearResourceAll();
    EXPECT_TRUE(cell().isNull());
}

// At the window's default size every column of the resource table shows its
// title whole, with room for the sort indicator where a click sorts, and the
// size column the largest size a group takes; all columns are in view.
TEST_F(EditingWindowTest, TheTableShowsItsTitlesAndTheLargestSizeWhole) {
    controller().outlets().window->show();
    // Processing events lets the shown window lay out the table, so the columns have their real
    // widths.
    QCoreApplication::processEvents();
    BQResourceTableView& table = *controller().outlets().resourceTableView;
    QHeaderView& header = *table.horizontalHeader();
    // sectionSizeHint includes room for the sort indicator only while it is shown. The header's
    // own setting is therefore saved here and restored after the loop.
    const bool indicatorShown = header.isSortIndicatorShown();
    const std::vector<BQTableColumn>& columns = table.tableColumns();
    ASSERT_EQ(columns.size(), 6u);
    for (int i = 0; i < int(columns.size()); ++i) {
        SCOPED_TRACE(columns[std::size_t(i)].title.toStdString());
        // Qt's own measure of the title, bold as the header draws it.
        header.setSortIndicatorShown(columns[std::size_t(i)].sortDescriptorPrototype.has_value());
        EXPECT_GE(table.columnWidth(i), header.sectionSizeHint(i));
    }
    header.setSortIndicatorShown(indicatorShown);
    // The cell's text area keeps 2 pixels from either side.
    const QString largest = "4096x4096";
    // The width is reduced by 4 for the 2-pixel margin on each side. elidedText returns the string
    // unchanged only when it fits.
    EXPECT_EQ(table.fontMetrics().elidedText(largest, Qt::ElideRight, table.columnWidth(0) - 4), largest);
    // The header fits inside the viewport, so every column is in view without scrolling sideways.
    EXPECT_LE(header.length(), table.viewport()->width());
}

}  // namespace
}  // namespace gw::editor
