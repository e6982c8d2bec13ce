/*
 * Checks the presets shipped in the resources folder. The tests confirm that the preset menu lists
 * them in order with their key equivalents, and that each preset loads with the expected sizes and
 * depths and fits its planned layer with 16 pixels of margin. They also check that the first
 * preset lines up with the sample artwork so every valid slot captures and builds, and that a
 * first save with the shipped defaults writes ICO entries named by each image's real size. The
 * kShipped table drives the first two tests. useSampleArtworkAsLayer points the controller state
 * at decoded PNG pixels, and captureAndBuild then loads, renders and builds each valid slot of a
 * group.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "glyphwright/documents/images/FreeImagePixels.hpp"
#include "glyphwright/editor/core/SaveCommands.hpp"
#include "glyphwright/editor/core/SettingsRegistration.hpp"
#include "glyphwright/engine/IMResourceGroup.h"
#include "glyphwright/testing/temporary_folder.hpp"
#include "support/EditorCoreTestSupport.hpp"
#include "support/PresetTesting.hpp"
#include "support/SavedIconFiles.hpp"

namespace gw::editor {
namespace {
namespace fs = std::filesystem;
using testing::PresetFixture;

// Every path the tests read, whether presets, the sample artwork or the defaults, lies beneath
// this folder.
const fs::path kResources = GW_RESOURCES_DIR;

// Each shipped preset: its groups as size -> depths, and the layer it is
// laid out for (a row from (16, 16), 16 pixels apart, 16 pixels of margin).
struct Shipped {
    std::string title;
    std::string key;
    // The key is a group's square size and the value is the set of depths whose slots are valid.
    // The whole map is compared against what loading gives, so an extra or missing size or depth
    // fails.
    std::map<std::int32_t, std::set<std::int32_t>> depths;
    // Worked for Web/Favicon: 16 margin + 32 + 16 gap + 16 + 16 margin = 96 wide, and 16 + 32 + 16
    // = 64 high.
    std::int32_t layerWidth;
    std::int32_t layerHeight;
};

// The groups of 128 and above hold only the 32-bit slot.
const std::set<std::int32_t> k32{kIMDepth32Bit};
// The order must match the menu's order, because the first test compares entry by entry.
const std::vector<Shipped> kShipped{
    {"All Sizes",
     "1",
     {{512, k32}, {256, k32}, {128, k32}, {48, {0, 1, 2, 3}}, {32, {0, 1, 2, 3}}, {16, {0, 1, 2, 3}}},
     1104,
     544},
    {"Mac/icns", "2", {{512, k32}, {256, k32}, {128, k32}, {32, {0, 2, 3}}, {16, {0, 2, 3}}}, 1040, 544},
    {"Web/Favicon", "3", {{32, {2, 3}}, {16, {2, 3}}}, 96, 64},
    {"Windows/ICO", "4", {{256, k32}, {48, {1, 2, 3}}, {32, {1, 2, 3}}, {24, {1, 2, 3}}, {16, {1, 2, 3}}}, 472, 288},
};

class ShippedPresetsTest : public ::testing::Test, public PresetFixture {
protected:
    // The sample artwork as the host's layer.
    void useSampleArtworkAsLayer() {
        artwork =
            gw::documents::DecodeImage(FIF_PNG, gw::testing::ReadFileBytes(kResources / "samples" / "artwork.png"));
        // The state keeps a raw pointer into artwork.rgba, so artwork stays a member for as long
        // as captures read it.
        state._layerImage = artwork.rgba.data();
        state._layerWidth = artwork.width;
        state._layerHeight = artwork.height;
        // Rows are tightly packed RGBA with no padding, e.g. 1104 × 4 = 4416 bytes.
        state._layerRowBytes = artwork.width * 4;
    }

    // Captures each slot of the group that is on from the layer, as Build All does.
    void captureAndBuild(const BQResourceContent& group, std::int32_t renderMode, std::int32_t colorTable,
                         float threshold) {
        // The loop runs from the deepest slot down, so the 32-bit slot whose artwork the clones
        // share is loaded before them.
        for (std::int32_t depth = kIMDepth32Bit; depth >= kIMDepth1Bit; --depth) {
            const auto slot = group.contentForDepth(depth);
            // Slots the preset leaves off are skipped; e.g. the 128 group only captures its 32-bit
            // slot.
            if (!slot->resourceIsValid()) continue;
            slot->loadResourceFromRGBA(state._layerImage, state._layerWidth, state._layerHeight, state._resourceOrigin,
                                       state._layerRowBytes);
            slot->setRenderMode(renderMode, colorTable);
            slot->buildImagesWithThreshold(threshold, 0);
            // A null image after building means the slot produced nothing; the message names the
            // size and depth.
            EXPECT_NE(slot->resourceImage(), nullptr) << group.resourceWidth() << ", depth " << depth;
        }
    }

    gw::documents::DecodedImage artwork;
};

TEST_F(ShippedPresetsTest, ListedInOrderWithTheirKeys) {
    // The menu is built from the shipped folder together with the fixture's user folder. The count
    // check shows that no other entries appear.
    const PresetMenu menu = buildPresetMenu(kResources / "presets", userFolder);
    ASSERT_EQ(menu.items.size(), kShipped.size());
    for (std::size_t i = 0; i < kShipped.size(); ++i) {
        EXPECT_EQ(menu.items[i].title, kShipped[i].title);
        EXPECT_EQ(menu.items[i].keyEquivalent, kShipped[i].key);
    }
}

TEST_F(ShippedPresetsTest, EachLoadsWithItsDepthsAndFitsItsLayerExactly) {
    // Warnings are off so loading raises no alerts; the final check requires the alert list to
    // stay empty.
    setBool("BehaviorShowPresetWarnings", false);
    for (const Shipped& shipped : kShipped) {
        SCOPED_TRACE(shipped.title);
        // The depth check below passes only if each load replaces the previous preset's groups
        // rather than adding to them.
        EXPECT_TRUE(store.loadPresetFromPath(kResources / "presets" / (shipped.title + ".gwp")));
        std::map<std::int32_t, std::set<std::int32_t>> depths;
        for (const auto& group : state.resourceContentArray) {
            EXPECT_EQ(group->resourceWidth(), group->resourceHeight());
            EXPECT_EQ(group->resourceState(), kIMStateNormal);
            // operator[] creates an empty set, so a group with no valid slot still shows up as a
            // size and fails the comparison.
            auto& valid = depths[group->resourceWidth()];
            for (std::int32_t depth = kIMDepth1Bit; depth <= kIMDepth32Bit; ++depth) {
                const auto slot = group->contentForDepth(depth);
                if (!slot->resourceIsValid()) continue;
                valid.insert(depth);
                // Every slot shares the 32-bit slot's artwork.
                EXPECT_EQ(slot->resourceRect(), group->depth32bit()->resourceRect());
                // Only the 32-bit slot is an original; every lower valid slot must be a clone.
                EXPECT_EQ(slot->resourceIsClone() != 0, depth != kIMDepth32Bit);
            }
        }
        EXPECT_EQ(depths, shipped.depths);
        // The step size matches the 16-pixel spacing between slots.
        EXPECT_EQ(state._stepSize, (platform::Size{16.0f, 16.0f}));

        const platform::Rect rect = store.presetRect();
        EXPECT_EQ(rect.origin, (platform::Point{16.0f, 16.0f}));
        // The layer is set to the planned size before the oversize check, which measures against
        // it.
        state._layerWidth = shipped.layerWidth;
        state._layerHeight = shipped.layerHeight;
        EXPECT_FALSE(store.checkOversizePreset());
        // Worked for All Sizes: the rect runs from 16 to 1088, and 1088 + 16 = 1104.
        EXPECT_EQ(rect.maxX() + 16.0f, static_cast<float>(shipped.layerWidth));
        EXPECT_EQ(rect.maxY() + 16.0f, static_cast<float>(shipped.layerHeight));
    }
    EXPECT_TRUE(alerts->alerts().empty());
}

// The bounding box of the visible pixels in the columns x0 to x1 (exclusive).
struct Box {
    // If the column range holds no visible pixel, the box keeps these values and the centring
    // checks in the test fail.
    std::int32_t left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;  // right, bottom exclusive
};

// The columns are clamped to the image, and a pixel counts when its alpha byte (offset 3) is
// non-zero.
Box visibleBox(const gw::documents::DecodedImage& image, std::int32_t x0, std::int32_t x1) {
    Box box;
    for (std::int32_t y = 0; y < image.height; ++y) {
        for (std::int32_t x = std::max(x0, 0); x < std::min(x1, image.width); ++x) {
            if (image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4 + 3] == 0) continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    }
    return box;
}

TEST_F(ShippedPresetsTest, FirstPresetSitsOnTheSampleArtworkAndCapturesEverySlot) {
    useSampleArtworkAsLayer();
    ASSERT_EQ(artwork.width, 1104);
    ASSERT_EQ(artwork.height, 544);
    ASSERT_EQ(artwork.bitsPerPixel, 32);

    ASSERT_TRUE(store.loadPresetFromPath(kResources / "presets" / "All Sizes.gwp"));
    EXPECT_FALSE(store.checkOversizePreset());
    for (const auto& group : state.resourceContentArray) {
        const std::int32_t size = group->resourceWidth();
        SCOPED_TRACE(size);
        // The artwork of this size, looked for in the gaps around the slot too,
        // lies in the slot's window with equal margins on every side.
        const platform::Rect window = group->depth32bit()->resourceRect();
        const auto x = static_cast<std::int32_t>(window.minX());
        const auto y = static_cast<std::int32_t>(window.minY());
        // The window is widened by 15 on each side, so artwork spilling into the 16-pixel gap is
        // caught while the next slot, 16 away, is not.
        const Box box = visibleBox(artwork, x - 15, x + size + 15);
        EXPECT_GE(box.left, x);
        EXPECT_GE(box.top, y);
        EXPECT_LE(box.right, x + size);
        EXPECT_LE(box.bottom, y + size);
        // The left and right margins may differ by one pixel for an odd leftover; e.g. 37-wide
        // artwork in 48 leaves 5 and 6.
        EXPECT_LE(std::abs((box.left - x) - (x + size - box.right)), 1);
        EXPECT_LE(std::abs((box.top - y) - (y + size - box.bottom)), 1);
        EXPECT_EQ(box.left - x, box.top - y);
        // Capture uses render mode 0, colour table 0 and threshold 0.5.
        captureAndBuild(*group, 0, 0, 0.5f);
    }
    EXPECT_TRUE(alerts->alerts().empty());
}

// The first save of the sample artwork, with every setting as shipped: the
// one icon file holds every image an icon file can, each under the size it
// really has (other programs take the directory's size as the truth).
TEST_F(ShippedPresetsTest, AFirstSaveWithTheShippedDefaultsNamesEveryIconImageByItsRealSize) {
    // The environment isolates settings and strings, and reverts the shared settings when it goes
    // out of scope.
    const test::EditorCoreEnvironment environment;
    platform::Settings& shared = platform::Settings::shared();
    // Registering the shipped defaults makes the reads below return the values a new user would
    // have.
    registerEditorDefaults(shared, kResources / "defaults");
    useSampleArtworkAsLayer();
    ASSERT_EQ(artwork.bitsPerPixel, 32);
    ASSERT_TRUE(store.loadPresetFromPath(kResources / "presets" / "All Sizes.gwp"));
    for (const auto& group : state.resourceContentArray) {
        captureAndBuild(*group, shared.intValue("BehaviorRenderMode"), shared.intValue("WindowsColorTable"),
                        static_cast<float>(shared.value("WindowsAlphaThreshold").toDouble(0)));
    }

    const gw::testing::TemporaryFolder output("gw-first-save");
    // The file goes into the "Icon Icons" folder, and Icon.ico is read back from there.
    ASSERT_EQ(saveIconSheetEnded(state.resourceContentArray, 1, (output / "Icon Icons").string(), shared), 2);
    const std::vector<test::IcoEntry> entries = test::icoEntries(output / "Icon Icons" / "Icon.ico");
    std::set<std::uint32_t> sizes;
    for (const test::IcoEntry& entry : entries) {
        SCOPED_TRACE(::testing::Message()
                     << entry.realWidth << " x " << entry.realHeight << ", " << entry.bitCount << "-bit");
        // An ICO directory stores a width or height byte of 0 for 256, so 0 is read as 256 before
        // comparing.
        EXPECT_EQ(entry.width == 0 ? 256 : entry.width, entry.realWidth);
        EXPECT_EQ(entry.height == 0 ? 256 : entry.height, entry.realHeight);
        sizes.insert(entry.realWidth);
    }
    EXPECT_EQ(sizes, (std::set<std::uint32_t>{16, 32, 48, 128, 256}));
    EXPECT_EQ(entries.size(), 11u) << "the 4-, 8- and 32-bit images of 16 to 48, and 128 and 256";
}

}  // namespace
}  // namespace gw::editor
