#include "glyphwright/platform/mac/jpeg2000_work.hpp"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <vector>

#include "glyphwright/platform/byte_order.hpp"
#include "glyphwright/platform/mac/jpeg2000_codec.hpp"

namespace gw::platform::mac {
namespace {

constexpr std::uint16_t kStartOfTilePart = 0xFF90;
constexpr std::uint16_t kStartOfData = 0xFF93;
constexpr std::uint16_t kEndOfCodestream = 0xFFD9;
constexpr std::uint16_t kCodingStyle = 0xFF52;
constexpr std::uint16_t kComponentCodingStyle = 0xFF53;
constexpr std::uint16_t kProgressionChange = 0xFF5F;
constexpr std::size_t kProgressionChangeBytes = 7;  // with one byte per component index
constexpr std::uint8_t kMaxLevels = 32;
constexpr std::uint8_t kLargestPrecinct = 15;

std::uint64_t SaturatingProduct(std::initializer_list<std::uint64_t> factors) {
    std::uint64_t product = 1;
    for (const std::uint64_t factor : factors) {
        if (__builtin_mul_overflow(product, factor, &product)) return UINT64_MAX;
    }
    return product;
}

std::uint64_t SaturatingSum(std::uint64_t a, std::uint64_t b) { return b > UINT64_MAX - a ? UINT64_MAX : a + b; }

std::uint64_t CeilShift(std::uint64_t value, unsigned shift) {
    return (value + (std::uint64_t{1} << shift) - 1) >> shift;
}

// The cells of a grid of 2^exponent that [begin, end) touches.
std::uint64_t Cells(std::uint64_t begin, std::uint64_t end, unsigned exponent) {
    return begin >= end ? 0 : CeilShift(end, exponent) - (begin >> exponent);
}

// What a COD or COC segment sets for a component: its levels, code-block and
// precinct sizes as exponents of 2.
struct Decomposition {
    std::uint8_t levels = 0;
    std::uint8_t blockWidth = 0, blockHeight = 0;
    std::array<std::uint8_t, kMaxLevels + 1> precinctWidth{}, precinctHeight{};
};

// The decomposition fields that end a COD or COC segment, which must end with them.
std::optional<Decomposition> ReadDecomposition(std::span<const std::uint8_t> fields, bool precinctsGiven) {
    if (fields.size() < 5) return std::nullopt;
    Decomposition d;
    d.levels = fields[0];
    if (d.levels > kMaxLevels || fields[1] > 8 || fields[2] > 8 || fields[1] + fields[2] > 8) return std::nullopt;
    d.blockWidth = static_cast<std::uint8_t>(fields[1] + 2);
    d.blockHeight = static_cast<std::uint8_t>(fields[2] + 2);
    if (fields.size() != 5 + (precinctsGiven ? d.levels + 1u : 0u)) return std::nullopt;
    d.precinctWidth.fill(kLargestPrecinct);
    d.precinctHeight.fill(kLargestPrecinct);
    for (std::size_t r = 0; precinctsGiven && r <= d.levels; ++r) {
        d.precinctWidth[r] = fields[5 + r] & 0x0F;
        d.precinctHeight[r] = fields[5 + r] >> 4;
        if (r > 0 && (d.precinctWidth[r] == 0 || d.precinctHeight[r] == 0)) return std::nullopt;
    }
    return d;
}

struct Rect {
    std::uint64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The most any coding style a tile may take asks of the decoder.
struct TileCost {
    std::uint64_t layers = 0;
    std::uint64_t progressionChanges = 0;
    std::uint64_t resolutions = 0;
    std::uint64_t precinctsAcross = 1, precinctsDown = 1;
    std::array<std::uint64_t, kMaxJpeg2000Components> codeBlocks{};

