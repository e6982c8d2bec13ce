// The fixed system tables and IMMapColors.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "EngineTestSupport.hpp"

namespace gw::engine::test {
namespace {

// The 32-bit FNV-1a hash: start from the offset basis, then XOR in each byte and multiply by the
// FNV prime. It gives one checksum for a whole table.
uint32_t Fnv1a(const uint8_t* bytes, size_t size) {
    uint32_t hash = 0x811c9dc5u;
    for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
}

uint32_t Entry(const uint8_t* table, int32_t index) {
    // Entries are packed 3-byte RGB triples, read as 0xRRGGBB.
    return (uint32_t{table[index * 3]} << 16) | (uint32_t{table[index * 3 + 1]} << 8) | table[index * 3 + 2];
}

// Returns the first index holding the colour, or −1 if no entry has it.
int32_t FirstIndexOf(const uint8_t* table, int32_t entries, uint32_t color) {
    for (int32_t i = 0; i < entries; ++i)
        if (Entry(table, i) == color) return i;
    return -1;
}

TEST(EngineFixedTables, SmallTablesHoldTheSystemValues) {
    const std::vector<uint32_t> win4 = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
                                        0xc0c0c0, 0x0000ff, 0x00ff00, 0x00ffff, 0xff0000, 0xff00ff, 0xffff00, 0xffffff};
    const std::vector<uint32_t> mac4 = {0xffffff, 0xfcf305, 0xff6402, 0xdd0806, 0xf20884, 0x4600a5, 0x0000d4, 0x02abea,
                                        0x1fb714, 0x006411, 0x562c05, 0x90713a, 0xc0c0c0, 0x808080, 0x404040, 0x000000};
    struct Case {
        const char* name;
        const uint8_t* table;
        std::vector<uint32_t> entries;
    };
    for (const Case& c :
         {Case{"Win1Bit", Win1Bit, {0x000000, 0xffffff}}, Case{"Mac1Bit", Mac1Bit, {0xffffff, 0x000000}},
          Case{"Win4Bit", Win4Bit, win4}, Case{"Mac4Bit", Mac4Bit, mac4}}) {
        SCOPED_TRACE(c.name);
        for (size_t i = 0; i < c.entries.size(); ++i) EXPECT_EQ(Entry(c.table, int32_t(i)), c.entries[i]) << i;
    }
}

// The Mac 8-bit table has 215 non-black entries from a 6-level cube (216 minus black), then
// 10-step red, green and blue ramps, then 10 greys, then black: 215 + 30 + 10 + 1 = 256.
TEST(EngineFixedTables, Mac8BitFollowsTheCubeAndRampRule) {
    const uint8_t levels[] = {0xff, 0xcc, 0x99, 0x66, 0x33, 0x00};
    const uint8_t ramp[] = {0xee, 0xdd, 0xbb, 0xaa, 0x88, 0x77, 0x55, 0x44, 0x22, 0x11};
    std::vector<uint32_t> expected;
    for (uint8_t r : levels)
        for (uint8_t g : levels)
            for (uint8_t b : levels)
                if (r | g | b) expected.push_back((uint32_t{r} << 16) | (uint32_t{g} << 8) | b);
    // Shift 16 builds the red ramp, 8 the green ramp and 0 the blue ramp.
    for (int shift : {16, 8, 0})
        for (uint8_t v : ramp) expected.push_back(uint32_t{v} << shift);
    // Multiplying by 0x010101 copies the value into all three channels, which gives a grey.
    for (uint8_t v : ramp) expected.push_back(uint32_t{v} * 0x010101u);
    expected.push_back(0);
    ASSERT_EQ(expected.size(), 256u);
    for (int32_t i = 0; i < 256; ++i) EXPECT_EQ(Entry(Mac8Bit, i), expected[i]) << i;
    // Index 214 is the last cube entry, (0, 0, 0x33), just before the ramps begin.
    EXPECT_EQ(Entry(Mac8Bit, 214), 0x000033u);
}

TEST(EngineFixedTables, Win8BitChecksumAndItsPeculiarEntries) {
    // The checksum covers all 768 bytes, so any change to the table fails this line.
    EXPECT_EQ(Fnv1a(Win8Bit, sizeof Win8Bit), 0xd00d1693u);
    EXPECT_EQ(Entry(Win8Bit, 0), 0x000000u);
    EXPECT_EQ(Entry(Win8Bit, 7), 0x808080u);
    // The same grey appears at both index 7 and index 248, and 0xc0c0c0 appears nowhere in the
    // table.
    EXPECT_EQ(Entry(Win8Bit, 248), 0x808080u);
    EXPECT_EQ(Entry(Win8Bit, 8), 0xc0dcc0u);
    EXPECT_EQ(Entry(Win8Bit, 246), 0xfffbf0u);
    EXPECT_EQ(Entry(Win8Bit, 255), 0xffffffu);
    EXPECT_EQ(FirstIndexOf(Win8Bit, 256, 0xc0c0c0), -1);
}

TEST(EngineFixedTables, BlackSitsWhereTheTransparentIndexRuleExpectsIt) {
    struct Case {
        const uint8_t* table;
        int32_t entries, black;
    };
    for (const Case& c : {Case{Win1Bit, 2, 0}, Case{Mac1Bit, 2, 1}, Case{Win4Bit, 16, 0}, Case{Mac4Bit, 16, 15},
                          Case{Win8Bit, 256, 0}, Case{Mac8Bit, 256, 255}}) {
        // Black is first found at index 0 in the Windows tables and at the last index in the Mac
        // tables.
        EXPECT_EQ(FirstIndexOf(c.table, c.entries, 0), c.black);
    }
}

TEST(EngineMapColors, ChoosesTheTableByDepthAndType) {
    struct Case {
        int32_t depth, colorType;
        int32_t expected;
        const uint8_t* table;
        int32_t count;
    };
    // Mac and Windows types copy the depth's fixed table. The adaptive type, and any type at
    // 32-bit, fail with kIMErrBadColorType. Type 7 and kIMColorTypeNone return their own value and
    // leave no colours. The count is still set to the depth's entry count.
    const Case cases[] = {
        {kIMDepth1Bit, kIMColorTypeMac, 0, Mac1Bit, 2},
        {kIMDepth1Bit, kIMColorTypeWindows, 0, Win1Bit, 2},
        {kIMDepth1Bit, kIMColorTypeAdaptive, kIMErrBadColorType, nullptr, 2},
        {kIMDepth4Bit, kIMColorTypeMac, 0, Mac4Bit, 16},
        {kIMDepth4Bit, kIMColorTypeWindows, 0, Win4Bit, 16},
        {kIMDepth4Bit, kIMColorTypeAdaptive, kIMErrBadColorType, nullptr, 16},
        {kIMDepth8Bit, kIMColorTypeMac, 0, Mac8Bit, 256},
        {kIMDepth8Bit, kIMColorTypeWindows, 0, Win8Bit, 256},
        {kIMDepth8Bit, 7, 7, nullptr, 256},
        {kIMDepth4Bit, kIMColorTypeNone, kIMColorTypeNone, nullptr, 16},
        {kIMDepth32Bit, kIMColorTypeMac, kIMErrBadColorType, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "depth " << c.depth << " type " << c.colorType);
        GroupPtr group = MakeGroup(2, 2);
        ASSERT_EQ(IMAddResource(group.get(), c.depth, 0, 0, 0, c.colorType), 0);
        // −5 is a sentinel, so the test shows the call writes the count even when it fails.
        int32_t count = -5;
        EXPECT_EQ(IMMapColors(group.get(), c.depth, &count), c.expected);
        EXPECT_EQ(count, c.count);
        const uint8_t* colors = IMResourceColors(group.get(), c.depth);
        if (c.table == nullptr) {
            EXPECT_EQ(colors, nullptr);
            continue;
        }
        ASSERT_NE(colors, nullptr);
        // The slot holds its own copy, not a pointer into the fixed table.
        EXPECT_NE(colors, c.table);
        EXPECT_EQ(std::memcmp(colors, c.table, size_t(c.count) * 3), 0);
    }
}

TEST(EngineMapColors, MissingSlotsAndGroups) {
    GroupPtr group = MakeGroup(2, 2);
    int32_t count = -5;
    // A depth with no slot returns −1 and sets the count to 0.
    EXPECT_EQ(IMMapColors(group.get(), kIMDepth4Bit, &count), -1);
    EXPECT_EQ(count, 0);
    // A null group and the unknown depth 9 return −1, and a null count pointer is accepted.
    EXPECT_EQ(IMMapColors(nullptr, kIMDepth8Bit, nullptr), -1);
    EXPECT_EQ(IMMapColors(group.get(), 9, nullptr), -1);
}

TEST(EngineMapColors, FailureKeepsTheOldTableAndTheCopyIsIndependent) {
    GroupPtr group = MakeGroup(2, 2);
    ASSERT_EQ(IMAddResource(group.get(), kIMDepth4Bit, 0, 0, 0, kIMColorTypeWindows), 0);
    ASSERT_EQ(IMMapColors(group.get(), kIMDepth4Bit, nullptr), 0);
    uint8_t* colors = IMResourceColors(group.get(), kIMDepth4Bit);
    colors[0] = 0x12;  // callers may edit the slot's copy in place
    EXPECT_EQ(Win4Bit[0], 0);
    group->resources[kIMDepth4Bit].colorType = kIMColorTypeAdaptive;  // as a damaged caller could leave it
    EXPECT_EQ(IMMapColors(group.get(), kIMDepth4Bit, nullptr), kIMErrBadColorType);
    // The failed remap leaves the same buffer in place, with the edited byte still there.
    EXPECT_EQ(IMResourceColors(group.get(), kIMDepth4Bit), colors);
    EXPECT_EQ(colors[0], 0x12);

    group->resources[kIMDepth4Bit].colorType = kIMColorTypeWindows;
    ASSERT_EQ(IMMapColors(group.get(), kIMDepth4Bit, nullptr), 0);
    // A successful remap writes the fixed table over the edited copy again.
    EXPECT_EQ(std::memcmp(IMResourceColors(group.get(), kIMDepth4Bit), Win4Bit, sizeof Win4Bit), 0);
}

}  // namespace
}  // namespace gw::engine::test
