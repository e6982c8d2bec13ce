#include "NearestColor.hpp"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

namespace gw::engine {
namespace {

// Enough for the Mac and the Windows tables of every depth, or the tables of a few adaptive slots.
constexpr size_t kKeptFinders = 8;

// Past this many candidates a box is not thinned pair by pair (the cost grows with the square).
constexpr size_t kMostCandidatesToThin = 32;

int32_t SquaredLength(int32_t red, int32_t green, int32_t blue) { return red * red + green * green + blue * blue; }

// Squared distances from the entry to the nearest and to the farthest colour of the box.
template <typename Entry, typename Box>
std::pair<int32_t, int32_t> DistancesToBox(const Entry& e, const Box& box) {
    const int32_t values[3] = {e.red, e.green, e.blue};
    int32_t nearest = 0, farthest = 0;
    for (int32_t axis = 0; axis < 3; ++axis) {
        const int32_t value = values[axis], lo = box.low[axis], hi = box.high[axis];
        const int32_t outside = value < lo ? lo - value : (value > hi ? value - hi : 0);
        const int32_t across = std::max(std::abs(value - lo), std::abs(value - hi));
        nearest += outside * outside;
        farthest += across * across;
    }
    return {nearest, farthest};
}

// True when `winner` is nearest before `loser` for every colour of the box, ties included.
// The difference of the two squared distances, |p - l|^2 - |p - w|^2 = |l|^2 - |w|^2 - 2 p.(l - w),
// is linear in p, so its least value over the box is found at the corner picked axis by axis.
template <typename Entry, typename Box>
bool Dominates(const Entry& winner, const Entry& loser, const Box& box) {
    const int32_t dr = loser.red - winner.red, dg = loser.green - winner.green, db = loser.blue - winner.blue;
    const int32_t least = SquaredLength(loser.red, loser.green, loser.blue) -
                          SquaredLength(winner.red, winner.green, winner.blue) -
                          2 * (dr * (dr > 0 ? box.high[0] : box.low[0]) + dg * (dg > 0 ? box.high[1] : box.low[1]) +
                               db * (db > 0 ? box.high[2] : box.low[2]));
    return winner.index < loser.index ? least >= 0 : least > 0;
}

// How a candidate list is cut down beyond the entries that the owner of the box beats everywhere:
// by distance bounds (cheap per entry, for large boxes and long lists) or pair by pair (for the few
// candidates of a fine cell, at a cost that grows with the square).
enum class Thinning { kByBounds, kPairByPair };

// Appends to `out` the entries of [from, to) (at most 256, not none) that can be nearest to some
// colour of the box. The entry nearest to the box's low corner, its owner if any entry owns it, is
// always among them, and is alone when it owns the whole box.
template <typename Entry, typename Box>
void KeepPossibleWinners(const Entry* from, const Entry* to, const Box& box, Thinning thinning,
                         std::vector<Entry>& out) {
    const Entry* owner = from;
    int32_t ownerKey = INT32_MAX;
    for (const Entry* e = from; e != to; ++e) {
        const int32_t key =
            (SquaredLength(box.low[0] - e->red, box.low[1] - e->green, box.low[2] - e->blue) << 8) | e->index;
        if (key < ownerKey) ownerKey = key, owner = e;
    }
    // An entry whose nearest colour of the box is farther than another's farthest one never wins.
    const bool byBounds = thinning == Thinning::kByBounds;
    std::array<int32_t, 256> nearest;  // read only when filled in, by bounds
    int32_t leastFarthest = INT32_MAX;
    if (byBounds) {
        for (const Entry* e = from; e != to; ++e) {
            const auto [near, far] = DistancesToBox(*e, box);
            nearest[e - from] = near;
            leastFarthest = std::min(leastFarthest, far);
        }
    }
    const size_t begin = out.size();
    for (const Entry* e = from; e != to; ++e) {
        if (e == owner || ((!byBounds || nearest[e - from] <= leastFarthest) && !Dominates(*owner, *e, box))) {
            out.push_back(*e);
        }
    }
    const size_t kept = out.size() - begin;
    if (thinning != Thinning::kPairByPair || kept <= 2 || kept > kMostCandidatesToThin) return;
    // Entries beaten everywhere in the box by another candidate never win; dropping one is safe even
    // when its rival is dropped too, as whatever beats the rival beats it as well.
    std::array<Entry, kMostCandidatesToThin> pool;
    std::copy(out.begin() + ptrdiff_t(begin), out.end(), pool.begin());
    out.resize(begin);
    for (size_t i = 0; i < kept; ++i) {
        bool beaten = false;
        for (size_t rival = 0; rival < kept && !beaten; ++rival)
            beaten = rival != i && Dominates(pool[rival], pool[i], box);
        if (!beaten) out.push_back(pool[i]);
    }
}

template <typename Box>
Box AlignedBox(int32_t red, int32_t green, int32_t blue, int32_t shift) {
    const int32_t side = 1 << shift;
    Box box;
    box.low = {red >> shift << shift, green >> shift << shift, blue >> shift << shift};
    for (int32_t axis = 0; axis < 3; ++axis) box.high[axis] = box.low[axis] + side - 1;
    return box;
}

}  // namespace

NearestColorFinder::NearestColorFinder(const uint8_t* table, int32_t numColors, int32_t excludedIndex)
    : numColors_(std::clamp(numColors, 0, 256)),
      excludedIndex_(excludedIndex),
      middleLists_(kNumMiddleCells, Range{-1, -1}),
      blocks_(kNumCells, -1) {
    if (numColors_ > 0) std::memcpy(table_.data(), table, size_t(numColors_) * 3);
    for (int32_t i = 0; i < 256; ++i)
        byIndex_[i] = Entry{table_[i * 3], table_[i * 3 + 1], table_[i * 3 + 2], uint8_t(i)};
    for (int32_t i = 0; i < numColors_; ++i) {
        if (i != excludedIndex_) entries_.push_back(byIndex_[i]);
    }
    uniformBlocks_.fill(-1);
}

bool NearestColorFinder::IsFor(const uint8_t* table, int32_t numColors, int32_t excludedIndex) const {
    return std::clamp(numColors, 0, 256) == numColors_ && excludedIndex == excludedIndex_ &&
           (numColors_ == 0 || std::memcmp(table, table_.data(), size_t(numColors_) * 3) == 0);
}

void NearestColorFinder::ReleaseSpareMemory() {
    // Only a tenth or more of spare room is worth a copy.
    auto release = [](auto& table) {
        if (table.capacity() - table.size() > table.size() / 10) table.shrink_to_fit();
    };
    release(fineCells_);
    release(longCells_);
    release(cellLists_);
    release(middleEntries_);
}

NearestColorFinder::Range NearestColorFinder::MiddleList(int32_t red, int32_t green, int32_t blue) {
    constexpr int32_t kLowBits = 8 - kMiddleShift;
    Range& range = middleLists_[((red >> kMiddleShift << kLowBits) + (green >> kMiddleShift)) << kLowBits |
                                (blue >> kMiddleShift)];
    if (range.begin < 0) {
        range.begin = int32_t(middleEntries_.size());
        if (!entries_.empty()) {
            KeepPossibleWinners(entries_.data(), entries_.data() + entries_.size(),
                                AlignedBox<Box>(red, green, blue, kMiddleShift), Thinning::kByBounds, middleEntries_);
        }
        range.end = int32_t(middleEntries_.size());
    }
    return range;
}

int32_t NearestColorFinder::AddBlock(uint32_t cell) {
    const int32_t red = int32_t(cell / (kCellsPerAxis * kCellsPerAxis)) << kCellShift;
    const int32_t green = int32_t(cell / kCellsPerAxis % kCellsPerAxis) << kCellShift;
    const int32_t blue = int32_t(cell % kCellsPerAxis) << kCellShift;
    const Range middle = MiddleList(red, green, blue);
    int32_t block;
    if (middle.begin == middle.end) {
        block = UniformBlock(byIndex_[0]);  // no entry takes part: index 0
    } else {
        const size_t begin = cellLists_.size();
        KeepPossibleWinners(middleEntries_.data() + middle.begin, middleEntries_.data() + middle.end,
                            AlignedBox<Box>(red, green, blue, kCellShift), Thinning::kByBounds, cellLists_);
        if (cellLists_.size() - begin == 1) {
            const Entry owner = cellLists_.back();
            cellLists_.pop_back();
            block = UniformBlock(owner);
        } else {
            block = int32_t(fineCells_.size());
            fineCells_.resize(fineCells_.size() + kFineMask + 1);
            blockLists_.push_back(Range{int32_t(begin), int32_t(cellLists_.size())});
        }
    }
    blocks_[cell] = block;
    return block;
}

// Cells that one entry wholly owns share one block of fine cells naming only that entry.
int32_t NearestColorFinder::UniformBlock(const Entry& owner) {
    int32_t& block = uniformBlocks_[owner.index];
    if (block < 0) {
        block = int32_t(fineCells_.size());
        fineCells_.resize(fineCells_.size() + kFineMask + 1, FineCell{{0, 0}, {owner.index, owner.index}});
        blockLists_.push_back(Range{});
    }
    return block;
}

// Lookups in cells not built yet.
uint8_t NearestColorFinder::FindSlowly(uint32_t place, uint8_t red, uint8_t green, uint8_t blue) {
    const uint32_t cell = place >> (kFineBits + kColorBits);
    int32_t block = blocks_[cell];
    if (block < 0) block = AddBlock(cell);
    const size_t fineCell = size_t(block) + ((place >> kColorBits) & kFineMask);
    FineCell fine = fineCells_[fineCell];
    if (fine.IsMarker() && fine.MarkerNumber() == 0)
        fine = fineCells_[fineCell] = BuildFineCell(fineCell, red, green, blue);
    const uint32_t color = place & kColorMask;
    return fine.IsMarker() ? longCells_[fine.MarkerNumber() - 1][color] : fine.Nearest(color);
}

NearestColorFinder::FineCell NearestColorFinder::BuildFineCell(size_t fineCell, uint8_t red, uint8_t green,
                                                               uint8_t blue) {
    // Blocks of other cells than uniform ones always list two candidates or more.
    const Range range = blockLists_[fineCell >> kFineBits];
    const Box box = AlignedBox<Box>(red, green, blue, kFineShift);
    fineEntries_.clear();
    KeepPossibleWinners(cellLists_.data() + range.begin, cellLists_.data() + range.end, box, Thinning::kPairByPair,
                        fineEntries_);
    FineCell fine;
    // Each colour of the cell in the order of the kColorBits of its place: red slowest, blue fastest.
    auto forEachColor = [&box](auto&& visit) {
        uint32_t color = 0;
        for (int32_t r = box.low[0]; r <= box.high[0]; ++r) {
            for (int32_t g = box.low[1]; g <= box.high[1]; ++g) {
                for (int32_t b = box.low[2]; b <= box.high[2]; ++b) visit(color++, r, g, b);
            }
        }
    };
    if (fineEntries_.size() <= 2) {
        Entry first = fineEntries_.front(), second = fineEntries_.back();
        if (first.index > second.index) std::swap(first, second);
        fine.indices = {first.index, second.index};
        // Set where the second entry is strictly nearer: a tie goes to the first, lower index.
        uint64_t secondNearer = 0;
        forEachColor([&](uint32_t color, int32_t r, int32_t g, int32_t b) {
            if (Key(second, r, g, b) < Key(first, r, g, b)) secondNearer |= uint64_t{1} << color;
        });
        fine.SetBits(secondNearer);
        return fine;
    }
    LongCell& nearest = longCells_.emplace_back();
    forEachColor([&](uint32_t color, int32_t r, int32_t g, int32_t b) {
        int32_t bestKey = INT32_MAX;
        for (const Entry& e : fineEntries_) {
            const int32_t key = Key(e, r, g, b);
            if (key < bestKey) bestKey = key, nearest[color] = e.index;
        }
    });
    fine.indices = {1, 0};
    fine.words = {uint32_t(longCells_.size()), 0};
    return fine;
}

NearestColorFinder& FinderForTable(const uint8_t* table, int32_t numColors, int32_t excludedIndex) {
    // Most recently used first.
    thread_local std::vector<std::unique_ptr<NearestColorFinder>> kept;
    const auto found = std::find_if(kept.begin(), kept.end(),
                                    [&](const auto& finder) { return finder->IsFor(table, numColors, excludedIndex); });
    if (found != kept.end()) {
        std::rotate(kept.begin(), found, found + 1);
    } else {
        if (kept.size() == kKeptFinders) kept.pop_back();
        kept.insert(kept.begin(), std::make_unique<NearestColorFinder>(table, numColors, excludedIndex));
    }
    return *kept.front();
}

}  // namespace gw::engine
