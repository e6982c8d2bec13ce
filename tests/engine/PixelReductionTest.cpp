// IMMapPixels and IMReducePixels: packing, thresholds, nearest colours, transparent index.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <random>
#include <vector>

#include "EngineTestSupport.hpp"

namespace gw::engine::test {
namespace {

struct Reduced {
    int32_t error;
    std::vector<uint8_t> data, mask;
    int32_t transparentIndex;
};

Reduced Reduce(IMResourceGroup* group, int32_t depth, uint8_t threshold, bool wantTransparentIndex) {
    Reduced out{};
    out.data.assign(IMReducedDataSize(group, depth), 0xa5);  // every byte must be written
    out.mask.assign(IMReducedMaskSize(group, depth), 0xa5);
    out.transparentIndex = -99;
    out.error = IMReducePixels(group, depth, out.data.data(), out.mask.data(), threshold,
                               wantTransparentIndex ? &out.transparentIndex : nullptr);
    return out;
}

// A group with one slot of the given depth and colour type, filled with image and mapped.
GroupPtr SlotWith(const Image& image, int32_t depth, int32_t colorType) {
    GroupPtr group = MakeGroup(image.width, image.height);
    IMAddResource(group.get(), depth, 0, 0, 0, colorType);
    EXPECT_EQ(FillSlot(group.get(), depth, image), 0);
    if (depth != kIMDepth32Bit) {
        EXPECT_EQ(IMMapColors(group.get(), depth, nullptr), 0);
    }
    return group;
}

Rgba EntryColor(const uint8_t* table, int32_t index, uint8_t alpha = 255) {
    return {table[index * 3], table[index * 3 + 1], table[index * 3 + 2], alpha};
}

int32_t BruteForceNearest(const uint8_t* table, int32_t entries, Rgba c, int32_t excluded) {
    int32_t best = -1, bestDistance = 0;
    for (int32_t i = 0; i < entries; ++i) {
        if (i == excluded) continue;
        const int32_t dr = c.r - table[i * 3], dg = c.g - table[i * 3 + 1], db = c.b - table[i * 3 + 2];
        const int32_t distance = dr * dr + dg * dg + db * db;
        if (best < 0 || distance < bestDistance) best = i, bestDistance = distance;
    }
    return best;
}

TEST(EngineReducePixels, PacksFourBitRowsFromTheHighBits) {
    Image image(3, 2, {0, 0, 0, 0});
    for (int32_t x = 0; x < 3; ++x) image.Set(x, 0, EntryColor(Mac4Bit, x + 1));
    GroupPtr group = SlotWith(image, kIMDepth4Bit, kIMColorTypeMac);
    const Reduced out = Reduce(group.get(), kIMDepth4Bit, 1, false);
    ASSERT_EQ(out.error, 0);
    // Row 0: indices 1, 2, 3; row 1: transparent pixels take black (15).
    EXPECT_EQ(out.data, (std::vector<uint8_t>{0x12, 0x30, 0xff, 0xf0}));
    EXPECT_EQ(out.mask, (std::vector<uint8_t>{0xe0, 0x00}));
}

TEST(EngineReducePixels, PacksOneBitRowsWithZeroPadding) {
    Image image(10, 2, {255, 255, 255, 255});
    for (int32_t x = 0; x < 10; x += 3) image.Set(x, 1, {0, 0, 0, 255});
    image.Set(9, 0, {255, 255, 255, 0});
    GroupPtr group = SlotWith(image, kIMDepth1Bit, kIMColorTypeWindows);
    const Reduced out = Reduce(group.get(), kIMDepth1Bit, 1, false);
    ASSERT_EQ(out.error, 0);
    // Row 0: white is entry 1 except the transparent last pixel (black, 0); row 1: black at 0, 3, 6, 9.
    EXPECT_EQ(out.data, (std::vector<uint8_t>{0xff, 0x80, 0x6d, 0x80}));
    EXPECT_EQ(out.mask, (std::vector<uint8_t>{0xff, 0x80, 0xff, 0xc0}));
}

TEST(EngineReducePixels, ThirtyTwoBitDataAndAlphaMask) {
    Image image(2, 1, {10, 20, 30, 0});
    image.Set(1, 0, {40, 50, 60, 128});
    GroupPtr group = SlotWith(image, kIMDepth32Bit, kIMColorTypeMac);
    const Reduced out = Reduce(group.get(), kIMDepth32Bit, 200, true);
    ASSERT_EQ(out.error, 0);
    EXPECT_EQ(out.data, (std::vector<uint8_t>{0, 0, 0, 0, 0, 40, 50, 60}));
    EXPECT_EQ(out.mask, (std::vector<uint8_t>{0, 128}));
    EXPECT_EQ(out.transparentIndex, 1);
}

TEST(EngineReducePixels, ThresholdDependsOnTheColourType) {
    struct Case {
        int32_t colorType;
        uint8_t threshold, alpha;
        bool opaque;
    };
    const Case cases[] = {
        {kIMColorTypeMac, 200, 1, true},         {kIMColorTypeMac, 0, 0, false},
        {kIMColorTypeWindows, 200, 1, false},    {kIMColorTypeWindows, 200, 200, true},
        {kIMColorTypeWindows, 0, 1, true},       {kIMColorTypeWindows, 0, 0, false},
        {kIMColorTypeAdaptive, 128, 127, false}, {kIMColorTypeAdaptive, 128, 128, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "type " << c.colorType << " threshold " << int(c.threshold) << " alpha " << int(c.alpha));
        // A second, fully opaque pixel keeps the capture from being refused for alpha 0.
        Image image(2, 1, {90, 90, 200, c.alpha});
        image.Set(1, 0, {1, 1, 1, 255});
        GroupPtr group = SlotWith(image, kIMDepth8Bit, c.colorType);
        const Reduced out = Reduce(group.get(), kIMDepth8Bit, c.threshold, false);
        ASSERT_EQ(out.error, 0);
        EXPECT_EQ((out.mask[0] & 0x80) != 0, c.opaque);
        std::vector<uint8_t> preview(8);
        ASSERT_EQ(IMMapPixels(group.get(), kIMDepth8Bit, preview.data(), c.threshold), 0);
        EXPECT_EQ(preview[3], c.opaque ? 255 : 0);
    }
}

TEST(EngineReducePixels, ReservedTransparentIndexStaysInsideTheTable) {
    std::vector<uint8_t> white(256 * 3, 0xff);
    struct Case {
        const char* name;
        int32_t depth;
        const uint8_t* table;
        int32_t expected;
    };
    const Case cases[] = {
        {"Win8Bit", kIMDepth8Bit, Win8Bit, 1},         {"Mac8Bit", kIMDepth8Bit, Mac8Bit, 254},
        {"Win4Bit", kIMDepth4Bit, Win4Bit, 1},         {"Mac4Bit", kIMDepth4Bit, Mac4Bit, 14},
        {"Win1Bit", kIMDepth1Bit, Win1Bit, 1},         {"Mac1Bit", kIMDepth1Bit, Mac1Bit, 0},
        {"no black", kIMDepth8Bit, white.data(), 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t entries = c.depth == kIMDepth8Bit ? 256 : c.depth == kIMDepth4Bit ? 16 : 2;
        // Every table colour once, opaque, plus transparent pixels.
        Image image(entries + 2, 1, {0, 0, 0, 255});
        for (int32_t i = 0; i < entries; ++i) image.Set(i, 0, EntryColor(c.table, i));
        image.Set(entries, 0, {0x80, 0, 0, 0});
        image.Set(entries + 1, 0, {0xff, 0xff, 0xff, 0});
        GroupPtr group = MakeGroup(image.width, 1);
        ASSERT_EQ(IMAddResource(group.get(), c.depth, 0, 0, 0, kIMColorTypeWindows), 0);
        ASSERT_EQ(FillSlot(group.get(), c.depth, image), 0);
        ASSERT_EQ(IMSetResourceColors(group.get(), c.depth, c.table), 0);
        const Reduced out = Reduce(group.get(), c.depth, 1, true);
        ASSERT_EQ(out.error, 0);
        EXPECT_EQ(out.transparentIndex, c.expected);
        const int32_t bits = IMReducedDataBitsPerPixel(group.get(), c.depth);
        for (int32_t x = 0; x < image.width; ++x) {
            const int32_t perByte = 8 / bits;
            const int32_t index = (out.data[x / perByte] >> ((perByte - 1 - x % perByte) * bits)) & (entries - 1);
            const bool transparent = x >= entries;
            EXPECT_EQ(index == c.expected, transparent) << "pixel " << x;
            if (!transparent) {
                EXPECT_EQ(index, BruteForceNearest(c.table, entries, image.Get(x, 0), c.expected)) << "pixel " << x;
            }
        }
    }
}

// The search keeps per cell of a 16-level grid only the entries that can win there; a tie whose
// pixel sits on a cell's corner is where an entry that is only as far as the best must stay.
TEST(EngineReducePixels, EqualDistancesGoToTheLowerIndex) {
    struct TieCase {
        const char* name;
        uint8_t pixel, entry0, entry1;  // grey levels; every other entry is white
    };
    const TieCase cases[] = {
        {"inside a cell", 20, 10, 30},
        {"inside a cell, the lower index farther up", 20, 30, 10},
        {"on the last corner of a cell", 15, 30, 0},
        {"on the first corner of a cell", 16, 0, 32},
    };
    for (const TieCase& c : cases) {
        SCOPED_TRACE(c.name);
        GroupPtr group = MakeGroup(1, 1);
        ASSERT_EQ(IMAddResource(group.get(), kIMDepth4Bit, 0, 0, 0, kIMColorTypeWindows), 0);
        ASSERT_EQ(FillSlot(group.get(), kIMDepth4Bit, Image(1, 1, {c.pixel, c.pixel, c.pixel, 255})), 0);
        std::vector<uint8_t> table(16 * 3, 0xff);
        std::memset(&table[0], c.entry0, 3);
        std::memset(&table[3], c.entry1, 3);
        ASSERT_EQ(IMSetResourceColors(group.get(), kIMDepth4Bit, table.data()), 0);
        const Reduced out = Reduce(group.get(), kIMDepth4Bit, 1, false);
        ASSERT_EQ(out.error, 0);
        EXPECT_EQ(out.data[0] >> 4, 0);
        std::vector<uint8_t> preview(4);
        ASSERT_EQ(IMMapPixels(group.get(), kIMDepth4Bit, preview.data(), 1), 0);
        EXPECT_EQ(preview[0], c.entry0);
    }
}

// Maps and reduces (plain and with the reserved transparent index) an 8-bit slot holding the image
// through the table, and counts the pixels whose result differs from a plain search.
int32_t MismatchesWithAPlainSearch(IMResourceGroup* group, const Image& image, const uint8_t* table) {
    EXPECT_EQ(IMSetResourceColors(group, kIMDepth8Bit, table), 0);
    std::vector<uint8_t> preview(image.bytes.size());
    EXPECT_EQ(IMMapPixels(group, kIMDepth8Bit, preview.data(), 1), 0);
    const Reduced plain = Reduce(group, kIMDepth8Bit, 1, false);
    const Reduced reserved = Reduce(group, kIMDepth8Bit, 1, true);
    EXPECT_EQ(plain.error, 0);
    EXPECT_EQ(reserved.error, 0);
    int32_t mismatches = 0;
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            const Rgba pixel = image.Get(x, y);
            const size_t i = size_t(y) * image.width + x;
            const int32_t nearest = BruteForceNearest(table, 256, pixel, -1);
            mismatches += plain.data[i] != nearest;
            mismatches += reserved.data[i] != BruteForceNearest(table, 256, pixel, reserved.transparentIndex);
            mismatches += PixelAt(preview.data(), image.width, x, y) != EntryColor(table, nearest);
        }
    }
    return mismatches;
}

GroupPtr EightBitSlotWith(const Image& image) {
    GroupPtr group = MakeGroup(image.width, image.height);
    EXPECT_EQ(IMAddResource(group.get(), kIMDepth8Bit, 0, 0, 0, kIMColorTypeWindows), 0);
    EXPECT_EQ(FillSlot(group.get(), kIMDepth8Bit, image), 0);
    return group;
}

// The nearest-colour search takes shortcuts; it must agree with a plain search everywhere.
TEST(EngineReducePixels, NearestColourMatchesAPlainSearch) {
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> byte(0, 255);
    Image image(64, 64);
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            // Mostly noise, some runs of equal colours and duplicates of table-like values.
            const uint8_t v = uint8_t(byte(random) & 0xf0);
            image.Set(x, y,
                      x % 7 == 0 ? Rgba{v, v, uint8_t(v ^ 0x30), 255}
                                 : Rgba{uint8_t(byte(random)), uint8_t(byte(random)), uint8_t(byte(random)), 255});
        }
    std::vector<uint8_t> randomTable(768), clustered(768);
    for (uint8_t& v : randomTable) v = uint8_t(byte(random));
    for (size_t i = 0; i < clustered.size(); ++i) clustered[i] = uint8_t(120 + (byte(random) % 16));
    std::memcpy(&clustered[30], &clustered[0], 9);  // repeated entries: ties between them

