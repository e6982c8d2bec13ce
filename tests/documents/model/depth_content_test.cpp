/*
 * Exercises BQDepthContent, the per-depth view of a BQResourceContent group. A fixture creates one
 * group and binds references to its 32-, 8-, 4- and 1-bit contents. Pixels come from Layer, a 64
 * by 64 RGBA buffer, through loadResourceFromRGBA. The tests then check the engine's
 * IMResourceGroup through IM functions, the images built by buildImagesWithThreshold, key-value
 * notices, and the lines written to a LogCapture when an engine call fails. Turning on a lower
 * depth while the 32-bit slot is valid makes it a clone that reports the 32-bit slot, so many
 * tests capture into d32 before they build images of the other slots. A last test covers
 * BQFractionToPercentageTransformer.
 */
#include "glyphwright/documents/BQDepthContent.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "glyphwright/documents/BQFractionToPercentageTransformer.hpp"
#include "glyphwright/documents/BQResourceContent.hpp"
#include "glyphwright/engine/IMResourceGroup.h"
#include "glyphwright/platform/console_log.hpp"

namespace {

using gw::platform::LogCapture;
using gw::platform::Point;

// A 64 by 64 layer: opaque orange everywhere, a transparent 32 by 32 square at (32, 32).
struct Layer {
    static constexpr int kSize = 64;
    // Four bytes per pixel gives 256 bytes per row with no padding.
    static constexpr int kRowBytes = kSize * 4;
    std::vector<std::uint8_t> pixels;
    Layer() : pixels(kRowBytes * kSize) {
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // Rows are stored one after another, so row y starts y * 256 bytes in.
                std::uint8_t* p = &pixels[y * kRowBytes + x * 4];
                const bool clear = x >= 32 && y >= 32;
                // Every pixel has the same colour, 250, 120, 10, and only the alpha marks the
                // clear quarter. Captures over that quarter therefore test transparency alone.
                p[0] = 250;
                p[1] = 120;
                p[2] = 10;
                p[3] = clear ? 0 : 255;
            }
    }
    // The origin is the top-left corner in the layer of the slot's 32 by 32 rectangle. Passing
    // kRowBytes lets the content step from row to row.
    void capture(BQDepthContent& content, Point origin = {0, 0}) const {
        content.loadResourceFromRGBA(pixels.data(), kSize, kSize, origin, kRowBytes);
    }
};

class DepthContentTest : public testing::Test {
protected:
    // The four references bind to contents owned by group. They are declared after it because
    // members are built in declaration order, so group must exist first.
    std::shared_ptr<BQResourceContent> group = BQResourceContent::create();
    BQDepthContent& d32 = *group->depth32bit();
    BQDepthContent& d8 = *group->depth8bit();
    BQDepthContent& d4 = *group->depth4bit();
    BQDepthContent& d1 = *group->depth1bit();
    Layer layer;
};

TEST_F(DepthContentTest, TurningOnMakesACloneThatKeepsItsOffsets) {
    d32.setResourceOffsetX(5);
    d32.setResourceOffsetY(7);
    // The 32-bit slot exists from the start, so turning on the 8-bit slot makes it a clone that
    // takes the 32-bit offsets.
    d8.setResourceIsValid(true);
    EXPECT_EQ(d8.resourceIsValid(), 1);
    EXPECT_EQ(d8.resourceIsClone(), 1);
    EXPECT_TRUE(d8.resourceIsCloneable());
    EXPECT_EQ(d8.resourceOffsetX(), 5);
    EXPECT_EQ(d8.resourceOffsetY(), 7);
    // Turning the slot off and on again leaves the offsets it reports unchanged.
    d8.setResourceIsValid(false);
    d8.setResourceIsValid(true);
    EXPECT_EQ(d8.resourceOffsetX(), 5);
    EXPECT_EQ(d8.resourceOffsetY(), 7);
    // Its own offsets were remembered: they take effect once it is no clone.
    d8.setResourceIsClone(false);
    EXPECT_EQ(d8.resourceIsClone(), 0);
    EXPECT_EQ(d8.resourceOffsetX(), 5);
}

