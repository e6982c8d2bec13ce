// Filling slots from a source image, blank slots for readers, and copies between groups.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "EngineTestSupport.hpp"

namespace gw::engine::test {
namespace {

// A 6x5 source whose pixel (x, y) is (x, y, 7, 255) so every copy shows where it came from.
Image NumberedSource() {
    Image source(6, 5);
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 6; ++x) source.Set(x, y, {uint8_t(x), uint8_t(y), 7, 255});
    return source;
}

// The slot's window is the group's 2x2 size, placed in the 6x5 source at offset plus position, and
// it must lie wholly inside. For example, offset 2,1 plus position 2,2 covers columns 4 to 5 and
// rows 3 to 4, which fits. Position 3 would reach column 6, which is outside.
TEST(EngineResourcePixels, WindowBounds) {
    struct Case {
        const char* name;
        int32_t offsetX, offsetY, x, y;
        int32_t expected;
    };
    const Case cases[] = {
        {"inside", 1, 1, 1, 0, 0},
        {"ends at right and bottom edge", 2, 1, 2, 2, 0},
        {"one past the right edge", 2, 1, 3, 2, kIMErrOutOfBounds},
        {"one past the bottom edge", 2, 1, 2, 3, kIMErrOutOfBounds},
        {"negative left", 0, 0, -1, 0, kIMErrOutOfBounds},
        {"negative top", 1, -1, 0, 0, kIMErrOutOfBounds},
        {"offset near INT32_MAX", INT32_MAX - 1, 0, 1, 0, kIMErrOutOfBounds},
        {"offset plus position wraps", INT32_MAX, 0, INT32_MAX, 0, kIMErrOutOfBounds},
        {"both near INT32_MIN", INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, kIMErrOutOfBounds},
        {"large offset cancelled by position", INT32_MAX, 0, -INT32_MAX + 1, 1, 0},
    };
    const Image source = NumberedSource();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroupPtr group = MakeGroup(2, 2);
        ASSERT_EQ(IMAddResource(group.get(), kIMDepth32Bit, 0, c.offsetX, c.offsetY, kIMColorTypeMac), 0);
        ASSERT_EQ(IMAllocateResourceColorsAndPixels(group.get(), kIMDepth32Bit), 0);
        EXPECT_EQ(IMSetResourcePixels(group.get(), kIMDepth32Bit, source.bytes.data(), c.x, c.y, source.width,
                                      source.height, source.RowBytes()),
                  c.expected);
        // The slot was allocated above, yet a refused window leaves it with no pixels at all.
        EXPECT_EQ(IMResourceHasPixels(group.get(), kIMDepth32Bit), c.expected == 0 ? 1 : 0);
    }
}

TEST(EngineResourcePixels, CopiesTheWindowRowByRow) {
    // Source rows padded to 40 bytes; the copy must use the caller's row bytes.
    const Image numbered = NumberedSource();
    // Each padded row holds the 6 source pixels, 24 bytes, followed by 16 bytes of 0xee filler.
    std::vector<uint8_t> padded(40 * 5, 0xee);
    for (int32_t y = 0; y < 5; ++y) std::memcpy(&padded[y * 40], &numbered.bytes[y * 24], 24);
    GroupPtr group = MakeGroup(3, 2);
    ASSERT_EQ(IMAddResource(group.get(), kIMDepth32Bit, 0, 1, 2, kIMColorTypeMac), 0);
    // Offset 1,2 plus position 2,1 starts the 3x2 window at source pixel 3,3, so slot pixel x,y
    // must hold source pixel 3+x,3+y.
    ASSERT_EQ(IMSetResourcePixels(group.get(), kIMDepth32Bit, padded.data(), 2, 1, 6, 5, 40), 0);
    const uint8_t* pixels = IMResourcePixels(group.get(), kIMDepth32Bit);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 3; ++x)
            EXPECT_EQ(PixelAt(pixels, 3, x, y), (Rgba{uint8_t(3 + x), uint8_t(3 + y), 7, 255}));
}