    const std::vector<const uint8_t*> tables = {Mac8Bit, Win8Bit, randomTable.data(), clustered.data()};
    GroupPtr group = EightBitSlotWith(image);
    for (size_t t = 0; t < tables.size(); ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(MismatchesWithAPlainSearch(group.get(), image, tables[t]), 0);
    }
}

// The search splits the colour cube into aligned cells (sides of 4, 16 and 32); two entries at the
// same distance from a cell's corner, its edge or face, must still give that corner to the lower index.
TEST(EngineReducePixels, TiesOnCellCornersGoToTheLowerIndex) {
    struct Case {
        Rgba corner, a, b;  // a and b at the same distance from the corner
    };
    const Case cases[] = {
        {{16, 16, 16, 0}, {14, 16, 16, 0}, {18, 16, 16, 0}},  // low corner of cells of every size
        {{15, 15, 15, 0}, {13, 15, 15, 0}, {17, 15, 15, 0}},  // high corner
        {{32, 32, 32, 0}, {31, 31, 31, 0}, {33, 33, 33, 0}},  // tie plane across the diagonal
        {{19, 20, 3, 0}, {17, 22, 3, 0}, {21, 18, 3, 0}},     // fine cell corner, slanted plane
        {{64, 128, 192, 0}, {61, 132, 192, 0}, {64, 128, 197, 0}},
        {{0, 0, 0, 0}, {2, 0, 0, 0}, {0, 2, 0, 0}},  // corners of the cube itself
        {{255, 255, 255, 0}, {255, 252, 255, 0}, {252, 255, 255, 0}},
    };
    auto squaredDistance = [](Rgba p, Rgba q) {
        return (p.r - q.r) * (p.r - q.r) + (p.g - q.g) * (p.g - q.g) + (p.b - q.b) * (p.b - q.b);
    };
    constexpr int32_t kReach = 5;  // every colour within 5 of the corner on each channel
    constexpr int32_t kSide = 2 * kReach + 1;
    for (const Case& c : cases) {
        ASSERT_EQ(squaredDistance(c.corner, c.a), squaredDistance(c.corner, c.b));
        Image image(kSide * kSide, kSide);
        for (int32_t dr = -kReach; dr <= kReach; ++dr)
            for (int32_t dg = -kReach; dg <= kReach; ++dg)
                for (int32_t db = -kReach; db <= kReach; ++db) {
                    auto channel = [](int32_t v) { return uint8_t(std::clamp(v, 0, 255)); };
                    image.Set((dr + kReach) * kSide + dg + kReach, db + kReach,
                              {channel(c.corner.r + dr), channel(c.corner.g + dg), channel(c.corner.b + db), 255});
                }
        GroupPtr group = EightBitSlotWith(image);
        for (bool swapped : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "corner " << int(c.corner.r) << "," << int(c.corner.g) << ","
                                              << int(c.corner.b) << (swapped ? " swapped" : ""));
            // The rest of the table: copies of a far colour, with black among them.
            std::vector<uint8_t> table(768);
            for (size_t i = 0; i < table.size(); ++i) table[i] = c.corner.r < 128 ? 0xf0 : 0x00;
            const Rgba first = swapped ? c.b : c.a, second = swapped ? c.a : c.b;
            table[5 * 3] = first.r, table[5 * 3 + 1] = first.g, table[5 * 3 + 2] = first.b;
            table[9 * 3] = second.r, table[9 * 3 + 1] = second.g, table[9 * 3 + 2] = second.b;
            EXPECT_EQ(MismatchesWithAPlainSearch(group.get(), image, table.data()), 0);
            // The corner itself goes to the lower index.
            std::vector<uint8_t> preview(image.bytes.size());
            ASSERT_EQ(IMMapPixels(group.get(), kIMDepth8Bit, preview.data(), 1), 0);
            const Rgba atCorner = PixelAt(preview.data(), image.width, kReach * kSide + kReach, kReach);
            EXPECT_EQ(atCorner, (Rgba{first.r, first.g, first.b, 255}));
        }
    }
}

