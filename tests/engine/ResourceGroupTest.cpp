// Groups, slot bookkeeping, the clone rule and the sizes of reduced data.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <utility>

#include "EngineTestSupport.hpp"

namespace gw::engine::test {
namespace {

// MakeGroup creates no slots, so all four depths 0 to 3 start invalid. The name is stored cut to
// its first 127 characters, so the 200-character name comes back shortened.
TEST(EngineResourceGroup, KeepsFieldsAndCutsLongNames) {
    const std::string longName(200, 'n');
    GroupPtr group = MakeGroup(32, 16, kIMStateOpenDrop, longName.c_str());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(IMResourceGroupIsValid(group.get()), 1);
    EXPECT_EQ(IMResourceGroupWidth(group.get()), 32);
    EXPECT_EQ(IMResourceGroupHeight(group.get()), 16);
    EXPECT_EQ(IMResourceGroupState(group.get()), kIMStateOpenDrop);
    // Row bytes are four bytes per pixel whatever the state: 32 pixels times 4 gives 128, and the
    // size is 128 times 16 rows, 2048.
    EXPECT_EQ(IMResourceGroupPixelsRowBytes(group.get()), 128);
    EXPECT_EQ(IMResourceGroupPixelsSize(group.get()), 128 * 16);
    EXPECT_EQ(std::string(IMResourceGroupName(group.get())), longName.substr(0, 127));
    for (int32_t depth = 0; depth < 4; ++depth) EXPECT_EQ(IMResourceIsValid(group.get(), depth), 0);

    std::string caller = "Large";
    ASSERT_EQ(IMSetResourceGroupName(group.get(), caller.c_str()), 0);
    caller[0] = 'X';  // the record keeps its own copy
    EXPECT_STREQ(IMResourceGroupName(group.get()), "Large");
    ASSERT_EQ(IMSetResourceGroupState(group.get(), kIMStateNormal), 0);
    EXPECT_EQ(IMResourceGroupState(group.get()), kIMStateNormal);
}

// A null group makes every getter return zero, null or kIMColorTypeNone, and every call that
// changes something return kIMErrInvalidGroup.
TEST(EngineResourceGroup, GettersOfAMissingGroupGiveNothing) {
    EXPECT_EQ(IMResourceGroupIsValid(nullptr), 0);
    EXPECT_EQ(IMResourceGroupWidth(nullptr), 0);
    EXPECT_EQ(IMResourceGroupName(nullptr), nullptr);
    EXPECT_EQ(IMResourceGroupPixelsSize(nullptr), 0);
    EXPECT_EQ(IMResourceColorType(nullptr, 3), kIMColorTypeNone);
    EXPECT_EQ(IMResourcePixels(nullptr, 3), nullptr);
    EXPECT_EQ(IMRemoveResourceGroup(nullptr), kIMErrInvalidGroup);
    EXPECT_EQ(IMSetResourceGroupDimensions(nullptr, 1, 1), kIMErrInvalidGroup);
}

// 100000 pixels at 4 bytes is 400000 row bytes, which fits, but times 100000 rows is 40 billion,
// past INT32_MAX, so the size is reported as 0 rather than wrapped.
TEST(EngineResourceGroup, SizesThatDoNotFitAnInt32AreZero) {
    GroupPtr huge = MakeGroup(100000, 100000);
    EXPECT_EQ(IMResourceGroupPixelsSize(huge.get()), 0);
    EXPECT_EQ(IMReducedDataSize(huge.get(), kIMDepth32Bit), 0);
    GroupPtr negative = MakeGroup(-4, 8);
    EXPECT_EQ(IMResourceGroupPixelsRowBytes(negative.get()), 0);
    EXPECT_EQ(IMReducedMaskRowBytes(negative.get(), kIMDepth1Bit), 0);
    // A negative value in either dimension gives zero for the pixel, reduced data and reduced mask
    // sizes alike.
    for (const auto& [width, height] : {std::pair{-4, 8}, std::pair{4, -8}}) {
        SCOPED_TRACE(testing::Message() << width << " by " << height);
        GroupPtr group = MakeGroup(width, height);
        EXPECT_EQ(IMResourceGroupPixelsSize(group.get()), 0);
        EXPECT_EQ(IMReducedDataSize(group.get(), kIMDepth32Bit), 0);
        EXPECT_EQ(IMReducedMaskSize(group.get(), kIMDepth1Bit), 0);
    }
}

// Every slot change checks group, depth, slot, clone in this order and changes nothing on failure.
TEST(EngineResourceGroup, SlotChangesCheckInOrder) {
    // call applies the setter under test to a group and a depth; refusesClone says whether that
    // setter must return kIMErrResourceIsClone on a clone slot.
    struct Case {
        const char* name;
        std::function<int32_t(IMResourceGroup*, int32_t)> call;
        bool refusesClone;
    };
    // A zero-filled table of 256 three-byte entries, 768 bytes, as IMSetResourceColors takes it.
    const uint8_t table[256 * 3] = {};
    const uint8_t pixels[4] = {1, 2, 3, 255};
    // Setting the offset or the pixels and allocating are refused on a clone. Setting the clone
    // flag, the color type or the table is accepted there.
    const Case cases[] = {
        {"offset", [](IMResourceGroup* g, int32_t d) { return IMSetResourceOffset(g, d, 1, 1); }, true},
        {"isClone", [](IMResourceGroup* g, int32_t d) { return IMSetResourceIsClone(g, d, 0); }, false},
        {"colorType", [](IMResourceGroup* g, int32_t d) { return IMSetResourceColorType(g, d, 1); }, false},
        {"colors", [&](IMResourceGroup* g, int32_t d) { return IMSetResourceColors(g, d, table); }, false},
        {"pixels", [&](IMResourceGroup* g, int32_t d) { return IMSetResourcePixels(g, d, pixels, 0, 0, 1, 1, 4); },
         true},
        {"allocate", [](IMResourceGroup* g, int32_t d) { return IMAllocateResourceColorsAndPixels(g, d); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroupPtr group = MakeGroup(1, 1);
        // The 8-bit slot stores a clone flag, and the 32-bit slot added next lies deeper, so the
        // 8-bit slot counts as a clone.
        ASSERT_EQ(IMAddResource(group.get(), kIMDepth8Bit, 1, 0, 0, kIMColorTypeMac), 0);
        ASSERT_EQ(IMAddResource(group.get(), kIMDepth32Bit, 0, 0, 0, kIMColorTypeMac), 0);
        // The four refusals come in the checked order: null group, depth below 0, depth above 3,
        // then a depth in range whose slot was never added.
        EXPECT_EQ(c.call(nullptr, kIMDepth32Bit), kIMErrInvalidGroup);
        EXPECT_EQ(c.call(group.get(), -1), kIMErrInvalidResource);
        EXPECT_EQ(c.call(group.get(), 4), kIMErrInvalidResource);
        EXPECT_EQ(c.call(group.get(), kIMDepth1Bit), kIMErrInvalidResource);
        const int32_t onClone = c.call(group.get(), kIMDepth8Bit);
        EXPECT_EQ(onClone, c.refusesClone ? kIMErrResourceIsClone : 0);
        if (c.refusesClone) {
            // A refused call leaves the clone slot as it was, with offset 0 and no pixels.
            EXPECT_EQ(IMResourceOffsetX(group.get(), kIMDepth8Bit), 0);
            EXPECT_EQ(IMResourceHasPixels(group.get(), kIMDepth8Bit), 0);
        }
    }
}

TEST(EngineResourceGroup, AddRemoveAndClearSlots) {
    GroupPtr group = MakeGroup(2, 2);
    ASSERT_EQ(IMAddResource(group.get(), kIMDepth4Bit, 0, 5, 6, kIMColorTypeWindows), 0);
    // Adding to an occupied slot fails and keeps the first slot's values, so the offset stays 5
    // and the color type stays Windows.
    EXPECT_EQ(IMAddResource(group.get(), kIMDepth4Bit, 1, 9, 9, kIMColorTypeMac), kIMErrResourceExists);
    EXPECT_EQ(IMResourceOffsetX(group.get(), kIMDepth4Bit), 5);
    EXPECT_EQ(IMResourceColorType(group.get(), kIMDepth4Bit), kIMColorTypeWindows);
    // A 4-bit slot reports 2 to the 4th, 16 colors. A depth without a slot reports 0.
    EXPECT_EQ(IMResourceNumColors(group.get(), kIMDepth4Bit), 16);
    EXPECT_EQ(IMResourceNumColors(group.get(), kIMDepth1Bit), 0);

    // Removing or clearing a slot that does not exist returns 0 rather than an error.
    EXPECT_EQ(IMRemoveResource(group.get(), kIMDepth1Bit), 0);
    EXPECT_EQ(IMClearResource(group.get(), kIMDepth1Bit), 0);

    ASSERT_EQ(IMAllocateResourceColorsAndPixels(group.get(), kIMDepth4Bit), 0);
    // Clearing drops the pixels and the table but keeps the slot's offset and color type, as the
    // checks below show.
    ASSERT_EQ(IMClearResource(group.get(), kIMDepth4Bit), 0);
    EXPECT_EQ(IMResourceHasPixels(group.get(), kIMDepth4Bit), 0);
    EXPECT_EQ(IMResourceColors(group.get(), kIMDepth4Bit), nullptr);
    EXPECT_EQ(IMResourceOffsetY(group.get(), kIMDepth4Bit), 6);
    EXPECT_EQ(IMResourceColorType(group.get(), kIMDepth4Bit), kIMColorTypeWindows);

    // Removing deletes the whole slot: it turns invalid and its color type reads as none.
    ASSERT_EQ(IMRemoveResource(group.get(), kIMDepth4Bit), 0);
    EXPECT_EQ(IMResourceIsValid(group.get(), kIMDepth4Bit), 0);
    EXPECT_EQ(IMResourceColorType(group.get(), kIMDepth4Bit), kIMColorTypeNone);
    ASSERT_EQ(IMAddResource(group.get(), kIMDepth4Bit, 0, 0, 0, kIMColorTypeMac), 0);  // can come back
}

TEST(EngineResourceGroup, CloneWalkFollowsTheDeeperSlots) {
    GroupPtr group = MakeGroup(1, 1);
    // Depth 1-bit is given a stored clone flag and offset 10,11 while it is the only slot.
    ASSERT_EQ(IMAddResource(group.get(), kIMDepth1Bit, 1, 10, 11, kIMColorTypeMac), 0);
    // No deeper slot yet: the stored flag does not make it a clone.
    EXPECT_EQ(IMResourceIsClone(group.get(), kIMDepth1Bit), 0);
    EXPECT_EQ(IMResourceOffsetX(group.get(), kIMDepth1Bit), 10);

    ASSERT_EQ(IMAddResource(group.get(), kIMDepth8Bit, 1, 20, 21, kIMColorTypeMac), 0);
    // The 32-bit slot stores flag 7, but no deeper slot exists, so it does not count as a clone.
    ASSERT_EQ(IMAddResource(group.get(), kIMDepth32Bit, 7, 30, 31, kIMColorTypeMac), 0);
    const uint8_t own32[4] = {1, 1, 1, 255};
    // The source position is added to the slot's offset, so offset 30,31 plus position -30,-31
    // starts the 1x1 window at source pixel 0,0.
    ASSERT_EQ(IMSetResourcePixels(group.get(), kIMDepth32Bit, own32, -30, -31, 1, 1, 4), 0);

    struct Expect {
        int32_t depth, isClone, x, y;
    };
    // Depths 0 and 2 are clones and resolve through to depth 3's offset, 30,31. The empty 4-bit
    // depth is not a clone, yet its offset also reads as 30,31.
    for (const Expect& e : {Expect{0, 1, 30, 31}, Expect{2, 1, 30, 31}, Expect{3, 0, 30, 31}, Expect{1, 0, 30, 31}}) {
        SCOPED_TRACE(e.depth);
        EXPECT_EQ(IMResourceIsClone(group.get(), e.depth), e.isClone);
        EXPECT_EQ(IMResourceOffsetX(group.get(), e.depth), e.x);
        EXPECT_EQ(IMResourceOffsetY(group.get(), e.depth), e.y);
    }
    // Any non-zero stored flag counts and is handed back as stored.
    ASSERT_EQ(IMSetResourceIsClone(group.get(), kIMDepth8Bit, 5), 0);
    EXPECT_EQ(IMResourceIsClone(group.get(), kIMDepth8Bit), 5);
    // A clone's pixel pointer resolves to the deeper slot's buffer, while IMResourceHasPixels
    // reports only the slot's own pixels.
    EXPECT_EQ(IMResourcePixels(group.get(), kIMDepth1Bit), IMResourcePixels(group.get(), kIMDepth32Bit));
    EXPECT_EQ(IMResourceHasPixels(group.get(), kIMDepth1Bit), 0);

    // Without slot 3, slot 2 stops being a clone and depth 0 takes slot 2's own values.
    ASSERT_EQ(IMRemoveResource(group.get(), kIMDepth32Bit), 0);
    EXPECT_EQ(IMResourceIsClone(group.get(), kIMDepth8Bit), 0);
    EXPECT_EQ(IMResourceOffsetX(group.get(), kIMDepth1Bit), 20);
    // After the removal, depth 0 resolves to the 8-bit slot, which has no pixels yet, so the
    // pointer is null.
    EXPECT_EQ(IMResourcePixels(group.get(), kIMDepth1Bit), nullptr);
    const uint8_t own8[4] = {2, 2, 2, 255};
    // Offset 20,21 plus position -20,-21 again starts the window at source pixel 0,0.
    ASSERT_EQ(IMSetResourcePixels(group.get(), kIMDepth8Bit, own8, -20, -21, 1, 1, 4), 0);
    // Depth 0 now reads the 8-bit slot's new buffer, read as one pixel wide.
    EXPECT_EQ(PixelAt(IMResourcePixels(group.get(), kIMDepth1Bit), 1, 0, 0), (Rgba{2, 2, 2, 255}));
}

TEST(EngineResourceGroup, BecomingACloneDropsOwnPixelsButKeepsTheTable) {
    GroupPtr group = MakeGroup(1, 1);
    ASSERT_EQ(IMAddResource(group.get(), kIMDepth8Bit, 0, 0, 0, kIMColorTypeMac), 0);
    ASSERT_EQ(IMAddResource(group.get(), kIMDepth32Bit, 0, 0, 0, kIMColorTypeMac), 0);
    ASSERT_EQ(IMAllocateResourceColorsAndPixels(group.get(), kIMDepth8Bit), 0);
    // Turning the flag on discards the slot's own pixel buffer but leaves its color table
    // allocated.
    ASSERT_EQ(IMSetResourceIsClone(group.get(), kIMDepth8Bit, 1), 0);
    EXPECT_EQ(IMResourceHasPixels(group.get(), kIMDepth8Bit), 0);
    EXPECT_NE(IMResourceColors(group.get(), kIMDepth8Bit), nullptr);
    // Clearing the flag again does not bring the discarded pixels back.
    ASSERT_EQ(IMSetResourceIsClone(group.get(), kIMDepth8Bit, 0), 0);
    EXPECT_EQ(IMResourceHasPixels(group.get(), kIMDepth8Bit), 0);
}

TEST(EngineResourceGroup, ChangingTheColorTypeDropsTheTable) {
    GroupPtr group = MakeGroup(1, 1);
    ASSERT_EQ(IMAddResource(group.get(), kIMDepth4Bit, 0, 0, 0, kIMColorTypeMac), 0);
    // Mapping with a null table leaves the slot with a color table, which the next check relies
    // on.
    ASSERT_EQ(IMMapColors(group.get(), kIMDepth4Bit, nullptr), 0);
    // Setting the color type the slot already has keeps the table. Any other value drops it.
    ASSERT_EQ(IMSetResourceColorType(group.get(), kIMDepth4Bit, kIMColorTypeMac), 0);
    EXPECT_NE(IMResourceColors(group.get(), kIMDepth4Bit), nullptr);
    ASSERT_EQ(IMSetResourceColorType(group.get(), kIMDepth4Bit, 42), 0);  // not range-checked
    EXPECT_EQ(IMResourceColors(group.get(), kIMDepth4Bit), nullptr);
    EXPECT_EQ(IMResourceColorType(group.get(), kIMDepth4Bit), 42);
}

TEST(EngineResourceGroup, NewDimensionsDropEveryBufferOfTheOldSize) {
    GroupPtr group = MakeGroup(2, 2);
    for (int32_t depth = 0; depth < 4; ++depth) {
        ASSERT_EQ(IMAddResource(group.get(), depth, 0, 3, 4, kIMColorTypeMac), 0);
        ASSERT_EQ(IMAllocateResourceColorsAndPixels(group.get(), depth), 0);
    }
    ASSERT_EQ(IMSetResourceGroupDimensions(group.get(), 2, 2), 0);  // same size keeps them
    EXPECT_EQ(IMResourceHasPixels(group.get(), kIMDepth32Bit), 1);

    // Changing the size discards the pixels and table at every depth, yet the slots stay valid and
    // keep their offsets.
    ASSERT_EQ(IMSetResourceGroupDimensions(group.get(), 64, 64), 0);
    EXPECT_EQ(IMResourceGroupWidth(group.get()), 64);
    for (int32_t depth = 0; depth < 4; ++depth) {
        SCOPED_TRACE(depth);
        EXPECT_EQ(IMResourceHasPixels(group.get(), depth), 0);
        EXPECT_EQ(IMResourceColors(group.get(), depth), nullptr);
        EXPECT_EQ(IMResourceIsValid(group.get(), depth), 1);
        EXPECT_EQ(IMResourceOffsetX(group.get(), depth), 3);
    }
    std::vector<uint8_t> out(64 * 64 * 4);
    // Saving from a slot whose buffer was discarded fails with kIMErrNoPixels.
    EXPECT_EQ(IMSavePixels(group.get(), kIMDepth32Bit, out.data(), kIMPixelLayoutARGB), kIMErrNoPixels);
}

// Row bytes are width times bits per pixel, rounded up to whole bytes. For example, 10 pixels at 1
// bit is 10 bits, so 2 bytes, and 17 pixels is 3 bytes. 3 pixels at 4 bits is 12 bits, so 2 bytes.
// The mask is 1 bit per pixel except at 32-bit depth, where it is 8, so 16 pixels take 16 bytes.
// Zero width gives zero row bytes.
TEST(EngineResourceGroup, ReducedDataSizes) {
    struct Case {
        int32_t width, height, depth, dataBits, maskBits, dataRowBytes, maskRowBytes;
    };
    const Case cases[] = {
        {10, 3, kIMDepth1Bit, 1, 1, 2, 2},      {3, 2, kIMDepth4Bit, 4, 1, 2, 1}, {5, 1, kIMDepth8Bit, 8, 1, 5, 1},
        {16, 16, kIMDepth32Bit, 32, 8, 64, 16}, {0, 9, kIMDepth4Bit, 4, 1, 0, 0}, {17, 4, kIMDepth1Bit, 1, 1, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " depth " << c.depth);
        GroupPtr group = MakeGroup(c.width, c.height);
        EXPECT_EQ(IMReducedDataBitsPerPixel(group.get(), c.depth), c.dataBits);
        EXPECT_EQ(IMReducedMaskBitsPerPixel(group.get(), c.depth), c.maskBits);
        EXPECT_EQ(IMReducedDataRowBytes(group.get(), c.depth), c.dataRowBytes);
        EXPECT_EQ(IMReducedMaskRowBytes(group.get(), c.depth), c.maskRowBytes);
        // The data and mask sizes are always row bytes times height.
        EXPECT_EQ(IMReducedDataSize(group.get(), c.depth), c.dataRowBytes * c.height);
        EXPECT_EQ(IMReducedMaskSize(group.get(), c.depth), c.maskRowBytes * c.height);
    }
    // A null group gives 0 for the reduced row bytes.
    EXPECT_EQ(IMReducedDataRowBytes(nullptr, kIMDepth8Bit), 0);
}

// The global step values are stored and read back unchanged.
TEST(EngineResourceGroup, VersionAndGlobalStep) {
    EXPECT_STREQ(IMGetVersion(), "1.0.0");
    EXPECT_EQ(IMSetGlobalStep(40, 48), 0);
    EXPECT_EQ(IMGlobalStepWidth(), 40);
    EXPECT_EQ(IMGlobalStepHeight(), 48);
}

}  // namespace
}  // namespace gw::engine::test