    void Charge(const Rect& tile, std::size_t component, const Decomposition& d) {
        std::uint64_t blocks = 0;
        for (unsigned r = 0; r <= d.levels; ++r) {
            const unsigned shift = d.levels - r;
            const Rect res{CeilShift(tile.x0, shift), CeilShift(tile.y0, shift), CeilShift(tile.x1, shift),
                           CeilShift(tile.y1, shift)};
            if (res.x0 >= res.x1 || res.y0 >= res.y1) continue;
            precinctsAcross = std::max(precinctsAcross, Cells(res.x0, res.x1, d.precinctWidth[r]));
            precinctsDown = std::max(precinctsDown, Cells(res.y0, res.y1, d.precinctHeight[r]));
            if (r == 0) {
                blocks = SaturatingSum(
                    blocks, SaturatingProduct({Cells(res.x0, res.x1, std::min(d.blockWidth, d.precinctWidth[0])),
                                               Cells(res.y0, res.y1, std::min(d.blockHeight, d.precinctHeight[0]))}));
                continue;
            }
            // Each of the three bands lies within half the resolution, and its
            // code-blocks within precincts of half the size.
            const unsigned width = std::min<unsigned>(d.blockWidth, d.precinctWidth[r] - 1u);
            const unsigned height = std::min<unsigned>(d.blockHeight, d.precinctHeight[r] - 1u);
            blocks = SaturatingSum(blocks, SaturatingProduct({3, Cells(res.x0 / 2, CeilShift(res.x1, 1), width),
                                                              Cells(res.y0 / 2, CeilShift(res.y1, 1), height)}));
        }
        resolutions = std::max<std::uint64_t>(resolutions, d.levels + 1u);
        codeBlocks[component] = std::max(codeBlocks[component], blocks);
    }
};

// What one header's segments set. A header holds one COD and one COC a
// component at most: charging every tile with each of thousands of them
// would cost more than the decoder's work it bounds.
struct Coding {
    std::uint16_t layers = 0;  // the COD's
    std::optional<Decomposition> cod;
    std::array<std::optional<Decomposition>, kMaxJpeg2000Components> cocs;
    std::uint64_t progressionChanges = 0;

    // False when the segment is damaged or sets again what the header has set.
    bool Read(std::uint16_t marker, std::span<const std::uint8_t> content, std::uint16_t components) {
        if (marker == kCodingStyle) {
            if (cod || content.size() < 5 || content[1] > 4) return false;
            layers = static_cast<std::uint16_t>(content[2] << 8 | content[3]);
            cod = ReadDecomposition(content.subspan(5), (content[0] & 1) != 0);
            if (layers == 0 || !cod) return false;
        } else if (marker == kComponentCodingStyle) {
            if (content.size() < 2 || content[0] >= components || cocs[content[0]]) return false;
            cocs[content[0]] = ReadDecomposition(content.subspan(2), (content[1] & 1) != 0);
            if (!cocs[content[0]]) return false;
        } else if (marker == kProgressionChange) {
            if (content.empty() || content.size() % kProgressionChangeBytes != 0) return false;
            progressionChanges += content.size() / kProgressionChangeBytes;
        }
        return true;
    }