// Inside the search's finest cells (4 values a side) one of two entries is picked per colour, or
// with more candidates the nearest per colour is looked up; every colour of a box of 32 a side
// where a cluster of entries makes cells of one, two and more candidates must agree with a plain
// search, the box placed on the cells and across them.
TEST(EngineReducePixels, EveryColourOfABoxAgreesWithAPlainSearch) {
    std::mt19937 random(4321);
    for (const uint8_t low : {uint8_t(96), uint8_t(98)}) {
        SCOPED_TRACE(::testing::Message() << "box from " << int(low));
        constexpr int32_t kSide = 32;
        Image image(kSide * kSide, kSide);
        for (int32_t r = 0; r < kSide; ++r)
            for (int32_t g = 0; g < kSide; ++g)
                for (int32_t b = 0; b < kSide; ++b)
                    image.Set(r * kSide + g, b, {uint8_t(low + r), uint8_t(low + g), uint8_t(low + b), 255});
        // A cluster of entries inside and around the box, the rest of the table far away.
        std::uniform_int_distribution<int> nearBox(low - 6, low + kSide + 6);
        std::vector<uint8_t> table(768, 0xf8);
        for (int32_t i = 10; i < 40; ++i)
            for (int32_t c = 0; c < 3; ++c) table[i * 3 + c] = uint8_t(nearBox(random));
        std::memcpy(&table[50 * 3], &table[20 * 3], 3);  // a repeated entry: the lower index wins
        GroupPtr group = EightBitSlotWith(image);
        EXPECT_EQ(MismatchesWithAPlainSearch(group.get(), image, table.data()), 0);
    }
}

