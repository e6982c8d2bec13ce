/*
 * Tests the view-scale helpers. fitScale picks a power of two between 1/32 and 32 that fits an
 * image in the available area, and zoomedIn and zoomedOut double or halve a scale until a limit.
 * usableStoredScale turns an unusable stored value into 1, and the view mode chooses a zoom target
 * and cycles through three modes. The last test builds a group on the EditingTest fixture and
 * reads back a slot's preview.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "glyphwright/editor/core/ViewScale.hpp"
#include "glyphwright/engine/IMTypes.h"
#include "support/EditingFixture.hpp"

namespace gw::editor {
namespace {

using platform::Size;
using testing::EditingTest;

TEST(FitScale, IsAPowerOfTwoThatFitsWithinTheLimits) {
    struct Case {
        Size image;
        Size available;
        float expected;
    };
    // Worked example: 16 in 500×400 gives ratios 31.25 and 25, and the largest power of two not
    // above 25 is 16. For 1024×768 in 500×400 the smaller ratio is about 0.49, giving 0.25.
    const Case cases[] = {
        {{400, 400}, {400, 400}, 0.5f},  // shrinking stays below the exact ratio
        {{400, 400}, {200, 200}, 0.25f},
        {{200, 200}, {400, 400}, 2.0f},  // enlarging may fill it exactly
        {{16, 16}, {500, 400}, 16.0f},
        {{1024, 768}, {500, 400}, 0.25f},
        {{1, 1}, {1000, 1000}, 32.0f},          // clamped
        {{8192, 8192}, {100, 100}, 1.0f / 32},  // clamped
        {{100, 50}, {400, 100}, 2.0f},          // the smaller axis decides
        {{0, 0}, {400, 400}, 1.0f},             // an empty image: both axes give 0
        {{400, 400}, {0, 0}, 0.5f},             // no room: both give -1
        {{0, 0}, {0, 0}, 0.5f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fitScale(c.image, c.available), c.expected)
            << c.image.width << "x" << c.image.height << " in " << c.available.width << "x" << c.available.height;
    }
}

TEST(Zoom, DoublesAndHalvesUpToTheLimits) {
    EXPECT_EQ(zoomedIn(Size{16, 16}), (Size{32, 32}));
    EXPECT_EQ(zoomedIn(Size{32, 32}), std::nullopt);
    // Zooming in is refused when either axis is already at 32.
    EXPECT_EQ(zoomedIn(Size{1, 32}), std::nullopt);
    EXPECT_EQ(zoomedOut(Size{1.0f / 16, 1.0f / 16}), (Size{1.0f / 32, 1.0f / 32}));
    EXPECT_EQ(zoomedOut(Size{1.0f / 32, 1.0f / 32}), std::nullopt);
    EXPECT_EQ(zoomedOut(Size{1, 1}), (Size{0.5f, 0.5f}));
}

TEST(StoredScale, ZeroNegativeOrUndefinedIsAppliedAsOne) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // Infinity is positive yet still applied as one, so being above zero is not enough.
    for (double stored : {0.0, -0.0, -2.0, nan, infinity, -infinity})
        EXPECT_EQ(usableStoredScale(stored), 1.0f) << stored;
    EXPECT_EQ(usableStoredScale(0.25), 0.25f);
    EXPECT_EQ(usableStoredScale(4.0), 4.0f);
}

TEST(ViewMode, ZoomFollowsTheModeAndTheModeCycles) {
    EXPECT_EQ(zoomTargetForViewMode(0), ZoomTarget::capture);
    EXPECT_EQ(zoomTargetForViewMode(1), ZoomTarget::preview);
    EXPECT_EQ(zoomTargetForViewMode(2), ZoomTarget::none);
    // An out-of-range mode gives no zoom target.
    EXPECT_EQ(zoomTargetForViewMode(-1), ZoomTarget::none);
    EXPECT_EQ(nextViewMode(0), 1);
    EXPECT_EQ(nextViewMode(1), 2);
    // The modes cycle 0, 1, 2 and back to 0.
    EXPECT_EQ(nextViewMode(2), 0);
}

TEST_F(EditingTest, ThePreviewShowsTheSelectedSlotsPreviewImage) {
    const auto group = addGroup(16, 16, {{kIMDepth32Bit, 0, 0}});
    // The preview is one opaque white pixel.
    const auto image = documents::RGBAImage::initWithRGBA(std::vector<std::uint8_t>(4, 255).data(), Size{1, 1}, 4);
    group->depth32bit()->setPreviewImage(image);
    // Only row 0 with column 0 reaches the slot whose preview was set. Another column, a row past
    // the single group, or row -1 give null.
    EXPECT_EQ(previewImageForSelection(resources, 0, 0), image);
    EXPECT_EQ(previewImageForSelection(resources, 0, 1), nullptr);
    EXPECT_EQ(previewImageForSelection(resources, 0, 4), nullptr);
    EXPECT_EQ(previewImageForSelection(resources, 1, 0), nullptr);
    EXPECT_EQ(previewImageForSelection(resources, -1, 0), nullptr);
}

}  // namespace
}  // namespace gw::editor
