// IMMapPixels and IMReducePixels: packing, thresholds, nearest colours, transparent index.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "EngineTestSupport.h"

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
      {kIMColorTypeMac, 200, 1, true},        {kIMColorTypeMac, 0, 0, false},
      {kIMColorTypeWindows, 200, 1, false},   {kIMColorTypeWindows, 200, 200, true},
      {kIMColorTypeWindows, 0, 1, true},      {kIMColorTypeWindows, 0, 0, false},
      {kIMColorTypeAdaptive, 128, 127, false}, {kIMColorTypeAdaptive, 128, 128, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.colorType << " threshold " << int(c.threshold) << " alpha "
                                      << int(c.alpha));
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
      {"Win8Bit", kIMDepth8Bit, Win8Bit, 1},  {"Mac8Bit", kIMDepth8Bit, Mac8Bit, 254},
      {"Win4Bit", kIMDepth4Bit, Win4Bit, 1},  {"Mac4Bit", kIMDepth4Bit, Mac4Bit, 14},
      {"Win1Bit", kIMDepth1Bit, Win1Bit, 1},  {"Mac1Bit", kIMDepth1Bit, Mac1Bit, 0},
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

// The nearest-colour search takes shortcuts; it must agree with a plain search everywhere.
TEST(EngineReducePixels, NearestColourMatchesAPlainSearch) {
  std::mt19937 random(1234);
  std::uniform_int_distribution<int> byte(0, 255);
  Image image(64, 64);
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x) {
      // Mostly noise, some runs of equal colours and duplicates of table-like values.
      const uint8_t v = uint8_t(byte(random) & 0xf0);
      image.Set(x, y, x % 7 == 0 ? Rgba{v, v, uint8_t(v ^ 0x30), 255} : Rgba{uint8_t(byte(random)), uint8_t(byte(random)), uint8_t(byte(random)), 255});
    }
  std::vector<uint8_t> randomTable(768), clustered(768);
  for (uint8_t& v : randomTable) v = uint8_t(byte(random));
  for (size_t i = 0; i < clustered.size(); ++i) clustered[i] = uint8_t(120 + (byte(random) % 16));
  std::memcpy(&clustered[30], &clustered[0], 9);  // repeated entries: ties between them

  const std::vector<const uint8_t*> tables = {Mac8Bit, Win8Bit, randomTable.data(), clustered.data()};
  for (size_t t = 0; t < tables.size(); ++t) {
    SCOPED_TRACE(t);
    GroupPtr group = MakeGroup(64, 64);
    ASSERT_EQ(IMAddResource(group.get(), kIMDepth8Bit, 0, 0, 0, kIMColorTypeWindows), 0);
    ASSERT_EQ(FillSlot(group.get(), kIMDepth8Bit, image), 0);
    ASSERT_EQ(IMSetResourceColors(group.get(), kIMDepth8Bit, tables[t]), 0);
    std::vector<uint8_t> preview(64 * 64 * 4);
    ASSERT_EQ(IMMapPixels(group.get(), kIMDepth8Bit, preview.data(), 1), 0);
    const Reduced plain = Reduce(group.get(), kIMDepth8Bit, 1, false);
    const Reduced reserved = Reduce(group.get(), kIMDepth8Bit, 1, true);
    ASSERT_EQ(plain.error, 0);
    ASSERT_EQ(reserved.error, 0);
    int32_t mismatches = 0;
    for (int32_t i = 0; i < 64 * 64; ++i) {
      const Rgba pixel = image.Get(i % 64, i / 64);
      const int32_t nearest = BruteForceNearest(tables[t], 256, pixel, -1);
      mismatches += plain.data[i] != nearest;
      mismatches += reserved.data[i] != BruteForceNearest(tables[t], 256, pixel, reserved.transparentIndex);
      mismatches += PixelAt(preview.data(), 64, i % 64, i / 64) != EntryColor(tables[t], nearest);
    }
    EXPECT_EQ(mismatches, 0);
  }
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