// A pixel of the colour looked up last takes its index without a search; a run broken by one
// channel alone or by the alpha alone, and a colour first met in a clear pixel, each get their own.
TEST(EngineReducePixels, RunsOfOneColourKeepEachPixelsOwnResult) {
    std::vector<uint8_t> table(768, 0xff);
    auto setEntry = [&table](int32_t index, Rgba c) {
        table[index * 3] = c.r, table[index * 3 + 1] = c.g, table[index * 3 + 2] = c.b;
    };
    setEntry(0, {10, 200, 10, 0});
    setEntry(2, {100, 100, 100, 0});
    setEntry(3, {100, 100, 112, 0});
    setEntry(4, {112, 100, 100, 0});
    setEntry(5, {100, 112, 100, 0});
    setEntry(254, {0, 0, 0, 0});  // black: not entry 0; the reserved transparent index is 255
    struct Step {
        Rgba pixel;
        int32_t nearest;
        bool opaque;  // threshold 128
    };
    const Step steps[] = {
        {{0, 0, 0, 255}, 254, true},  // colour bytes 0 first: no index before it to take
        {{100, 100, 100, 255}, 2, true},  {{100, 100, 100, 255}, 2, true},
        {{100, 100, 107, 255}, 3, true},                                    // blue alone
        {{100, 100, 100, 255}, 2, true},  {{107, 100, 100, 255}, 4, true},  // red alone
        {{100, 100, 100, 255}, 2, true},  {{100, 107, 100, 255}, 5, true},  // green alone
        {{100, 107, 100, 100}, 5, false}, {{100, 107, 100, 255}, 5, true},  // alpha alone
        {{10, 200, 10, 0}, 0, false},     {{10, 200, 10, 255}, 0, true},    // first met clear
    };
    constexpr int32_t kWidth = std::size(steps);
    Image image(kWidth, 1);
    for (int32_t x = 0; x < kWidth; ++x) image.Set(x, 0, steps[x].pixel);
    GroupPtr group = EightBitSlotWith(image);
    ASSERT_EQ(IMSetResourceColors(group.get(), kIMDepth8Bit, table.data()), 0);

    for (const bool reserved : {false, true}) {
        SCOPED_TRACE(reserved ? "reserved transparent index" : "black for clear pixels");
        const Reduced out = Reduce(group.get(), kIMDepth8Bit, 128, reserved);
        ASSERT_EQ(out.error, 0);
        EXPECT_EQ(out.mask, (std::vector<uint8_t>{0xff, 0x50}));
        const int32_t transparent = reserved ? 255 : 254;
        for (int32_t x = 0; x < kWidth; ++x) {
            EXPECT_EQ(out.data[x], steps[x].opaque ? steps[x].nearest : transparent) << "pixel " << x;
        }
    }
    std::vector<uint8_t> preview(image.bytes.size());
    ASSERT_EQ(IMMapPixels(group.get(), kIMDepth8Bit, preview.data(), 128), 0);
    for (int32_t x = 0; x < kWidth; ++x) {
        EXPECT_EQ(PixelAt(preview.data(), kWidth, x, 0),
                  EntryColor(table.data(), steps[x].nearest, steps[x].opaque ? 255 : 0))
            << "pixel " << x;
    }
}

