#include "NearestColor.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace gw::engine {

NearestColorFinder::NearestColorFinder(const uint8_t* table, int32_t numColors, int32_t excludedIndex)
    : table_(table), numColors_(std::clamp(numColors, 0, 256)), excludedIndex_(excludedIndex), cells_(kNumCells) {
  // Per axis and cell position, each entry's squared distance to the nearest and the farthest
  // value of the cell's range on that axis; a cell's bounds are then sums of three of them.
  axisDistances_.resize(size_t(3) * kCellsPerAxis * numColors_);
  for (int32_t axis = 0; axis < 3; ++axis) {
    for (int32_t position = 0; position < kCellsPerAxis; ++position) {
      const int32_t lo = position << kCellShift, hi = lo + (1 << kCellShift) - 1;
      AxisDistance* row = &axisDistances_[(size_t(axis) * kCellsPerAxis + position) * numColors_];
      for (int32_t i = 0; i < numColors_; ++i) {
        const int32_t value = table_[i * 3 + axis];
        const int32_t below = value < lo ? lo - value : (value > hi ? value - hi : 0);
        const int32_t across = std::max(std::abs(value - lo), std::abs(value - hi));
        row[i] = AxisDistance{below * below, across * across};
      }
    }
  }
}

void NearestColorFinder::BuildCell(int32_t cell, int32_t cellR, int32_t cellG, int32_t cellB) {
  const AxisDistance* red = &axisDistances_[(size_t(0) * kCellsPerAxis + cellR) * numColors_];
  const AxisDistance* green = &axisDistances_[(size_t(1) * kCellsPerAxis + cellG) * numColors_];
  const AxisDistance* blue = &axisDistances_[(size_t(2) * kCellsPerAxis + cellB) * numColors_];
  std::array<int32_t, 256> lowerBounds{};
  int32_t bestMaxDistance = INT32_MAX;
  for (int32_t i = 0; i < numColors_; ++i) {
    lowerBounds[i] = red[i].nearest + green[i].nearest + blue[i].nearest;
    const int32_t farthest = red[i].farthest + green[i].farthest + blue[i].farthest;
    if (i != excludedIndex_ && farthest < bestMaxDistance) bestMaxDistance = farthest;
  }
  // An entry whose nearest point is farther than some entry's farthest point never wins, not even
  // on a tie; the others are kept, closest to the cell first (insertion sort: few, and stable).
  const size_t begin = candidates_.size();
  for (int32_t i = 0; i < numColors_; ++i) {
    if (i == excludedIndex_ || lowerBounds[i] > bestMaxDistance) continue;
    const Candidate candidate{lowerBounds[i] << 8, table_[i * 3], table_[i * 3 + 1], table_[i * 3 + 2], uint8_t(i)};
    candidates_.push_back(candidate);
    size_t at = candidates_.size() - 1;
    while (at > begin && candidates_[at - 1].lowerBoundKey > candidate.lowerBoundKey) {
      candidates_[at] = candidates_[at - 1];
      --at;
    }
    candidates_[at] = candidate;
  }
  cells_[cell] = CellRange{int32_t(begin), int32_t(candidates_.size())};
}

}  // namespace gw::engine
