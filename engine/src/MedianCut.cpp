// Median-cut adaptive colour tables over a 64x64x64 histogram.
#include <algorithm>

#include "glyphwright/engine/IMColorTables.hpp"

namespace {

// Per-channel weights used both for a box's volume and for choosing the axis to split, so green
// extents count most and blue extents least.
constexpr int32_t kRedWeight = 8;
constexpr int32_t kGreenWeight = 12;
constexpr int32_t kBlueWeight = 4;
constexpr int32_t kMaxCoordinate = kIMHistogramSide - 1;

// Red varies fastest, so for a fixed green and blue the red cells form one contiguous row, which
// UpdateBox and ComputeColor index as row[r].
inline int32_t CellIndex(int32_t r, int32_t g, int32_t b) {
    return b * kIMHistogramSide * kIMHistogramSide + g * kIMHistogramSide + r;
}

inline int32_t Square(int32_t value) { return value * value; }

}  // namespace

namespace gw::engine {

// Returns the box with the most occupied cells among boxes that can still be split (volume above
// zero). The strict comparison makes the earliest box win ties. Returns null when no box is both
// splittable and occupied.
IMColorBox* FindBiggestPopulation(IMColorBox* boxes, int32_t numBoxes) {
    IMColorBox* best = nullptr;
    int32_t bestCount = 0;
    for (int32_t i = 0; i < numBoxes; ++i) {
        if (boxes[i].volume > 0 && boxes[i].colorCount > bestCount) {
            best = &boxes[i];
            bestCount = boxes[i].colorCount;
        }
    }
    return best;
}

// Returns the box with the largest weighted volume, with the earliest box winning ties. Returns
// null once every box is a single cell.
IMColorBox* FindBiggestVolume(IMColorBox* boxes, int32_t numBoxes) {
    IMColorBox* best = nullptr;
    int32_t bestVolume = 0;
    for (int32_t i = 0; i < numBoxes; ++i) {
        if (boxes[i].volume > bestVolume) {
            best = &boxes[i];
            bestVolume = boxes[i].volume;
        }
    }
    return best;
}

// Clears only the first count cells, clamped to the histogram's size, and returns how many were
// cleared.
int32_t InitializeColors(IMColorHistogram* histogram, int32_t count) {
    const int32_t cells = std::clamp(count, 0, kIMHistogramCells);
    std::fill_n(histogram->counts, cells, uint16_t{0});
    return cells;
}

// Counts the occupied cells among the first count cells, clamped like InitializeColors.
int32_t CountColors(const IMColorHistogram* histogram, int32_t count) {
    const int32_t cells = std::clamp(count, 0, kIMHistogramCells);
    return static_cast<int32_t>(
        std::count_if(histogram->counts, histogram->counts + cells, [](uint16_t cell) { return cell != 0; }));
}

// Each pixel is four bytes: red, green, blue and then alpha. Pixels with zero alpha are skipped,
// and each channel is reduced to six bits, so 200 falls in cell 50. Counts saturate at 65535
// instead of wrapping.
void AddColors(const uint8_t* pixels, int32_t width, int32_t height, int32_t rowBytes, IMColorHistogram* histogram) {
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* pixel = pixels + static_cast<int64_t>(y) * rowBytes;
        for (int32_t x = 0; x < width; ++x, pixel += 4) {
            if (pixel[3] == 0) continue;
            uint16_t& cell = histogram->counts[CellIndex(pixel[0] >> 2, pixel[1] >> 2, pixel[2] >> 2)];
            if (cell != UINT16_MAX) ++cell;
        }
    }
}

// Starts from the whole cube and lets UpdateBox shrink it to the occupied cells.
void InitBoxes(const IMColorHistogram* histogram, IMColorBox* box) {
    *box = IMColorBox{0, kMaxCoordinate, 0, kMaxCoordinate, 0, kMaxCoordinate, 0, 0};
    UpdateBox(histogram, box);
}

// Shrinking red first and then green and blue within the new bounds gives the same bounds as
// the bounding box of all occupied cells, since shrinking never drops an occupied cell; one pass
// over the box therefore finds all three ranges and the count.
void UpdateBox(const IMColorHistogram* histogram, IMColorBox* box) {
    // Out-of-range starting values, so the first occupied cell replaces all of them.
    int32_t lowR = kIMHistogramSide, highR = -1, lowG = kIMHistogramSide, highG = -1;
    int32_t lowB = kIMHistogramSide, highB = -1, occupied = 0;
    for (int32_t b = box->bMin; b <= box->bMax; ++b) {
        for (int32_t g = box->gMin; g <= box->gMax; ++g) {
            const uint16_t* row = histogram->counts + CellIndex(0, g, b);
            for (int32_t r = box->rMin; r <= box->rMax; ++r) {
                if (row[r] == 0) continue;
                ++occupied;
                lowR = std::min(lowR, r);
                highR = std::max(highR, r);
                lowG = std::min(lowG, g);
                highG = std::max(highG, g);
                lowB = std::min(lowB, b);
                highB = std::max(highB, b);
            }
        }
    }
    // An empty box keeps its old bounds and volume but gets a colorCount of zero, so
    // FindBiggestPopulation never picks it.
    if (occupied > 0) {
        if (box->rMin < box->rMax) box->rMin = lowR, box->rMax = highR;
        if (box->gMin < box->gMax) box->gMin = lowG, box->gMax = highG;
        if (box->bMin < box->bMax) box->bMin = lowB, box->bMax = highB;
    }
    // Example: r 0..10, g 0..5, b 0..0 gives 80² + 60² + 0 = 10000. The volume is zero only when
    // the box is a single cell.
    box->volume = Square((box->rMax - box->rMin) * kRedWeight) + Square((box->gMax - box->gMin) * kGreenWeight) +
                  Square((box->bMax - box->bMin) * kBlueWeight);
    box->colorCount = occupied;
}