// The preview may be written over the slot's own pixels: each pixel's alpha is read before its
// mapped colour replaces it.
TEST(EngineReducePixels, MappingIntoTheSlotsOwnPixels) {
    Image image(3, 1);
    image.Set(0, 0, {10, 10, 10, 255});
    image.Set(1, 0, {250, 250, 250, 0});
    image.Set(2, 0, {240, 0, 0, 100});
    GroupPtr group = EightBitSlotWith(image);
    std::vector<uint8_t> table(768, 0);
    table[1 * 3] = 255, table[1 * 3 + 1] = 255, table[1 * 3 + 2] = 255;
    table[2 * 3] = 255;
    ASSERT_EQ(IMSetResourceColors(group.get(), kIMDepth8Bit, table.data()), 0);
    uint8_t* pixels = IMResourcePixels(group.get(), kIMDepth8Bit);
    ASSERT_NE(pixels, nullptr);
    ASSERT_EQ(IMMapPixels(group.get(), kIMDepth8Bit, pixels, 128), 0);
    EXPECT_EQ(PixelAt(pixels, 3, 0, 0), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(PixelAt(pixels, 3, 1, 0), (Rgba{255, 255, 255, 0}));
    EXPECT_EQ(PixelAt(pixels, 3, 2, 0), (Rgba{255, 0, 0, 0}));
}

// Searches are kept per table; a table changed in place, or many tables in turn, must never be
// answered from an earlier table.
TEST(EngineReducePixels, ChangedTablesAreNeverAnsweredFromEarlierOnes) {
    std::mt19937 random(99);
    std::uniform_int_distribution<int> byte(0, 255);
    Image image(32, 32);
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 32; ++x)
            image.Set(x, y, {uint8_t(byte(random)), uint8_t(byte(random)), uint8_t(byte(random)), 255});
    GroupPtr group = EightBitSlotWith(image);

    std::vector<std::vector<uint8_t>> tables(12, std::vector<uint8_t>(768));
    for (auto& table : tables)
        for (uint8_t& v : table) v = uint8_t(byte(random));
    for (int32_t round = 0; round < 2; ++round) {
        for (size_t t = 0; t < tables.size(); ++t) {
            SCOPED_TRACE(::testing::Message() << "round " << round << " table " << t);
            EXPECT_EQ(MismatchesWithAPlainSearch(group.get(), image, tables[t].data()), 0);
        }
    }

    // The same table storage, one entry moved onto a pixel's colour.
    ASSERT_EQ(MismatchesWithAPlainSearch(group.get(), image, Win8Bit), 0);
    uint8_t* table = IMResourceColors(group.get(), kIMDepth8Bit);
    ASSERT_NE(table, nullptr);
    const Rgba pixel = image.Get(3, 4);
    table[200 * 3] = pixel.r, table[200 * 3 + 1] = pixel.g, table[200 * 3 + 2] = pixel.b;
    std::vector<uint8_t> preview(image.bytes.size());
    ASSERT_EQ(IMMapPixels(group.get(), kIMDepth8Bit, preview.data(), 1), 0);
    EXPECT_EQ(PixelAt(preview.data(), 32, 3, 4), (Rgba{pixel.r, pixel.g, pixel.b, 255}));
    const Reduced reduced = Reduce(group.get(), kIMDepth8Bit, 1, false);
    ASSERT_EQ(reduced.error, 0);
    EXPECT_EQ(reduced.data[4 * 32 + 3], 200);
}