TEST(EngineResourcePixels, InvisibleOrEmptyWindowsLeaveTheSlotEmpty) {
    // Every pixel has alpha 0, and a source with no visible pixel leaves the slot empty.
    Image clear(4, 4, {255, 0, 0, 0});
    GroupPtr group = MakeGroup(4, 4);
    ASSERT_EQ(IMAddResource(group.get(), kIMDepth32Bit, 0, 0, 0, kIMColorTypeMac), 0);
    EXPECT_EQ(FillSlot(group.get(), kIMDepth32Bit, clear), kIMErrNoPixels);
    // A single pixel with alpha 1 is enough for the fill to succeed.
    clear.Set(3, 3, {0, 0, 0, 1});
    EXPECT_EQ(FillSlot(group.get(), kIMDepth32Bit, clear), 0);
    EXPECT_EQ(IMSetResourcePixels(group.get(), kIMDepth32Bit, nullptr, 0, 0, 4, 4, 16), kIMErrNoPixels);
    // No source is reported as such before the row bytes are looked at.
    EXPECT_EQ(IMSetResourcePixels(group.get(), kIMDepth32Bit, nullptr, 0, 0, 4, 4, 0), kIMErrNoPixels);
    // The fill just before succeeded, yet the refused calls leave the slot with no pixels.
    EXPECT_EQ(IMResourceHasPixels(group.get(), kIMDepth32Bit), 0);
    // Row bytes shorter than the source's width cannot address the window.
    EXPECT_EQ(IMSetResourcePixels(group.get(), kIMDepth32Bit, clear.bytes.data(), 0, 0, 4, 4, 8), kIMErrOutOfBounds);

    // A group with zero width or zero height gets kIMErrNoPixels whatever the source holds.
    for (auto [w, h] : {std::pair{0, 4}, std::pair{4, 0}}) {
        GroupPtr empty = MakeGroup(w, h);
        ASSERT_EQ(IMAddResource(empty.get(), kIMDepth32Bit, 0, 0, 0, kIMColorTypeMac), 0);
        EXPECT_EQ(FillSlot(empty.get(), kIMDepth32Bit, clear), kIMErrNoPixels);
    }
}

// At INT32_MAX by INT32_MAX, allocation refuses both the buffer and the table. A window that wide
// cannot fit a 1x1 source.
TEST(EngineResourcePixels, HugeGroupsNeverGetABuffer) {
    GroupPtr huge = MakeGroup(INT32_MAX, INT32_MAX);
    ASSERT_EQ(IMAddResource(huge.get(), kIMDepth8Bit, 0, 0, 0, kIMColorTypeMac), 0);
    EXPECT_EQ(IMAllocateResourceColorsAndPixels(huge.get(), kIMDepth8Bit), kIMErrNoPixels);
    EXPECT_EQ(IMResourceHasPixels(huge.get(), kIMDepth8Bit), 0);
    EXPECT_EQ(IMResourceColors(huge.get(), kIMDepth8Bit), nullptr);
    const uint8_t pixel[4] = {1, 1, 1, 255};
    EXPECT_EQ(IMSetResourcePixels(huge.get(), kIMDepth8Bit, pixel, 0, 0, 1, 1, 4), kIMErrOutOfBounds);
}