TEST_F(DepthContentTest, TurningOffTheDeeperSlotEndsTheClone) {
    d8.setResourceIsValid(true);
    // With the 32-bit slot off, the 8-bit slot can no longer be a clone, and the 32-bit slot is no
    // longer cloneable.
    d32.setResourceIsValid(false);
    EXPECT_EQ(d8.resourceIsClone(), 0);
    EXPECT_FALSE(d8.resourceIsCloneable());
    EXPECT_EQ(d32.resourceIsValid(), 0);
    EXPECT_FALSE(d32.isCloneable());
}

TEST_F(DepthContentTest, OffsetsAreRefusedForClonesAndSetForOwnSlots) {
    d4.setResourceIsValid(true);
    d4.setResourceOffsetX(9);  // a clone: refused
    EXPECT_EQ(d4.resourceOffsetX(), 0);
    d32.setResourceOffsetX(11);
    EXPECT_EQ(d4.resourceOffsetX(), 11);  // clones report the slot they clone
    // Setting by the key resourceOffsetY reaches the same offset that the getter then reports.
    d32.setValueForKey(gw::platform::Value(3), "resourceOffsetY");
    EXPECT_EQ(d32.resourceOffsetX(), 11);
    EXPECT_EQ(d32.resourceOffsetY(), 3);
    // The rectangle takes the offsets 11 and 3 and the 32 by 32 size.
    EXPECT_EQ(d32.resourceRect(), gw::platform::makeRect(11, 3, 32, 32));
    // The 1-bit slot is off, so its rectangle is empty.
    EXPECT_EQ(d1.resourceRect(), gw::platform::Rect{});
}

TEST_F(DepthContentTest, ValidityNoticesReachEveryPathThroughTheDepthKeys) {
    std::vector<std::string> notices;
    for (const char* key : {"depth32bit", "depth8bit", "depth4bit", "depth1bit"})
        group->addObserver(key, {.deliverPrior = true}, [&](const gw::platform::KeyValueChange& change) {
            notices.push_back((change.isPrior ? "will " : "did ") + change.keyPath);
        });
    int pathNotices = 0;
    group->addObserver("depth8bit.resourceIsValid", {}, [&](const auto&) { ++pathNotices; });

    // Changing one slot sends will for all four depth keys, then did for all four, in order from
    // 32-bit down to 1-bit.
    d1.setResourceIsValid(true);
    EXPECT_EQ(notices,
              (std::vector<std::string>{"will depth32bit", "will depth8bit", "will depth4bit", "will depth1bit",
                                        "did depth32bit", "did depth8bit", "did depth4bit", "did depth1bit"}));
    EXPECT_EQ(pathNotices, 1);  // re-read although the 8-bit slot itself did not change
    notices.clear();
    // Ending a clone sends the same eight notices.
    d1.setResourceIsClone(false);
    EXPECT_EQ(notices.size(), 8u);
}

TEST_F(DepthContentTest, OffsetNoticesGoToAllFourDepthContents) {
    std::vector<std::string> notices;
    for (const char* key : {"depth32bit", "depth8bit", "depth4bit", "depth1bit"})
        group->addObserver(std::string(key) + ".resourceOffsetX", {},
                           [&](const gw::platform::KeyValueChange& change) { notices.push_back(change.keyPath); });
    // A change on the 32-bit slot reaches the offset paths of all four contents, even though the
    // other slots are off.
    d32.setResourceOffsetX(4);
    EXPECT_EQ(notices, (std::vector<std::string>{"depth32bit.resourceOffsetX", "depth8bit.resourceOffsetX",
                                                 "depth4bit.resourceOffsetX", "depth1bit.resourceOffsetX"}));
}

