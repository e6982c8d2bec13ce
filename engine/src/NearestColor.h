// Exact nearest-colour search over a colour table: smallest sum of squared channel differences,
// lowest index on ties. Each cell of a grid over the colour cube keeps, built on first use, the
// entries that can be nearest to some colour of the cell, ordered by their distance to the cell,
// so a lookup compares only a few of them and stops once no farther entry can win.
#pragma once

#include <climits>
#include <cstdint>
#include <vector>

namespace gw::engine {

class NearestColorFinder {
 public:
  // excludedIndex: an entry that never wins (-1 for none). table must outlive the finder.
  NearestColorFinder(const uint8_t* table, int32_t numColors, int32_t excludedIndex);

  int32_t Find(uint8_t red, uint8_t green, uint8_t blue) {
    const uint32_t key = (uint32_t{red} << 16) | (uint32_t{green} << 8) | blue;
    if (key == lastKey_) return lastIndex_;
    const int32_t cellR = red >> kCellShift, cellG = green >> kCellShift, cellB = blue >> kCellShift;
    const int32_t cell = (cellR * kCellsPerAxis + cellG) * kCellsPerAxis + cellB;
    if (cells_[cell].begin < 0) BuildCell(cell, cellR, cellG, cellB);
    const CellRange range = cells_[cell];
    // Distance and index in one key, so the smallest key is the nearest entry with the lowest index.
    int32_t bestKey = INT32_MAX;
    for (const Candidate *c = candidates_.data() + range.begin, *end = candidates_.data() + range.end; c != end; ++c) {
      // Closest to the cell first: once even the closest possible distance is larger, none can win.
      if (c->lowerBoundKey > bestKey) break;
      const int32_t dr = red - c->red, dg = green - c->green, db = blue - c->blue;
      const int32_t candidateKey = ((dr * dr + dg * dg + db * db) << 8) | c->index;
      bestKey = candidateKey < bestKey ? candidateKey : bestKey;
    }
    const int32_t best = bestKey == INT32_MAX ? 0 : bestKey & 0xff;
    lastKey_ = key;
    lastIndex_ = best;
    return best;
  }

 private:
  static constexpr int32_t kCellShift = 4;
  static constexpr int32_t kCellsPerAxis = 256 >> kCellShift;
  static constexpr int32_t kNumCells = kCellsPerAxis * kCellsPerAxis * kCellsPerAxis;

  struct Candidate {
    int32_t lowerBoundKey;  // smallest squared distance from the entry to any colour of the cell, << 8
    uint8_t red, green, blue;
    uint8_t index;
  };

  struct AxisDistance {
    int32_t nearest;
    int32_t farthest;
  };

  struct CellRange {
    int32_t begin = -1;  // -1 until built
    int32_t end = 0;
  };

  void BuildCell(int32_t cell, int32_t cellR, int32_t cellG, int32_t cellB);

  const uint8_t* table_;
  int32_t numColors_;
  int32_t excludedIndex_;
  std::vector<AxisDistance> axisDistances_;
  std::vector<CellRange> cells_;
  std::vector<Candidate> candidates_;
  uint32_t lastKey_ = UINT32_MAX;
  int32_t lastIndex_ = 0;
};

}  // namespace gw::engine
