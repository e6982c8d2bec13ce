#include "NearestColor.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace gw::engine {

NearestColorFinder::NearestColorFinder(const uint8_t* table, int32_t numColors, int32_t excludedIndex)
    : table_(table), numColors_(std::clamp(numColors, 0, 256)), excludedIndex_(excludedIndex), cells_(kNumCells) {}

void NearestColorFinder::BuildCell(int32_t cell, int32_t cellR, int32_t cellG, int32_t cellB) {
  const int32_t low[3] = {cellR << kCellShift, cellG << kCellShift, cellB << kCellShift};
  const int32_t cellSize = 1 << kCellShift;
  std::array<int32_t, 256> minDistance{};
  int32_t bestMaxDistance = INT32_MAX;
  for (int32_t i = 0; i < numColors_; ++i) {
    if (i == excludedIndex_) continue;
    int32_t nearest = 0, farthest = 0;
    for (int32_t axis = 0; axis < 3; ++axis) {
      const int32_t value = table_[i * 3 + axis];
      const int32_t lo = low[axis], hi = low[axis] + cellSize - 1;
      const int32_t below = value < lo ? lo - value : (value > hi ? value - hi : 0);
      const int32_t across = std::max(std::abs(value - lo), std::abs(value - hi));
      nearest += below * below;
      farthest += across * across;
    }
    minDistance[i] = nearest;
    bestMaxDistance = std::min(bestMaxDistance, farthest);
  }
  // An entry whose nearest point is farther than some entry's farthest point never wins,
  // not even on a tie; all others stay, in index order.
  CellRange& range = cells_[cell];
  range.begin = static_cast<int32_t>(candidates_.size());
  for (int32_t i = 0; i < numColors_; ++i) {
    if (i != excludedIndex_ && minDistance[i] <= bestMaxDistance) candidates_.push_back(static_cast<uint8_t>(i));
  }
  range.end = static_cast<int32_t>(candidates_.size());
}

int32_t NearestColorFinder::Find(uint8_t red, uint8_t green, uint8_t blue) {
  const uint32_t key = (uint32_t{red} << 16) | (uint32_t{green} << 8) | blue;
  if (key == lastKey_) return lastIndex_;
  const int32_t cellR = red >> kCellShift, cellG = green >> kCellShift, cellB = blue >> kCellShift;
  const int32_t cell = (cellR * kCellsPerAxis + cellG) * kCellsPerAxis + cellB;
  if (cells_[cell].begin < 0) BuildCell(cell, cellR, cellG, cellB);
  const CellRange& range = cells_[cell];
  int32_t best = range.begin < range.end ? candidates_[range.begin] : 0;
  int32_t bestDistance = INT32_MAX;
  for (int32_t c = range.begin; c < range.end; ++c) {
    const uint8_t* entry = table_ + candidates_[c] * 3;
    const int32_t dr = int32_t{red} - entry[0], dg = int32_t{green} - entry[1], db = int32_t{blue} - entry[2];
    const int32_t distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = candidates_[c];
    }
  }
  lastKey_ = key;
  lastIndex_ = best;
  return best;
}

}  // namespace gw::engine