TEST(EngineReducePixels, ErrorsInTheirOrder) {
    GroupPtr group = MakeGroup(2, 2);
    ASSERT_EQ(IMAddResource(group.get(), kIMDepth8Bit, 0, 0, 0, kIMColorTypeMac), 0);
    ASSERT_EQ(IMAddResource(group.get(), kIMDepth32Bit, 0, 0, 0, kIMColorTypeMac), 0);
    std::vector<uint8_t> buffer(64), mask(64);
    EXPECT_EQ(IMMapPixels(nullptr, kIMDepth8Bit, buffer.data(), 1), kIMErrInvalidGroup);
    EXPECT_EQ(IMMapPixels(group.get(), kIMDepth32Bit, buffer.data(), 1), kIMErrCannotReduce);
    EXPECT_EQ(IMMapPixels(group.get(), kIMDepth4Bit, buffer.data(), 1), kIMErrInvalidResource);
    EXPECT_EQ(IMMapPixels(group.get(), kIMDepth8Bit, buffer.data(), 1), kIMErrNoPixels);
    EXPECT_EQ(IMReducePixels(nullptr, kIMDepth8Bit, buffer.data(), mask.data(), 1, nullptr), kIMErrInvalidGroup);
    EXPECT_EQ(IMReducePixels(group.get(), 7, buffer.data(), mask.data(), 1, nullptr), kIMErrInvalidResource);
    EXPECT_EQ(IMReducePixels(group.get(), kIMDepth8Bit, buffer.data(), mask.data(), 1, nullptr), kIMErrNoPixels);
    ASSERT_EQ(FillSlot(group.get(), kIMDepth8Bit, Image(2, 2, {1, 2, 3, 255})), 0);
    EXPECT_EQ(IMMapPixels(group.get(), kIMDepth8Bit, buffer.data(), 1), kIMErrNoColors);
    EXPECT_EQ(IMReducePixels(group.get(), kIMDepth8Bit, buffer.data(), mask.data(), 1, nullptr), kIMErrNoColors);
}

}  // namespace
}  // namespace gw::engine::test