TEST(EngineResourcePixels, NewCaptureDropsAnAdaptiveTableOnly) {
    const Image source(2, 2, {9, 9, 9, 255});
    GroupPtr group = MakeGroup(2, 2);
    ASSERT_EQ(IMAddResource(group.get(), kIMDepth8Bit, 0, 0, 0, kIMColorTypeAdaptive), 0);
    ASSERT_EQ(IMAddResource(group.get(), kIMDepth4Bit, 0, 0, 0, kIMColorTypeMac), 0);
    ASSERT_EQ(FillSlot(group.get(), kIMDepth8Bit, source), 0);
    ASSERT_EQ(FillSlot(group.get(), kIMDepth4Bit, source), 0);
    // Both slots get tables here. Only the adaptive one is dropped by the next fill.
    ASSERT_EQ(IMMapColors(group.get(), kIMDepth8Bit, nullptr), 0);
    ASSERT_EQ(IMMapColors(group.get(), kIMDepth4Bit, nullptr), 0);
    ASSERT_EQ(FillSlot(group.get(), kIMDepth8Bit, source), 0);
    ASSERT_EQ(FillSlot(group.get(), kIMDepth4Bit, source), 0);
    EXPECT_EQ(IMResourceColors(group.get(), kIMDepth8Bit), nullptr);
    EXPECT_NE(IMResourceColors(group.get(), kIMDepth4Bit), nullptr);
}

// The 4-bit table is 16 entries of 3 bytes, 48 bytes. The 4-bit pixel buffer is 3 times 3 pixels
// at 4 bytes, 36 bytes, so buffers hold four bytes per pixel at every depth. The 32-bit slot gets
// pixels but no table.
TEST(EngineResourcePixels, AllocationGivesZeroedBuffers) {
    GroupPtr group = MakeGroup(3, 3);
    ASSERT_EQ(IMAddResource(group.get(), kIMDepth4Bit, 0, 0, 0, kIMColorTypeMac), 0);
    ASSERT_EQ(IMAddResource(group.get(), kIMDepth32Bit, 0, 0, 0, kIMColorTypeMac), 0);
    ASSERT_EQ(IMAllocateResourceColorsAndPixels(group.get(), kIMDepth4Bit), 0);
    ASSERT_EQ(IMAllocateResourceColorsAndPixels(group.get(), kIMDepth32Bit), 0);
    const uint8_t* colors = IMResourceColors(group.get(), kIMDepth4Bit);
    const uint8_t* pixels = IMResourcePixels(group.get(), kIMDepth4Bit);
    ASSERT_NE(colors, nullptr);
    ASSERT_NE(pixels, nullptr);
    EXPECT_TRUE(std::all_of(colors, colors + 48, [](uint8_t v) { return v == 0; }));
    EXPECT_TRUE(std::all_of(pixels, pixels + 36, [](uint8_t v) { return v == 0; }));
    EXPECT_EQ(IMResourceColors(group.get(), kIMDepth32Bit), nullptr);
    EXPECT_EQ(IMResourceHasPixels(group.get(), kIMDepth32Bit), 1);
}

// Gives each test two 2x2 groups with an 8-bit slot. Only the source slot is filled and
// color-mapped.
class EngineDuplicatePixels : public ::testing::Test {
protected:
    void SetUp() override {
        for (GroupPtr* group : {&source_, &destination_}) {
            *group = MakeGroup(2, 2);
            ASSERT_EQ(IMAddResource(group->get(), kIMDepth8Bit, 0, 0, 0, kIMColorTypeMac), 0);
        }
        ASSERT_EQ(FillSlot(source_.get(), kIMDepth8Bit, Image(2, 2, {10, 20, 30, 255})), 0);
        ASSERT_EQ(IMMapColors(source_.get(), kIMDepth8Bit, nullptr), 0);
    }
    GroupPtr source_, destination_;
};

