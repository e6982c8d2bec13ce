// Adaptive colour tables: histogram, box choice, axis choice, box colours and the table rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "EngineTestSupport.hpp"

namespace gw::engine::test {
namespace {

// One histogram cell given by 6-bit channel coordinates (0 to 63), the same cells the reference
// below gets by shifting each 8-bit channel right by 2, with the count to store there.
struct Cell {
    int32_t r, g, b;
    uint16_t count;
};

// Writes each cell's count at index b*4096 + g*64 + r, the index the reference's At also uses; a
// cell listed twice keeps its last count, not the sum.
std::unique_ptr<IMColorHistogram> HistogramOf(const std::vector<Cell>& cells) {
    auto histogram = std::make_unique<IMColorHistogram>();
    for (const Cell& c : cells) histogram->counts[c.b * 4096 + c.g * 64 + c.r] = c.count;
    return histogram;
}

// Reads an entry of a table packed three bytes (red, green, blue) per entry and adds alpha 255 so
// it compares with an Rgba.
Rgba TableEntry(const uint8_t* table, int32_t index) {
    return {table[index * 3], table[index * 3 + 1], table[index * 3 + 2], 255};
}

// Maps the 8-bit slot of a group of the image's size to an adaptive table.
struct AdaptiveResult {
    // Return value of IMMapColors; 0 is success.
    int32_t error;
    // Number of entries IMMapColors reports through its out-parameter.
    int32_t count;
    // Copy of the slot's 256-entry table, 768 bytes; it stays empty when the slot has no table
    // after mapping.
    std::vector<uint8_t> table;
};
// Builds a one-slot group of the image's size with an adaptive 8-bit slot, gives it the image's
// pixels and lets IMMapColors derive the table; the group is removed when it goes out of scope on
// return, so the table has to be copied out first.
AdaptiveResult MapAdaptive(const Image& image) {
    GroupPtr group = MakeGroup(image.width, image.height);
    IMAddResource(group.get(), kIMDepth8Bit, 0, 0, 0, kIMColorTypeAdaptive);
    FillSlot(group.get(), kIMDepth8Bit, image);
    AdaptiveResult result{};
    result.error = IMMapColors(group.get(), kIMDepth8Bit, &result.count);
    if (const uint8_t* colors = IMResourceColors(group.get(), kIMDepth8Bit)) result.table.assign(colors, colors + 768);
    return result;
}

// A single colour falls in one cell, and the entry is that cell's centre, cell*4 + 2 per channel:
// 200>>2 = 50 gives 202, 13>>2 = 3 gives 14 and 255>>2 = 63 gives 254; unused entries stay black.
TEST(EngineAdaptiveTable, OneColourBecomesItsCellCentre) {
    const AdaptiveResult result = MapAdaptive(Image(32, 32, {200, 13, 255, 255}));
    ASSERT_EQ(result.error, 0);
    EXPECT_EQ(result.count, 1);
    EXPECT_EQ(TableEntry(result.table.data(), 0), (Rgba{202, 14, 254, 255}));
    for (int32_t i = 1; i < 256; ++i) EXPECT_EQ(TableEntry(result.table.data(), i), (Rgba{0, 0, 0, 255})) << i;
}

TEST(EngineAdaptiveTable, TwoColoursWorkedOutByHand) {
    // Cells (0,0,0) and (63,63,63): the first split is along green (weight 12) at 31, each half
    // shrinks to its single cell with volume 0, and nothing is left to split.
    Image image(4, 1, {0, 0, 0, 255});
    image.Set(1, 0, {255, 255, 255, 255});
    // Alpha 9 is not 0, so this pixel counts, and 1, 2, 3 shift down to cell (0,0,0), the same
    // cell as the fill colour.
    image.Set(2, 0, {1, 2, 3, 9});
    image.Set(3, 0, {90, 90, 90, 0});  // transparent: not counted whatever its colour
    const AdaptiveResult result = MapAdaptive(image);
    ASSERT_EQ(result.error, 0);
    EXPECT_EQ(result.count, 2);
    // Each box is a single cell, so its colour is that cell's centre: 0*4 + 2 = 2 and 63*4 + 2 =
    // 254.
    EXPECT_EQ(TableEntry(result.table.data(), 0), (Rgba{2, 2, 2, 255}));
    EXPECT_EQ(TableEntry(result.table.data(), 1), (Rgba{254, 254, 254, 255}));
    // Entries past the reported count are black.
    EXPECT_EQ(TableEntry(result.table.data(), 2), (Rgba{0, 0, 0, 255}));
}

TEST(EngineAdaptiveTable, FullTableDropsTheLastBoxForBlack) {
    // Red x*8 and green y*8 land in the even cells 0 to 62, with blue always in cell 32, so 1024
    // cells are occupied, more than 256 entries can hold.
    Image image(32, 32);
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 32; ++x) image.Set(x, y, {uint8_t(x * 8), uint8_t(y * 8), 128, 255});
    const AdaptiveResult result = MapAdaptive(image);
    ASSERT_EQ(result.error, 0);
    EXPECT_EQ(result.count, 256);
    // Every box colour is a mean of cell centres, each at least 2 per channel, so no box comes out
    // black; black in entry 255 means the last box's colour was replaced, while the count still
    // reports 256.
    EXPECT_EQ(TableEntry(result.table.data(), 255), (Rgba{0, 0, 0, 255}));
    for (int32_t i = 0; i < 255; ++i) EXPECT_NE(TableEntry(result.table.data(), i), (Rgba{0, 0, 0, 255})) << i;
}

TEST(EngineAdaptiveTable, AllTransparentStillGivesAFullTableWithBlack) {
    // Capture refuses such artwork, but a reader's blank slot holds it.
    GroupPtr group = MakeGroup(8, 8);
    ASSERT_EQ(IMAddResource(group.get(), kIMDepth8Bit, 0, 0, 0, kIMColorTypeAdaptive), 0);
    // The buffers are allocated and written through IMResourcePixels directly rather than through
    // FillSlot.
    ASSERT_EQ(IMAllocateResourceColorsAndPixels(group.get(), kIMDepth8Bit), 0);
    std::fill_n(IMResourcePixels(group.get(), kIMDepth8Bit), 8 * 8 * 4, uint8_t{0x40});
    // Clears the alpha byte (offset 3) of every 4-byte pixel, so no cell gets counted.
    for (int32_t i = 3; i < 8 * 8 * 4; i += 4) IMResourcePixels(group.get(), kIMDepth8Bit)[i] = 0;
    int32_t count = 0;
    ASSERT_EQ(IMMapColors(group.get(), kIMDepth8Bit, &count), 0);
    // With nothing counted the map still reports one entry, and that entry is black.
    EXPECT_EQ(count, 1);
    const uint8_t* table = IMResourceColors(group.get(), kIMDepth8Bit);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(TableEntry(table, 0), (Rgba{0, 0, 0, 255}));
}

TEST(EngineAdaptiveTable, CloneUsesTheClonedPixelsAndMissingPixelsFail) {
    GroupPtr group = MakeGroup(2, 2);
    // The 8-bit slot is added with 1 as its fourth argument beside a 32-bit slot; the checks below
    // show that its table then comes from the 32-bit slot's pixels.
    ASSERT_EQ(IMAddResource(group.get(), kIMDepth8Bit, 1, 0, 0, kIMColorTypeAdaptive), 0);
    ASSERT_EQ(IMAddResource(group.get(), kIMDepth32Bit, 0, 0, 0, kIMColorTypeMac), 0);
    // Until the 32-bit slot has pixels there is nothing to count, so mapping fails and the slot
    // has no table.
    EXPECT_EQ(IMMapColors(group.get(), kIMDepth8Bit, nullptr), kIMErrNoPixels);
    EXPECT_EQ(IMResourceColors(group.get(), kIMDepth8Bit), nullptr);
    // Alpha 1 is enough to be counted; 100>>2 = 25 gives the centre 25*4 + 2 = 102.
    ASSERT_EQ(FillSlot(group.get(), kIMDepth32Bit, Image(2, 2, {100, 100, 100, 1})), 0);
    ASSERT_EQ(IMMapColors(group.get(), kIMDepth8Bit, nullptr), 0);
    EXPECT_EQ(TableEntry(IMResourceColors(group.get(), kIMDepth8Bit), 0), (Rgba{102, 102, 102, 255}));
}

TEST(EngineAdaptiveTable, HistogramSaturatesAndCounts) {
    auto histogram = std::make_unique<IMColorHistogram>();
    // Returns kIMHistogramCells when asked to clear that many cells.
    EXPECT_EQ(engine::InitializeColors(histogram.get(), kIMHistogramCells), kIMHistogramCells);
    const Image row(70000, 1, {4, 8, 12, 255});
    // 70000 pixels of one colour all go to cell (r 1, g 2, b 3), index 3*4096 + 2*64 + 1; the
    // count stops at 65535, the largest uint16, instead of wrapping.
    engine::AddColors(row.bytes.data(), row.width, 1, row.RowBytes(), histogram.get());
    EXPECT_EQ(histogram->counts[3 * 4096 + 2 * 64 + 1], 65535);
    // Counts occupied cells, not pixels.
    EXPECT_EQ(engine::CountColors(histogram.get(), kIMHistogramCells), 1);
}

TEST(EngineMedianCut, AxisChoiceAndItsTies) {
    struct Case {
        const char* name;
        std::vector<Cell> cells;
        IMColorBox first, second;  // bounds only
    };
    // Weights per cell step are red 8, green 12, blue 4. In the first case red spans 3*8 = 24 and
    // green 2*12 = 24; the tie goes to green, the split is at (0+2)/2 = 1, box 0 shrinks to cell
    // (0,0,0) and box 1 keeps red 0..3 at green 2. In the last case green 12 ties blue 12, and
    // blue needs to be strictly wider.
    const Case cases[] = {
        {"green and red tie: green",
         {{0, 0, 0, 1}, {3, 2, 0, 1}, {0, 2, 0, 1}},
         {0, 0, 0, 0, 0, 0, 0, 0},
         {0, 3, 2, 2, 0, 0, 0, 0}},
        {"red widest", {{0, 0, 0, 1}, {4, 2, 0, 1}, {0, 2, 0, 1}}, {0, 0, 0, 2, 0, 0, 0, 0}, {4, 4, 2, 2, 0, 0, 0, 0}},
        {"blue widest", {{0, 0, 0, 1}, {0, 0, 7, 1}, {1, 0, 7, 1}}, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 7, 7, 0, 0}},
        {"green and blue tie: green",
         {{0, 0, 0, 1}, {0, 1, 3, 1}, {0, 0, 3, 1}},
         {0, 0, 0, 0, 0, 3, 0, 0},
         {0, 0, 1, 1, 3, 3, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto histogram = HistogramOf(c.cells);
        // Zeroed, since InitBoxes fills only the first box.
        IMColorBox boxes[2]{};
        // Shrinks box 0 to the occupied bounds before MedianCut splits it.
        engine::InitBoxes(histogram.get(), &boxes[0]);
        // Returns the number of boxes it ends with: here one split gives 2.
        ASSERT_EQ(engine::MedianCut(histogram.get(), boxes, 2), 2);
        for (int32_t i = 0; i < 2; ++i) {
            const IMColorBox& got = boxes[i];
            const IMColorBox& want = i == 0 ? c.first : c.second;
            EXPECT_EQ((std::vector<int32_t>{got.rMin, got.rMax, got.gMin, got.gMax, got.bMin, got.bMax}),
                      (std::vector<int32_t>{want.rMin, want.rMax, want.gMin, want.gMax, want.bMin, want.bMax}))
                << "box " << i;
        }
    }
}

TEST(EngineMedianCut, PopulationFirstThenVolume) {
    // A tight cluster of four cells and two far-apart cells, all on the red axis.
    auto histogram =
        HistogramOf({{0, 0, 0, 1}, {1, 0, 0, 1}, {2, 0, 0, 1}, {3, 0, 0, 1}, {40, 0, 0, 1}, {63, 0, 0, 1}});
    IMColorBox boxes[4]{};
    engine::InitBoxes(histogram.get(), &boxes[0]);
    EXPECT_EQ(boxes[0].rMin, 0);
    EXPECT_EQ(boxes[0].rMax, 63);
    EXPECT_EQ(boxes[0].gMax, 0);
    EXPECT_EQ(boxes[0].colorCount, 6);
    // Only red is wide, so the volume is (63*8)^2 = 254016 with the green and blue terms zero;
    // colorCount is the 6 occupied cells.
    EXPECT_EQ(boxes[0].volume, (63 * 8) * (63 * 8));

    // desired 3: with two boxes, 3 < 2*2 so the larger volume (40..63) is split.
    IMColorBox three[3] = {boxes[0]};
    // The array copies the single initial box (its other two elements are zero), so the run for 4
    // below starts from the same box. With one box 3 >= 2*1 picks by population and splits red at
    // 31 into 0..3 (4 cells) and 40..63 (2 cells); with two boxes 3 < 4 picks by volume, (3*8)^2 =
    // 576 against (23*8)^2 = 33856, so 40..63 splits at 51 into 40..40 and 63..63.
    ASSERT_EQ(engine::MedianCut(histogram.get(), three, 3), 3);
    EXPECT_EQ(three[1].rMin, 40);
    EXPECT_EQ(three[1].rMax, 40);
    EXPECT_EQ(three[2].rMin, 63);

    // desired 4: with two boxes the larger population (0..3) goes first, then the largest volume.
    ASSERT_EQ(engine::MedianCut(histogram.get(), boxes, 4), 4);
    // Traced: at two boxes 4 >= 2*2 still picks by population, so 0..3 (4 cells against 2) splits
    // at 1 into 0..1 and 2..3, appended as box 2; at three boxes 4 < 6 picks by volume among 64,
    // 33856 and 64, so box 1 splits and 63..63 becomes box 3.
    EXPECT_EQ(boxes[0].rMax, 1);
    EXPECT_EQ(boxes[2].rMin, 2);
    EXPECT_EQ(boxes[2].rMax, 3);
    EXPECT_EQ(boxes[1].rMax, 40);
    EXPECT_EQ(boxes[3].rMin, 63);
}

TEST(EngineMedianCut, BoxFindersTakeTheFirstOnTiesAndSkipEmptyBoxes) {
    // Fields as initialized: red, green and blue min and max, then volume, then colorCount.
    IMColorBox boxes[4] = {{0, 0, 0, 0, 0, 0, 0, 9},  // volume 0: never chosen by population
                           {0, 1, 0, 0, 0, 0, 64, 3},
                           {0, 1, 0, 0, 0, 0, 100, 3},
                           {0, 2, 0, 0, 0, 0, 100, 1}};
    // Box 0 has the largest count but volume 0, so it is passed over; boxes 1 and 2 tie at 3 and
    // the first wins.
    EXPECT_EQ(FindBiggestPopulation(boxes, 4), &boxes[1]);
    // Boxes 2 and 3 tie at a stored volume of 100 and the first wins; box 3's red range alone
    // would give (2*8)^2 = 256, so the finder goes by the stored field.
    EXPECT_EQ(FindBiggestVolume(boxes, 4), &boxes[2]);
    IMColorBox empty[2] = {{0, 63, 0, 63, 0, 63, 5, 0}, {0, 0, 0, 0, 0, 0, 0, 0}};
    // Neither box qualifies: the first has colorCount 0 and the second volume 0, so no box is
    // returned.
    EXPECT_EQ(FindBiggestPopulation(empty, 2), nullptr);
    // A box of volume 0 is never picked by volume either.
    EXPECT_EQ(FindBiggestVolume(empty + 1, 1), nullptr);
}

TEST(EngineMedianCut, BoxColourIsTheRoundedWeightedMean) {
    struct Case {
        std::vector<Cell> cells;
        Rgba expected;
    };
    // Cell centres c*4 + 2 weighted by count, rounded half up by adding half the total: red (7*2 +
    // 1*6 + 4)/8 = 3; in the second case (1*2 + 2*6 + 1)/3 = 5; in the third, equal counts of
    // 65535 at 254 and 250 give 252, from sums near 504*65535 = 33029640.
    const Case cases[] = {
        {{{0, 0, 0, 7}, {1, 0, 0, 1}}, {3, 2, 2, 255}},   // 20/8 = 2.5 rounds up
        {{{0, 5, 0, 1}, {1, 5, 0, 2}}, {5, 22, 2, 255}},  // (2 + 12 + 1)/3
        {{{63, 63, 63, 65535}, {62, 63, 63, 65535}}, {252, 254, 254, 255}},
    };
    for (const Case& c : cases) {
        auto histogram = HistogramOf(c.cells);
        // The box spans the whole cube; its volume and colorCount fields are left 0.
        IMColorBox box{0, 63, 0, 63, 0, 63, 0, 0};
        uint8_t table[6] = {};
        // Writes the colour for box index 1 at bytes 3 to 5, read back through TableEntry(table,
        // 1).
        engine::ComputeColor(histogram.get(), &box, 1, table);
        EXPECT_EQ(TableEntry(table, 1), c.expected);
    }
}

}  // namespace
}  // namespace gw::engine::test