// boxes must have room for desired entries, and boxes[0] must already be set up by InitBoxes. The
// loop stops early when no box can be split, and it returns the number of boxes made.
int32_t MedianCut(const IMColorHistogram* histogram, IMColorBox* boxes, int32_t desired) {
    int32_t numBoxes = 1;
    while (numBoxes < desired) {
        IMColorBox* chosen =
            desired >= 2 * numBoxes ? FindBiggestPopulation(boxes, numBoxes) : FindBiggestVolume(boxes, numBoxes);
        if (chosen == nullptr) break;
        IMColorBox* added = &boxes[numBoxes];
        *added = IMColorBox{chosen->rMin, chosen->rMax, chosen->gMin, chosen->gMax, chosen->bMin, chosen->bMax, 0, 0};
        const int32_t dR = (chosen->rMax - chosen->rMin) * kRedWeight;
        const int32_t dG = (chosen->gMax - chosen->gMin) * kGreenWeight;
        const int32_t dB = (chosen->bMax - chosen->bMin) * kBlueWeight;
        // Splits the axis with the largest weighted extent at its midpoint. Blue is chosen only
        // when strictly largest, and green wins a tie with red. For example, g 10..20 gives 10..15
        // and 16..20.
        if (dB > dR && dB > dG) {
            const int32_t middle = (chosen->bMin + chosen->bMax) / 2;
            chosen->bMax = middle;
            added->bMin = middle + 1;
        } else if (dG >= dR) {
            const int32_t middle = (chosen->gMin + chosen->gMax) / 2;
            chosen->gMax = middle;
            added->gMin = middle + 1;
        } else {
            const int32_t middle = (chosen->rMin + chosen->rMax) / 2;
            chosen->rMax = middle;
            added->rMin = middle + 1;
        }
        // Both halves are shrunk to their occupied cells and recounted before the next choice.
        UpdateBox(histogram, chosen);
        UpdateBox(histogram, added);
        ++numBoxes;
    }
    return numBoxes;
}

// Writes the count-weighted mean of cell centres, rounded to the nearest value. Cell r covers
// 8-bit values 4r..4r+3, so its centre is 4r+2; cell 50 yields 202, and the largest centre, 254,
// fits in a byte.
void ComputeColor(const IMColorHistogram* histogram, const IMColorBox* box, int32_t index, uint8_t* table) {
    // 64-bit sums: 262,144 cells of up to 65,535 each.
    int64_t total = 0, sumR = 0, sumG = 0, sumB = 0;
    for (int32_t b = box->bMin; b <= box->bMax; ++b) {
        for (int32_t g = box->gMin; g <= box->gMax; ++g) {
            const uint16_t* row = histogram->counts + CellIndex(0, g, b);
            for (int32_t r = box->rMin; r <= box->rMax; ++r) {
                const int64_t count = row[r];
                if (count == 0) continue;
                total += count;
                sumR += count * (r * 4 + 2);
                sumG += count * (g * 4 + 2);
                sumB += count * (b * 4 + 2);
            }
        }
    }
    uint8_t* entry = table + static_cast<int64_t>(index) * 3;
    if (total == 0) {  // only the box of an empty histogram: black keeps the table valid
        entry[0] = entry[1] = entry[2] = 0;
        return;
    }
    entry[0] = static_cast<uint8_t>((sumR + total / 2) / total);
    entry[1] = static_cast<uint8_t>((sumG + total / 2) / total);
    entry[2] = static_cast<uint8_t>((sumB + total / 2) / total);
}

// Writes all desired entries to table, which must hold desired*3 bytes, and writes black for any
// entry past the boxes made. It guarantees at least one black entry by overwriting the last entry
// when none is black. count receives the number of boxes, not desired.
void ColorsToColorTable(const IMColorHistogram* histogram, IMColorBox* boxes, int32_t desired, uint8_t* table,
                        int32_t* count) {
    // A non-positive size writes nothing to the table.
    if (desired <= 0) {
        if (count != nullptr) *count = 0;
        return;
    }
    InitBoxes(histogram, &boxes[0]);
    const int32_t numBoxes = MedianCut(histogram, boxes, desired);
    bool hasBlack = false;
    for (int32_t i = 0; i < desired; ++i) {
        uint8_t* entry = table + static_cast<int64_t>(i) * 3;
        if (i < numBoxes) {
            ComputeColor(histogram, &boxes[i], i, table);
        } else {
            entry[0] = entry[1] = entry[2] = 0;
        }
        hasBlack = hasBlack || (entry[0] == 0 && entry[1] == 0 && entry[2] == 0);
    }
    if (!hasBlack) {
        uint8_t* last = table + static_cast<int64_t>(desired - 1) * 3;
        last[0] = last[1] = last[2] = 0;
    }
    if (count != nullptr) *count = numBoxes;
}

}  // namespace gw::engine