    void ChargeTo(TileCost& cost, const Rect& tile, std::uint16_t components) const {
        cost.layers = std::max<std::uint64_t>(cost.layers, layers);
        for (std::size_t c = 0; c < components; ++c) {
            if (cod) cost.Charge(tile, c, *cod);
            if (cocs[c]) cost.Charge(tile, c, *cocs[c]);
        }
        cost.progressionChanges = SaturatingSum(cost.progressionChanges, progressionChanges);
    }
};

// Reads the marker segments from `offset` up to the marker `until`, which it
// leaves `offset` at; none past `end` or when one is damaged.
std::optional<Coding> ReadHeader(std::span<const std::uint8_t> data, std::size_t& offset, std::size_t end,
                                 std::uint16_t until, std::uint16_t components) {
    Coding coding;
    while (true) {
        const auto marker = platform::ReadU16BE(data, offset);
        if (!marker || offset + 2 > end || (*marker >> 8) != 0xFF) return std::nullopt;
        if (*marker == until) return coding;
        const auto length = platform::ReadU16BE(data, offset + 2);
        if (*marker == kStartOfData || *marker == kStartOfTilePart || *marker == kEndOfCodestream || !length ||
            *length < 2 || *length > end - offset - 2) {
            return std::nullopt;
        }
        if (!coding.Read(*marker, data.subspan(offset + 4, *length - 2u), components)) return std::nullopt;
        offset += 2u + *length;
    }
}

Rect TileRect(const Jpeg2000Grid& grid, std::uint64_t tile) {
    const std::uint64_t column = tile % grid.columns, row = tile / grid.columns;
    return {std::max<std::uint64_t>(grid.tileLeft + column * grid.tileWidth, grid.left),
            std::max<std::uint64_t>(grid.tileTop + row * grid.tileHeight, grid.top),
            std::min<std::uint64_t>(grid.tileLeft + (column + 1) * grid.tileWidth, grid.right),
            std::min<std::uint64_t>(grid.tileTop + (row + 1) * grid.tileHeight, grid.bottom)};
}

}  // namespace

std::optional<Jpeg2000Work> ReadJpeg2000Work(std::span<const std::uint8_t> data, std::size_t offset,
                                             const Jpeg2000Grid& grid) {
    if (grid.columns == 0 || grid.rows == 0 || grid.columns > kMaxJpeg2000Tiles || grid.rows > kMaxJpeg2000Tiles ||
        grid.columns * grid.rows > kMaxJpeg2000Tiles || grid.components == 0 ||
        grid.components > kMaxJpeg2000Components) {
        return std::nullopt;
    }
    const std::uint64_t tileCount = grid.columns * grid.rows;
    const auto main = ReadHeader(data, offset, data.size(), kStartOfTilePart, grid.components);
    if (!main || !main->cod) return std::nullopt;

    std::vector<TileCost> tiles(tileCount);
    std::uint64_t tileParts = 0;
    while (offset < data.size()) {
        const auto marker = platform::ReadU16BE(data, offset);
        if (marker == kEndOfCodestream) break;
        const auto segmentLength = platform::ReadU16BE(data, offset + 2);
        const auto tile = platform::ReadU16BE(data, offset + 4);
        const auto length = platform::ReadU32BE(data, offset + 6);
        if (marker != kStartOfTilePart || segmentLength != 10 || !tile || *tile >= tileCount || !length ||
            ++tileParts > kMaxJpeg2000TileParts) {
            return std::nullopt;
        }
        // A length of 0 runs to the end of the codestream, and so does one
        // past it: a stream cut short is left to the decoder to refuse.
        if (*length != 0 && *length < 14) return std::nullopt;
        const std::size_t end = *length == 0 || *length > data.size() - offset ? data.size() : offset + *length;
        offset += 12;
        const auto header = ReadHeader(data, offset, end, kStartOfData, grid.components);
        if (!header) return std::nullopt;
        header->ChargeTo(tiles[*tile], TileRect(grid, *tile), grid.components);
        offset = end;
    }
    if (tileParts == 0) return std::nullopt;

    // Every tile is charged, also one no tile-part reaches.
    Jpeg2000Work work;
    for (std::uint64_t t = 0; t < tileCount; ++t) {
        TileCost& cost = tiles[t];
        main->ChargeTo(cost, TileRect(grid, t), grid.components);
        work.packets = SaturatingSum(work.packets,
                                     SaturatingProduct({cost.layers + 1, cost.progressionChanges + 1, grid.components,
                                                        cost.resolutions, cost.precinctsAcross, cost.precinctsDown}));
        for (const std::uint64_t blocks : cost.codeBlocks) work.codeBlocks = SaturatingSum(work.codeBlocks, blocks);
    }
    return work;
}

}  // namespace gw::platform::mac