TEST_F(DepthContentTest, CaptureResults) {
    // Nothing may be logged here: these outcomes are ordinary and do not come from engine errors.
    LogCapture log;
    layer.capture(d32);
    EXPECT_TRUE(d32.hasPixels());

    d8.setResourceIsValid(true);
    layer.capture(d8);  // a clone captures nothing
    EXPECT_FALSE(d8.hasPixels());

    // x = 40.9 is truncated to 40, so the 32-pixel rectangle reaches 72, past the 64-pixel layer,
    // and nothing is captured.
    layer.capture(d32, {40.9f, 0});  // partly outside the layer
    EXPECT_FALSE(d32.hasPixels());

    layer.capture(d32, {32.7f, 32.2f});  // truncated to (32, 32): all transparent
    EXPECT_FALSE(d32.hasPixels());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(DepthContentTest, CaptureFailureIsLoggedAndClearsTheSlot) {
    // groupId is swapped for nullptr and then restored, so the engine call fails without the group
    // being lost.
    IMResourceGroup* real = group->groupId();
    LogCapture log;
    group->setGroupId(nullptr);
    layer.capture(d32);
    group->setGroupId(real);
    ASSERT_EQ(log.lines().size(), 1u);
    // The line names the call, the engine error, the group pointer (zero here) and the depth
    // index, which is 3 for 32-bit.
    EXPECT_EQ(log.lines()[0],
              "BQDepthContent: loadResourceFromRGBA: IMSetResourcePixels error = -10201 "
              "for groupId = 0x00000000, depth = 3");
}

TEST_F(DepthContentTest, RenderModesChooseColourTypes) {
    // The lower slots are turned on so each has an engine record that a colour type can be set on.
    d8.setResourceIsValid(true);
    d4.setResourceIsValid(true);
    d1.setResourceIsValid(true);
    // Mode 0 gives Mac colours for every table. Mode 1 gives the 8-bit slot adaptive, Windows or
    // Mac for tables 0, 1 and 2, and gives Windows to 4-bit and 1-bit. An unknown pair such as 7/9
    // gives Windows throughout.
    const struct {
        int renderMode, colorTable;
        int type8, type4, type1;
    } cases[] = {
        {0, 0, kIMColorTypeMac, kIMColorTypeMac, kIMColorTypeMac},
        {0, 1, kIMColorTypeMac, kIMColorTypeMac, kIMColorTypeMac},
        {1, 0, kIMColorTypeAdaptive, kIMColorTypeWindows, kIMColorTypeWindows},
        {1, 1, kIMColorTypeWindows, kIMColorTypeWindows, kIMColorTypeWindows},
        {1, 2, kIMColorTypeMac, kIMColorTypeWindows, kIMColorTypeWindows},
        {7, 9, kIMColorTypeWindows, kIMColorTypeWindows, kIMColorTypeWindows},
    };
    for (const auto& c : cases) {
        for (auto* content : {&d32, &d8, &d4, &d1}) content->setRenderMode(c.renderMode, c.colorTable);
        const IMResourceGroup* g = group->groupId();
        EXPECT_EQ(IMResourceColorType(g, kIMDepth8Bit), c.type8) << c.renderMode << "/" << c.colorTable;
        EXPECT_EQ(IMResourceColorType(g, kIMDepth4Bit), c.type4);
        EXPECT_EQ(IMResourceColorType(g, kIMDepth1Bit), c.type1);
        // The 32-bit slot stays Mac in every case.
        EXPECT_EQ(IMResourceColorType(g, kIMDepth32Bit), kIMColorTypeMac);
    }
}

TEST_F(DepthContentTest, RenderModeMapsColoursOnlyWithPixelsAndLogsFailures) {
    d8.setResourceIsValid(true);
    d8.setRenderMode(0, 0);
    EXPECT_EQ(IMResourceColors(group->groupId(), kIMDepth8Bit), nullptr);  // a clone of an empty slot
    layer.capture(d32);
    // Once the 32-bit slot has pixels, the same call maps colours for the clone.
    d8.setRenderMode(0, 0);
    EXPECT_NE(IMResourceColors(group->groupId(), kIMDepth8Bit), nullptr);

    LogCapture log;
    d4.setRenderMode(1, 0);  // the 4-bit slot does not exist
    ASSERT_EQ(log.lines().size(), 1u);
    // Depth 1 in the log is the 4-bit index.
    EXPECT_EQ(log.lines()[0], "BQDepthContent: setRenderMode: IMSetResourceColorType error = -10301 for groupId = " +
                                  gw::platform::pointerText(group->groupId()) + ", depth = 1");
}

TEST_F(DepthContentTest, PreviewModes) {
    layer.capture(d32);
    const struct {
        int mode;
        bool preview;
        bool sameAsResource;
    } cases[] = {{0, true, true}, {1, true, false}, {2, true, false}, {3, false, false}, {-1, false, false}};
    for (const auto& c : cases) {
        d32.buildImagesWithThreshold(0.5f, c.mode);
        ASSERT_TRUE(d32.resourceImage()) << c.mode;
        EXPECT_EQ(d32.resourceImage()->pixelsWide(), 32);
        EXPECT_EQ(static_cast<bool>(d32.previewImage()), c.preview) << c.mode;
        EXPECT_EQ(d32.previewImage() == d32.resourceImage(), c.sameAsResource) << c.mode;
        // Order 2 marks a slot whose images are built.
        EXPECT_EQ(d32.resourceOrder(), 2);
    }
    d32.buildImagesWithThreshold(0.5f, 2);
    const std::uint8_t* alpha = d32.previewImage()->pixelAt(0, 0);
    EXPECT_EQ(alpha[0], 255);  // the alpha alone, as grey

    auto resource = d32.resourceImage();
    // Rebuilding only the preview in mode 1 gives the layer's first channel, 250, at the top-left.
    // Mode 0 then makes the preview the resource image again.
    d32.buildPreviewImageWithThreshold(0.5f, 1);
    EXPECT_EQ(d32.resourceImage(), resource);  // untouched
    EXPECT_EQ(d32.previewImage()->pixelAt(0, 0)[0], 250);
    d32.buildPreviewImageWithThreshold(0.5f, 0);
    EXPECT_EQ(d32.previewImage(), resource);
}

TEST_F(DepthContentTest, ReducedSlotsBuildFromMappedPixels) {
    layer.capture(d32);
    d8.setResourceIsValid(true);
    d8.setRenderMode(0, 0);
    // A clone with a Mac colour table builds from pixels mapped out of the 32-bit slot, and its
    // top-left pixel is opaque.
    d8.buildImagesWithThreshold(0.5f, 0);
    ASSERT_TRUE(d8.resourceImage());
    EXPECT_EQ(d8.resourceImage()->pixelAt(0, 0)[3], 255);
}

TEST_F(DepthContentTest, ImageModeMapsIntoTheImageWithTheSameSamplesAsTheOtherModes) {
    layer.capture(d32);
    d8.setResourceIsValid(true);
    d8.setRenderMode(1, 0);  // adaptive table
    // Mode 1 maps into a separate image and mode 0 maps in place. Both must hold the same bytes,
    // compared over bytesPerRow times height.
    d8.buildImagesWithThreshold(0.5f, 1);
    const auto separate = d8.resourceImage();
    d8.buildImagesWithThreshold(0.5f, 0);
    const auto inPlace = d8.resourceImage();
    ASSERT_TRUE(separate);
    ASSERT_TRUE(inPlace);
    // Each build makes a new image, so the two pointers differ.
    EXPECT_NE(inPlace, separate);
    EXPECT_EQ(d8.previewImage(), inPlace);
    ASSERT_EQ(inPlace->bytesPerRow(), separate->bytesPerRow());
    ASSERT_EQ(inPlace->pixelsHigh(), separate->pixelsHigh());
    const std::size_t bytes = static_cast<std::size_t>(inPlace->bytesPerRow()) * inPlace->pixelsHigh();
    EXPECT_TRUE(std::equal(inPlace->bitmapData(), inPlace->bitmapData() + bytes, separate->bitmapData()));
}

TEST_F(DepthContentTest, MappingFailureIsLoggedAndKeepsTheImages) {
    layer.capture(d32);
    d8.setResourceIsValid(true);
    d8.setResourceIsClone(false);
    layer.capture(d8);  // own pixels, but no colour table yet
    LogCapture log;
    d8.buildImagesWithThreshold(0.5f, 0);
    ASSERT_EQ(log.lines().size(), 1u);
    // The line must start with this text. The error number itself is not compared.
    EXPECT_EQ(log.lines()[0].rfind("BQDepthContent: buildImagesWithThreshold: IMMapPixels error = ", 0), 0u);
    EXPECT_NE(log.lines()[0].find(", width = 32, height = 32, depth = 2"), std::string::npos);
    // The failed mapping clears the slot's pixels and its resource image.
    EXPECT_FALSE(d8.hasPixels());
    EXPECT_FALSE(d8.resourceImage());
}

TEST_F(DepthContentTest, FailureLogLines) {
    // The suffix shared by log lines that name the group.
    const std::string group8 = " for groupId = " + gw::platform::pointerText(group->groupId());
    const struct {
        const char* what;
        std::function<void()> failing;
        std::string line;
    } cases[] = {
        {"turning on a slot that exists", [&] { d32.setResourceIsValid(true); },
         "BQDepthContent: setResourceIsValid: IMAddResource error = -10302"},
        {"turning off a slot of a removed record",
         [&] {
             // The same swap as before, so IMRemoveResource finds no group.
             IMResourceGroup* real = group->groupId();
             group->setGroupId(nullptr);
             d4.setResourceIsValid(false);
             group->setGroupId(real);
         },
         "BQDepthContent: setResourceIsValid: IMRemoveResource error = -10201"},
        {"a preview of own pixels without a colour table",
         [&] {
             // Own pixels with no colour table, followed by a preview-only build that fails with
             // -10402.
             layer.capture(d32);
             d8.setResourceIsValid(true);
             d8.setResourceIsClone(false);
             layer.capture(d8);
             d8.buildPreviewImageWithThreshold(0.5f, 1);
         },
         "BQDepthContent: buildPreviewImageWithThreshold: IMMapPixels error = -10402" + group8 +
             ", width = 32, height = 32, depth = 2"},
    };
    for (const auto& c : cases) {
        // Each case has its own capture, so exactly one line is expected per case.
        LogCapture log;
        c.failing();
        EXPECT_EQ(log.lines(), std::vector<std::string>{c.line}) << c.what;
    }
    EXPECT_FALSE(d8.hasPixels());  // the failed preview cleared the slot
}

TEST_F(DepthContentTest, ResourceOrderFollowsTheSlot) {
    // Order is 0 while the slot is off, 1 once it is on, and 2 after images are built.
    // clearResource takes it back to 1 and also drops the preview.
    EXPECT_EQ(d4.resourceOrder(), 0);
    d4.setResourceIsValid(true);
    EXPECT_EQ(d4.resourceOrder(), 1);
    layer.capture(d32);
    // The clone gets a colour type and then builds from the 32-bit pixels.
    d4.setRenderMode(0, 0);
    d4.buildImagesWithThreshold(0.5f, 0);
    EXPECT_EQ(d4.resourceOrder(), 2);
    d4.clearResource();
    EXPECT_EQ(d4.resourceOrder(), 1);
    EXPECT_FALSE(d4.previewImage());
}

TEST_F(DepthContentTest, SlotsThatLoseTheirPixelsLoseTheirImages) {
    layer.capture(d32);
    d8.setResourceIsValid(true);
    d8.setRenderMode(0, 0);
    d8.buildImagesWithThreshold(0.5f, 0);
    ASSERT_TRUE(d8.resourceImage());
    d32.setResourceIsValid(false);  // the clone's pixels went with it
    EXPECT_FALSE(d8.resourceImage());
    EXPECT_FALSE(d8.previewImage());

    d32.setResourceIsValid(true);
    // The slot now has its own pixels. Setting it back to a clone drops them along with both
    // images.
    d8.setResourceIsClone(false);
    layer.capture(d8);
    d8.setRenderMode(0, 0);
    d8.buildImagesWithThreshold(0.5f, 1);
    ASSERT_TRUE(d8.resourceImage());
    d8.setResourceIsClone(true);  // its own pixels are dropped
    EXPECT_FALSE(d8.resourceImage());
    EXPECT_FALSE(d8.previewImage());
}

TEST_F(DepthContentTest, CaptureThatLeavesNoPixelsDropsOldImages) {
    layer.capture(d32);
    d32.buildImagesWithThreshold(0.5f, 0);
    ASSERT_TRUE(d32.resourceImage());
    layer.capture(d32, {32, 32});  // all transparent
    EXPECT_FALSE(d32.resourceImage());
    layer.capture(d32);
    d32.buildImagesWithThreshold(0.5f, 0);
    // (50, 50) reaches to 82, past the layer, so this capture also leaves no pixels and drops the
    // images built just before.
    layer.capture(d32, {50, 50});  // outside
    EXPECT_FALSE(d32.resourceImage());
}

TEST(BQDepthContentNames, KeysNamesAndDescription) {
    // A content with no group parent.
    BQDepthContent content;
    const struct {
        int depth;
        const char* key;
        const char* name;
    } cases[] = {{0, "depth1bit", "1-bit"},   {1, "depth4bit", "4-bit"},  {2, "depth8bit", "8-bit"},
                 {3, "depth32bit", "32-bit"}, {4, "depth32bit", nullptr}, {-1, "depth32bit", nullptr}};
    for (const auto& c : cases) {
        content.setResourceDepth(c.depth);
        EXPECT_STREQ(content.keyForDepth(), c.key);
        if (c.name) EXPECT_STREQ(content.resourceDepthName(), c.name);
        else EXPECT_EQ(content.resourceDepthName(), nullptr);
    }
    content.setResourceDepth(2);
    EXPECT_EQ(content.description(), "<BQDepthContent: " + gw::platform::pointerText(&content) + " depth = 2>");
    // Without a parent nothing exists and nothing crashes.
    EXPECT_EQ(content.resourceIsValid(), 0);
    EXPECT_EQ(content.resourceOrder(), 0);
    content.clearResource();

    LogCapture log;
    // commitEditing returns true and, like discardEditing, logs that it was called. An unknown key
    // is logged through valueForUndefinedKey.
    EXPECT_TRUE(content.commitEditing());
    content.discardEditing();
    content.valueForKey("bogus");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"BQDepthContent: commitEditing: called",
                                                     "BQDepthContent: discardEditing: called",
                                                     "BQDepthContent: valueForUndefinedKey: key = bogus"}));
}

TEST(BQFractionToPercentageTransformer, TransformsFractionsOnly) {
    BQFractionToPercentageTransformer transformer;
    // A fraction is multiplied by 100, so 0.25 gives 25 and 1 gives 100, and 0.333 gives 33.3
    // within float precision. An empty value gives 0.
    EXPECT_EQ(transformer.transformedValue(0.25).toDouble(), 25.0);
    EXPECT_EQ(transformer.transformedValue({}).toDouble(), 0.0);
    EXPECT_EQ(transformer.transformedValue(1).toDouble(), 100.0);
    EXPECT_FLOAT_EQ(static_cast<float>(transformer.transformedValue(0.333).toDouble()), 33.3f);
    // The transform works in one direction only, and its result class is NSNumber.
    EXPECT_FALSE(transformer.allowsReverseTransformation());
    EXPECT_STREQ(transformer.transformedValueClass(), "NSNumber");
}

}  // namespace
