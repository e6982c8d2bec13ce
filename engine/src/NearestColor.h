// Exact nearest-colour search over a colour table: smallest sum of squared channel differences,
// lowest index on ties. Each cell of a 16x16x16 grid keeps, built on first use, the entries that
// can be nearest to some colour of the cell, so a lookup compares only those.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace gw::engine {

class NearestColorFinder {
 public:
  // excludedIndex: an entry that never wins (-1 for none). table must outlive the finder.
  NearestColorFinder(const uint8_t* table, int32_t numColors, int32_t excludedIndex);

  int32_t Find(uint8_t red, uint8_t green, uint8_t blue);

 private:
  static constexpr int32_t kCellShift = 4;
  static constexpr int32_t kCellsPerAxis = 256 >> kCellShift;
  static constexpr int32_t kNumCells = kCellsPerAxis * kCellsPerAxis * kCellsPerAxis;

  struct CellRange {
    int32_t begin = -1;  // -1 until built
    int32_t end = 0;
  };

  void BuildCell(int32_t cell, int32_t cellR, int32_t cellG, int32_t cellB);

  const uint8_t* table_;
  int32_t numColors_;
  int32_t excludedIndex_;
  std::vector<CellRange> cells_;
  std::vector<uint8_t> candidates_;  // entry indices, ascending within a cell
  uint32_t lastKey_ = UINT32_MAX;
  int32_t lastIndex_ = 0;
};

}  // namespace gw::engine
