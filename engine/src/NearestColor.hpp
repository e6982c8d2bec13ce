// Exact nearest-colour search over a colour table: smallest sum of squared channel differences,
// lowest index on ties. The colour cube is split into cells of 32, 16 and 4 values a side, each
// filled in on first use with the entries that can be nearest to some colour inside it, taken from
// the list of the larger cell around it. A fine cell (4 a side) keeps one or two entries in nearly
// all cases, with one bit per colour inside it that says which of the two is nearest there.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace gw::engine {

class NearestColorFinder {
public:
    // excludedIndex: an entry that never wins (-1 for none). The finder keeps its own copy of the table.
    NearestColorFinder(const uint8_t* table, int32_t numColors, int32_t excludedIndex);

    // True when the finder was made for these table bytes and this excluded entry.
    bool IsFor(const uint8_t* table, int32_t numColors, int32_t excludedIndex) const;

    // Gives back the room its tables grew into but did not fill; called after a loop over pixels,
    // as kept finders would otherwise hold up to twice the memory they use.
    void ReleaseSpareMemory();

    struct Entry {
        uint8_t red, green, blue;
        uint8_t index;
    };
    static_assert(sizeof(Entry) == 4, "an entry is copied as four bytes");

    class Lookup;

private:
    static constexpr int32_t kMiddleShift = 5;  // cells of 32 values a side
    static constexpr int32_t kNumMiddleCells = 1 << (3 * (8 - kMiddleShift));
    static constexpr int32_t kCellShift = 4;  // cells of 16 values a side
    static constexpr int32_t kCellsPerAxis = 256 >> kCellShift;
    static constexpr int32_t kNumCells = kCellsPerAxis * kCellsPerAxis * kCellsPerAxis;
    static constexpr int32_t kFineShift = 2;  // fine cells of 4 values a side
    static constexpr int32_t kFinePerAxis = 1 << (kCellShift - kFineShift);
    static constexpr int32_t kFineBits = 3 * (kCellShift - kFineShift);
    static constexpr uint32_t kFineMask = (1u << kFineBits) - 1;
    static constexpr int32_t kColorBits = 3 * kFineShift;  // the colour inside its fine cell
    static constexpr uint32_t kColorMask = (1u << kColorBits) - 1;
    using LongCell = std::array<uint8_t, kColorMask + 1>;

    // Per channel and value, its part of a colour's place: the cell in the top bits, then the fine
    // cell inside it, then the colour inside the fine cell (kColorBits); the three parts or'ed
    // together give the whole place.
    static constexpr std::array<std::array<uint32_t, 256>, 3> kPlaces = [] {
        std::array<std::array<uint32_t, 256>, 3> places{};
        for (uint32_t axis = 0; axis < 3; ++axis) {
            const uint32_t weight = 2 - axis;  // red changes slowest
            for (uint32_t value = 0; value < 256; ++value) {
                const uint32_t cell = (value >> kCellShift) << (weight * (8 - kCellShift));
                const uint32_t fine = ((value >> kFineShift) & (kFinePerAxis - 1))
                                      << (weight * (kCellShift - kFineShift));
                const uint32_t color = (value & ((1u << kFineShift) - 1)) << (weight * kFineShift);
                places[axis][value] = (((cell << kFineBits) | fine) << kColorBits) | color;
            }
        }
        return places;
    }();

    // Distance and index in one key, so the smallest key is the nearest entry with the lowest index.
    static int32_t Key(const Entry& e, int32_t red, int32_t green, int32_t blue) {
        const int32_t dr = red - e.red, dg = green - e.green, db = blue - e.blue;
        return ((dr * dr + dg * dg + db * db) << 8) | e.index;
    }

    // The one or two entries that can be nearest inside the fine cell, in index order (a lone entry
    // twice), and per colour of the cell (the kColorBits of its place) whether the second is nearer.
    // A first index above the second marks a cell not built yet (number 0) or one with more
    // candidates, whose nearest index per colour is in longCells_[number - 1]; the number is in
    // words[0]. The bits are read and written as one 64-bit number, so one shift finds a colour's;
    // they are kept as two words so that a cell takes 12 bytes, not 16.
    struct FineCell {
        std::array<uint32_t, 2> words{0, 0};
        std::array<uint8_t, 2> indices{1, 0};
        uint64_t Bits() const {
            uint64_t bits;
            std::memcpy(&bits, words.data(), sizeof bits);
            return bits;
        }
        void SetBits(uint64_t bits) { std::memcpy(words.data(), &bits, sizeof bits); }
        bool IsMarker() const { return indices[0] > indices[1]; }
        uint32_t MarkerNumber() const { return words[0]; }
        uint8_t Nearest(uint32_t color) const { return indices[(Bits() >> color) & 1]; }
    };
    static_assert(kColorMask == 63, "a fine cell's colours have one bit each in 64");