namespace gw::engine::test {
namespace {

// A plain median cut written from the rules, scanning one axis after the other exactly as they are
// stated, to check the engine's table on artwork with more occupied cells than a table has entries.
class ReferenceMedianCut {
public:
    // Counts each pixel with non-zero alpha in its 6-bit cell, stopping at 65535, the same
    // histogram rules the tests above check on the engine.
    explicit ReferenceMedianCut(const Image& image) : counts_(64 * 64 * 64, 0) {
        for (int32_t y = 0; y < image.height; ++y)
            for (int32_t x = 0; x < image.width; ++x) {
                const Rgba p = image.Get(x, y);
                if (p.a == 0) continue;
                uint16_t& cell = counts_[(p.b >> 2) * 4096 + (p.g >> 2) * 64 + (p.r >> 2)];
                if (cell < 65535) ++cell;
            }
    }

    // Splits boxes until 256 exist or none can be split, then fills a 768-byte table; numBoxes
    // receives the box count, which forcing black in does not change.
    std::vector<uint8_t> Table(int32_t& numBoxes) {
        Box whole{};
        for (auto& range : whole.range) range[1] = 63;
        std::vector<Box> boxes = {whole};
        // Shrinks the whole cube to its occupied bounds and sets its volume and cell count.
        Update(boxes[0]);
        while (int32_t(boxes.size()) < 256) {
            const int32_t n = int32_t(boxes.size());
            int32_t chosen = -1;
            for (int32_t i = 0; i < n; ++i) {
                // While 256 >= 2n (n up to 128) the box with the most occupied cells is split,
                // provided it has volume; after that, the box of largest volume. The strict >
                // keeps the first box on ties, as the engine's finders do.
                if (256 >= 2 * n) {
                    if (boxes[i].volume > 0 && boxes[i].colorCount > 0 &&
                        (chosen < 0 || boxes[i].colorCount > boxes[chosen].colorCount))
                        chosen = i;
                } else if (boxes[i].volume > 0 && (chosen < 0 || boxes[i].volume > boxes[chosen].volume)) {
                    chosen = i;
                }
            }
            // No box has volume left, for example when every box is one cell, so fewer than 256
            // boxes remain.
            if (chosen < 0) break;
            Box added = boxes[chosen];
            const int32_t dR = (added.range[0][1] - added.range[0][0]) * 8;
            const int32_t dG = (added.range[1][1] - added.range[1][0]) * 12;
            const int32_t dB = (added.range[2][1] - added.range[2][0]) * 4;
            // Blue wins only when strictly widest; otherwise green wins ties with red, e.g. dR =
            // dG = 24 picks green.
            const int32_t axis = dB > dR && dB > dG ? 2 : dG >= dR ? 1 : 0;
            // Floor of the midpoint. The chosen box keeps the low half in place and the high half
            // is appended, so box order, and with it table order, follows the order of the splits.
            const int32_t middle = (added.range[axis][0] + added.range[axis][1]) / 2;
            boxes[chosen].range[axis][1] = middle;
            added.range[axis][0] = middle + 1;
            // Both halves shrink to their own occupied bounds before the next choice reads their
            // volume and count.
            Update(boxes[chosen]);
            Update(added);
            boxes.push_back(added);
        }
        numBoxes = int32_t(boxes.size());
        std::vector<uint8_t> table(768, 0);
        // Entries beyond numBoxes stay zero.
        for (int32_t i = 0; i < numBoxes; ++i) Color(boxes[i], &table[i * 3]);
        bool black = false;
        // Looks for a 0,0,0 entry; with fewer than 256 boxes the zero entries past numBoxes
        // already count.
        for (int32_t i = 0; i < 256; ++i) black = black || (table[i * 3] | table[i * 3 + 1] | table[i * 3 + 2]) == 0;
        // Only when all 256 entries are boxes and none is black is the last box's colour
        // overwritten with black.
        if (!black) table[765] = table[766] = table[767] = 0;
        return table;
    }

private:
    struct Box {
        int32_t range[3][2];  // red, green, blue: min, max
        int64_t volume;
        int32_t colorCount;
    };