TEST_F(EngineDuplicatePixels, CopiesTableAndPixelsIndependently) {
    // The destination's offset is set first, to show that copying keeps the destination's own
    // offset.
    ASSERT_EQ(IMSetResourceOffset(destination_.get(), kIMDepth8Bit, 5, 6), 0);
    ASSERT_EQ(IMDuplicatePixels(source_.get(), destination_.get(), kIMDepth8Bit), 0);
    uint8_t* copied = IMResourcePixels(destination_.get(), kIMDepth8Bit);
    ASSERT_NE(copied, nullptr);
    // The copy owns a separate buffer, so writing to it later leaves the source untouched.
    EXPECT_NE(copied, IMResourcePixels(source_.get(), kIMDepth8Bit));
    EXPECT_EQ(PixelAt(copied, 2, 1, 1), (Rgba{10, 20, 30, 255}));
    // The copied table matches Mac8Bit, 256 entries of 3 bytes.
    EXPECT_EQ(std::memcmp(IMResourceColors(destination_.get(), kIMDepth8Bit), Mac8Bit, 768), 0);
    EXPECT_EQ(IMResourceOffsetX(destination_.get(), kIMDepth8Bit), 5);
    copied[0] = 99;
    EXPECT_EQ(IMResourcePixels(source_.get(), kIMDepth8Bit)[0], 10);
}

TEST_F(EngineDuplicatePixels, EmptySourceEmptiesTheDestination) {
    // The first copy gives the destination pixels and a table, so the next copy's emptying is
    // visible.
    ASSERT_EQ(IMDuplicatePixels(source_.get(), destination_.get(), kIMDepth8Bit), 0);
    ASSERT_EQ(IMClearResource(source_.get(), kIMDepth8Bit), 0);
    ASSERT_EQ(IMDuplicatePixels(source_.get(), destination_.get(), kIMDepth8Bit), 0);
    EXPECT_EQ(IMResourceHasPixels(destination_.get(), kIMDepth8Bit), 0);
    EXPECT_EQ(IMResourceColors(destination_.get(), kIMDepth8Bit), nullptr);
}

// The checks run in this order: group, depth range, slot in the source and destination,
// destination clone, then state or size mismatch. Every refused destination ends without pixels.
TEST_F(EngineDuplicatePixels, RefusalsChangeNothing) {
    GroupPtr openDrop = MakeGroup(2, 2, kIMStateOpenDrop);
    ASSERT_EQ(IMAddResource(openDrop.get(), kIMDepth8Bit, 0, 0, 0, kIMColorTypeMac), 0);
    GroupPtr wider = MakeGroup(3, 2);
    ASSERT_EQ(IMAddResource(wider.get(), kIMDepth8Bit, 0, 0, 0, kIMColorTypeMac), 0);
    GroupPtr cloning = MakeGroup(2, 2);
    ASSERT_EQ(IMAddResource(cloning.get(), kIMDepth8Bit, 1, 0, 0, kIMColorTypeMac), 0);
    ASSERT_EQ(IMAddResource(cloning.get(), kIMDepth32Bit, 0, 0, 0, kIMColorTypeMac), 0);

    EXPECT_EQ(IMDuplicatePixels(nullptr, destination_.get(), kIMDepth8Bit), kIMErrInvalidGroup);
    EXPECT_EQ(IMDuplicatePixels(source_.get(), destination_.get(), 4), kIMErrInvalidResource);
    EXPECT_EQ(IMDuplicatePixels(source_.get(), destination_.get(), kIMDepth4Bit), kIMErrInvalidResource);
    EXPECT_EQ(IMDuplicatePixels(source_.get(), cloning.get(), kIMDepth8Bit), kIMErrResourceIsClone);
    // openDrop differs from the source only in state, and wider differs only in width. Both are
    // refused as a mismatch.
    EXPECT_EQ(IMDuplicatePixels(source_.get(), openDrop.get(), kIMDepth8Bit), kIMErrGroupMismatch);
    EXPECT_EQ(IMDuplicatePixels(source_.get(), wider.get(), kIMDepth8Bit), kIMErrGroupMismatch);
    for (IMResourceGroup* g : {openDrop.get(), wider.get(), cloning.get(), destination_.get()}) {
        EXPECT_EQ(IMResourceHasPixels(g, kIMDepth8Bit), 0);
    }
}

}  // namespace
}  // namespace gw::engine::test