    struct Range {
        int32_t begin = 0;
        int32_t end = 0;
    };

    // A box of colours, inclusive bounds per channel.
    struct Box {
        std::array<int32_t, 3> low, high;
    };

    Range MiddleList(int32_t red, int32_t green, int32_t blue);
    int32_t AddBlock(uint32_t cell);
    int32_t UniformBlock(const Entry& owner);
    uint8_t FindSlowly(uint32_t place, uint8_t red, uint8_t green, uint8_t blue);
    FineCell BuildFineCell(std::size_t fineCell, uint8_t red, uint8_t green, uint8_t blue);

    std::array<uint8_t, 256 * 3> table_{};
    std::array<Entry, 256> byIndex_{};  // every entry of the table (black past its end), by index
    int32_t numColors_;
    int32_t excludedIndex_;
    std::vector<Entry> entries_;      // all that take part
    std::vector<Range> middleLists_;  // per cell of 32 a side: its candidates in middleEntries_, -1 until built
    std::vector<Entry> middleEntries_;
    std::vector<int32_t> blocks_;      // per cell: where its 64 fine cells start in fineCells_, -1 until used
    std::vector<FineCell> fineCells_;  // blocks of 64
    std::vector<Range> blockLists_;    // per block: the candidates of its cell in cellLists_
    std::vector<Entry> cellLists_;
    std::array<int32_t, 256> uniformBlocks_;  // per entry: the block of cells that entry wholly owns, or -1
    std::vector<Entry> fineEntries_;          // the candidates of the fine cell being built
    std::vector<LongCell> longCells_;         // fine cells with more than two candidates: the nearest index per colour
};

// Finds nearest entries for a loop over pixels: the nearest entry's index, whose colour ColorOf
// gives. It keeps the finder's tables as plain pointers, which the compiler holds in registers
// although the loop writes bytes that could otherwise alias them; a lookup that builds cells takes
// the refreshed pointers.
class NearestColorFinder::Lookup {
public:
    explicit Lookup(NearestColorFinder& finder) : finder_(finder), byIndex_(finder.byIndex_.data()) { Refresh(); }

    // Inlined into the pixel loops: a call per pixel costs as much as the lookup.
    [[gnu::always_inline]] uint8_t Find(uint8_t red, uint8_t green, uint8_t blue) {
        const uint32_t place = kPlaces[0][red] | kPlaces[1][green] | kPlaces[2][blue];
        const int32_t block = blocks_[place >> (kFineBits + kColorBits)];
        if (block >= 0) {
            const FineCell& fine = fineCells_[std::size_t(block) + ((place >> kColorBits) & kFineMask)];
            if (!fine.IsMarker()) {
                return fine.Nearest(place & kColorMask);
            }
            if (const uint32_t number = fine.MarkerNumber(); number != 0) {
                return longCells_[number - 1][place & kColorMask];
            }
        }
        const uint8_t found = finder_.FindSlowly(place, red, green, blue);
        Refresh();
        return found;
    }

    // The nearest entry to a pixel's colour (its alpha left out). Artwork is mostly runs of one
    // colour (flat areas, clear surroundings whose colour bytes repeat): a pixel of the colour
    // looked up last takes that index without a search.
    [[gnu::always_inline]] uint8_t FindPixel(const uint8_t* pixel) {
        const uint32_t color = ColorBits(pixel);
        if (color != lastColor_) {
            lastColor_ = color;
            lastIndex_ = Find(pixel[0], pixel[1], pixel[2]);
        }
        return lastIndex_;
    }

    // The entry of an index (black with that index past the table's end).
    const Entry& ColorOf(uint8_t index) const { return byIndex_[index]; }

private:
    // A pixel's three colour bytes in one number, from one load of its four bytes.
    static uint32_t ColorBits(const uint8_t* pixel) {
        uint32_t bytes;
        std::memcpy(&bytes, pixel, 4);
        return bytes & (std::endian::native == std::endian::little ? 0x00ffffffu : 0xffffff00u);
    }

    void Refresh() {
        blocks_ = finder_.blocks_.data();
        fineCells_ = finder_.fineCells_.data();
        longCells_ = finder_.longCells_.data();
    }

    NearestColorFinder& finder_;
    const Entry* byIndex_;
    const int32_t* blocks_;
    const FineCell* fineCells_;
    const LongCell* longCells_;
    uint32_t lastColor_ = UINT32_MAX;  // the colour of no pixel: the first pixel is searched
    uint8_t lastIndex_ = 0;
};

// The finder for this table and excluded entry, kept for later calls with the same table bytes.
// The few most recently used finders are kept (per thread); a changed table gets a new finder.
NearestColorFinder& FinderForTable(const uint8_t* table, int32_t numColors, int32_t excludedIndex);

}  // namespace gw::engine
