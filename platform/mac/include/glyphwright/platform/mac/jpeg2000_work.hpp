#pragma once
// The work a JPEG 2000 codestream asks of the decoder before a byte of image
// data counts: read from its coding style segments, never by decoding.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace gw::platform::mac {

// The image and tile grid of the size segment, already checked there.
struct Jpeg2000Grid {
    std::uint32_t right = 0, bottom = 0, left = 0, top = 0;
    std::uint32_t tileWidth = 0, tileHeight = 0, tileLeft = 0, tileTop = 0;
    std::uint16_t components = 0;
    std::uint64_t columns = 0, rows = 0;
};

struct Jpeg2000Work {
    // The packet places the decoder steps through and keeps a flag for, each
    // tile at its own worst: (layers + 1) x (progression changes + 1) x
    // components x resolutions x the most precincts across x the most down.
    std::uint64_t packets = 0;
    // The code-blocks the decoder sets up, each tile by the largest count any
    // of its components' coding styles gives.
    std::uint64_t codeBlocks = 0;
};

// Setting up a code-block costs the decoder about as much time as stepping
// through this many packet places.
inline constexpr std::uint64_t kJpeg2000CodeBlockWeight = 8;

// Both counts in packet places (the most a 64-bit count holds, past it).
inline std::uint64_t Jpeg2000WorkUnits(const Jpeg2000Work& work) {
    if (work.codeBlocks > (UINT64_MAX - work.packets) / kJpeg2000CodeBlockWeight) return UINT64_MAX;
    return work.packets + work.codeBlocks * kJpeg2000CodeBlockWeight;
}

// Takes a stream's work from what is left of a budget; false, taking
// nothing, when it is more.
inline bool TakeJpeg2000Work(const Jpeg2000Work& work, std::uint64_t& left) {
    const std::uint64_t units = Jpeg2000WorkUnits(work);
    if (units > left) return false;
    left -= units;
    return true;
}

// Tile-parts a codestream may have; an icon image's stream has one or a few
// per tile.
inline constexpr std::uint64_t kMaxJpeg2000TileParts = 16384;

// The work of the codestream from `offset`, the marker after its size
// segment, to its end: the main header's and every tile-part header's COD,
// COC and POC segments, each tile-part skipped by its length. Where headers
// set one component's coding more than once, the costliest setting counts,
// whichever the decoder keeps. None when a segment is cut short or lies about
// its length, a header holds a second COD or a second COC of one component
// (one of each is all a header may hold), a tile-part's tile lies or its length ends inside its header
// (one that runs past the end is read to the end), the main header has no COD
// or no tile-part follows, a value is out of its range (more than 32 levels,
// code-blocks past 1024 samples a side or 4096 in all, a precinct of one
// sample above the lowest resolution, no layer), or there are more than
// kMaxJpeg2000TileParts tile-parts; none either for a grid of no tile or more
// than kMaxJpeg2000Tiles, or of no component or more than
// kMaxJpeg2000Components.
std::optional<Jpeg2000Work> ReadJpeg2000Work(std::span<const std::uint8_t> codestream, std::size_t offset,
                                             const Jpeg2000Grid& grid);

}  // namespace gw::platform::mac