    // Cell index as in HistogramOf: blue*4096 + green*64 + red.
    uint16_t At(const int32_t c[3]) const { return counts_[c[2] * 4096 + c[1] * 64 + c[0]]; }

    // Whether the plane axis == value, within the box's other two ranges, holds a counted cell.
    bool PlaneOccupied(const Box& box, int32_t axis, int32_t value) const {
        // u and v are the two other axes, in cyclic order.
        const int32_t u = (axis + 1) % 3, v = (axis + 2) % 3;
        int32_t c[3];
        c[axis] = value;
        for (c[u] = box.range[u][0]; c[u] <= box.range[u][1]; ++c[u])
            for (c[v] = box.range[v][0]; c[v] <= box.range[v][1]; ++c[v])
                if (At(c) != 0) return true;
        return false;
    }

    // Moves each axis's low end up to its first occupied plane and its high end down to its last,
    // red, then green, then blue, each later axis scanning within the ranges already shrunk; a box
    // with no occupied cell keeps its ranges. colorCount is the number of occupied cells, not
    // pixels.
    void Update(Box& box) const {
        for (int32_t axis = 0; axis < 3; ++axis) {
            int32_t& lo = box.range[axis][0];
            int32_t& hi = box.range[axis][1];
            if (lo < hi) {
                for (int32_t value = lo; value <= hi; ++value)
                    if (PlaneOccupied(box, axis, value)) {
                        lo = value;
                        break;
                    }
            }
            if (lo < hi) {
                for (int32_t value = hi; value >= lo; --value)
                    if (PlaneOccupied(box, axis, value)) {
                        hi = value;
                        break;
                    }
            }
        }
        const int64_t dR = (box.range[0][1] - box.range[0][0]) * 8, dG = (box.range[1][1] - box.range[1][0]) * 12,
                      dB = (box.range[2][1] - box.range[2][0]) * 4;
        // Squared weighted diagonal, e.g. red 0..63 alone gives (63*8)^2 = 254016.
        box.volume = dR * dR + dG * dG + dB * dB;
        box.colorCount = 0;
        int32_t c[3];
        for (c[0] = box.range[0][0]; c[0] <= box.range[0][1]; ++c[0])
            for (c[1] = box.range[1][0]; c[1] <= box.range[1][1]; ++c[1])
                for (c[2] = box.range[2][0]; c[2] <= box.range[2][1]; ++c[2]) box.colorCount += At(c) != 0;
    }

    // Writes the count-weighted mean of cell centres c*4 + 2 per channel, rounded half up by
    // adding total/2; a box with no counted pixel gets 0.
    void Color(const Box& box, uint8_t* entry) const {
        int64_t total = 0, sums[3] = {0, 0, 0};
        int32_t c[3];
        for (c[0] = box.range[0][0]; c[0] <= box.range[0][1]; ++c[0])
            for (c[1] = box.range[1][0]; c[1] <= box.range[1][1]; ++c[1])
                for (c[2] = box.range[2][0]; c[2] <= box.range[2][1]; ++c[2]) {
                    const int64_t k = At(c);
                    total += k;
                    for (int32_t axis = 0; axis < 3; ++axis) sums[axis] += k * (c[axis] * 4 + 2);
                }
        for (int32_t axis = 0; axis < 3; ++axis)
            entry[axis] = uint8_t(total == 0 ? 0 : (sums[axis] + total / 2) / total);
    }

    // 64^3 cell counts, indexed as in At.
    std::vector<uint16_t> counts_;
};

TEST(EngineAdaptiveTable, MatchesAPlainMedianCut) {
    // A fixed seed keeps the artwork, and with it the expected table, the same on every run.
    std::mt19937 random(99);
    std::uniform_int_distribution<int> byte(0, 255);
    Image noise(40, 40), clustered(40, 40), gradient(64, 16);
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 40; ++x) {
            // About a quarter of the noise pixels get alpha 0, when byte % 4 == 0.
            noise.Set(x, y,
                      {uint8_t(byte(random)), uint8_t(byte(random)), uint8_t(byte(random)),
                       uint8_t(byte(random) % 4 ? 255 : 0)});
            // Four bands of ten columns with red bases 0, 60, 120 and 180, spread by up to 23 in
            // red and 8 in blue, with green from 171 to 200.
            const uint8_t base = uint8_t((x / 10) * 60);
            clustered.Set(x, y,
                          {uint8_t(base + byte(random) % 24), uint8_t(200 - byte(random) % 30),
                           uint8_t(base / 2 + byte(random) % 9), 255});
        }
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 64; ++x)
            gradient.Set(x, y, {uint8_t(x * 4), uint8_t(y * 16), uint8_t(255 - x * 2), 255});
    for (const Image* image : {&noise, &clustered, &gradient}) {
        ReferenceMedianCut reference(*image);
        int32_t expectedBoxes = 0;
        const std::vector<uint8_t> expected = reference.Table(expectedBoxes);
        const AdaptiveResult result = MapAdaptive(*image);
        ASSERT_EQ(result.error, 0);
        // Both the count and every byte of the table must match, so the split order and the black
        // rule are checked too.
        EXPECT_EQ(result.count, expectedBoxes);
        EXPECT_EQ(result.table, expected);
    }
}

}  // namespace
}  // namespace gw::engine::test
