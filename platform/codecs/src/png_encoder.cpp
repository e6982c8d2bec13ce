#include "glyphwright/platform/codecs/png_encoder.hpp"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <tuple>
#include <utility>

#include "glyphwright/platform/byte_order.hpp"
#include "glyphwright/platform/codecs/png_header.hpp"

namespace gw::platform::codecs {

namespace {

constexpr std::uint8_t kColourTypeRgb = 2;
constexpr std::uint8_t kColourTypeRgba = 6;
constexpr std::uint8_t kFilterSub = 1;
constexpr std::uint8_t kFilterUp = 2;
constexpr std::uint8_t kFilterAverage = 3;
constexpr std::uint8_t kFilterPaeth = 4;

// A row of a larger side would not fit one call of deflate.
constexpr std::uint32_t kLargestSide = 1'000'000;
// The most a chunk may hold.
constexpr std::size_t kLargestChunk = std::numeric_limits<std::int32_t>::max();

void AppendChunk(std::vector<std::uint8_t>& out, const char type[4], std::span<const std::uint8_t> data) {
    platform::AppendU32BE(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    platform::AppendU32BE(out, static_cast<std::uint32_t>(crc32(0L, out.data() + out.size() - data.size() - 4,
                                                                static_cast<uInt>(data.size() + 4))));
}

// The measure of a filtered row that libpng uses: each byte read as a signed number,
// magnitudes summed.
inline unsigned Cost(std::uint8_t v) { return std::min<unsigned>(v, static_cast<std::uint8_t>(0 - v)); }

// The rows a row (after its filter type byte) can go as: each filtered row, with its filter
// type byte in front.
struct FilteredRows {
    std::uint8_t* sub;
    std::uint8_t* up;
    std::uint8_t* average;
    std::uint8_t* paeth;
};

struct FilterCosts {
    std::uint32_t none = 0;
    std::uint32_t sub = 0;
    std::uint32_t up = 0;
    std::uint32_t average = 0;
    std::uint32_t paeth = 0;
};

// The row (after its filter type byte) with each filter, and what each costs, in one pass
// that the compiler vectorises: the rows do not overlap, which their parameters promise.
FilterCosts FilterRow(const std::uint8_t* __restrict row, const std::uint8_t* __restrict above, std::size_t bytes,
                      unsigned bpp, std::uint8_t* __restrict sub, std::uint8_t* __restrict up,
                      std::uint8_t* __restrict average, std::uint8_t* __restrict paeth) {
    // At most 128 per byte and 4'000'000 bytes per row: the costs fit 32 bits.
    FilterCosts costs;
    // The first pixel has nothing to its left: sub is none, and Paeth is up.
    for (std::size_t i = 1; i <= bpp; ++i) {
        sub[i] = row[i];
        up[i] = static_cast<std::uint8_t>(row[i] - above[i]);
        average[i] = static_cast<std::uint8_t>(row[i] - (above[i] >> 1));
        paeth[i] = up[i];
        costs.none += Cost(row[i]);
        costs.up += Cost(up[i]);
        costs.average += Cost(average[i]);
    }
    costs.sub = costs.none;
    costs.paeth = costs.up;
    std::uint32_t none = 0, subCost = 0, upCost = 0, averageCost = 0, paethCost = 0;
    for (std::size_t i = bpp + 1; i <= bytes; ++i) {
        const int a = row[i - bpp];
        const int b = above[i];
        const int c = above[i - bpp];
        const int toA = std::abs(b - c);
        const int toB = std::abs(a - c);
        const int toC = std::abs(a + b - 2 * c);
        const int predicted = toA <= toB && toA <= toC ? a : toB <= toC ? b : c;
        sub[i] = static_cast<std::uint8_t>(row[i] - a);
        up[i] = static_cast<std::uint8_t>(row[i] - b);
        average[i] = static_cast<std::uint8_t>(row[i] - ((a + b) >> 1));
        paeth[i] = static_cast<std::uint8_t>(row[i] - predicted);
        none += Cost(row[i]);
        subCost += Cost(sub[i]);
        upCost += Cost(up[i]);
        averageCost += Cost(average[i]);
        paethCost += Cost(paeth[i]);
    }
    costs.none += none;
    costs.sub += subCost;
    costs.up += upCost;
    costs.average += averageCost;
    costs.paeth += paethCost;
    return costs;
}

// The row as it costs least unfiltered or with one of the four filters, the first of equal
// costs in the order none, sub, up, average, Paeth: libpng's choice, so that a stream is never
// larger than libpng's with its default settings.
const std::uint8_t* ChooseFilter(const std::uint8_t* row, const std::uint8_t* above, std::size_t bytes, unsigned bpp,
                                 bool oneRow, const FilteredRows& out) {
    const FilterCosts costs = FilterRow(row, above, bytes, bpp, out.sub, out.up, out.average, out.paeth);
    // With one column or one row only, the filters that predict from the missing neighbour
    // mostly cost more than they show: as libpng does, only none and up, or none and sub, go.
    const bool oneColumn = bytes == bpp;
    const std::uint8_t* best = row;
    std::uint32_t least = costs.none;
    for (const auto& [filtered, cost, used] :
         {std::tuple{out.sub, costs.sub, !oneColumn}, std::tuple{out.up, costs.up, !oneRow},
          std::tuple{out.average, costs.average, !oneColumn && !oneRow},
          std::tuple{out.paeth, costs.paeth, !oneColumn && !oneRow}}) {
        if (used && cost < least) {
            best = filtered;
            least = cost;
        }
    }
    return best;
}

// zlib's default level, with the strategy libpng gives filtered rows.
struct Deflater {
    Deflater() { ready = deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_FILTERED) == Z_OK; }
    ~Deflater() {
        if (ready) deflateEnd(&stream);
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;
    z_stream stream{};
    bool ready = false;
};

// The filtered rows deflated into one IDAT chunk at the end of `png`.
bool AppendImageData(std::vector<std::uint8_t>& png, const std::uint8_t* rgba, std::uint32_t width,
                     std::uint32_t height, bool alpha) {
    const unsigned bpp = alpha ? 4 : 3;
    const std::size_t rowBytes = std::size_t{width} * bpp;
    Deflater deflater;
    if (!deflater.ready) return false;
    z_stream& z = deflater.stream;
    // Room for the worst case: every row then goes in one call, and the end in one more.
    const uLong bound = deflateBound(&z, static_cast<uLong>((rowBytes + 1) * height));
    if (bound > std::numeric_limits<uInt>::max()) return false;
    const auto data = std::make_unique_for_overwrite<std::uint8_t[]>(bound);
    z.next_out = data.get();
    z.avail_out = static_cast<uInt>(bound);

    // Each row after its filter type byte: this row, the one above (zeros above the first
    // row), and the row with each filter.
    std::vector<std::uint8_t> rows(6 * (rowBytes + 1));
    std::uint8_t* row = rows.data();
    std::uint8_t* above = row + rowBytes + 1;
    const FilteredRows filtered{above + rowBytes + 1, above + 2 * (rowBytes + 1), above + 3 * (rowBytes + 1),
                                above + 4 * (rowBytes + 1)};
    filtered.sub[0] = kFilterSub;
    filtered.up[0] = kFilterUp;
    filtered.average[0] = kFilterAverage;
    filtered.paeth[0] = kFilterPaeth;
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* pixels = rgba + std::size_t{y} * width * 4;
        if (alpha) {
            std::memcpy(row + 1, pixels, rowBytes);
        } else {
            for (std::size_t x = 0; x < width; ++x) std::memcpy(row + 1 + 3 * x, pixels + 4 * x, 3);
        }
        z.next_in = const_cast<Bytef*>(ChooseFilter(row, above, rowBytes, bpp, height == 1, filtered));
        z.avail_in = static_cast<uInt>(rowBytes + 1);
        if (deflate(&z, Z_NO_FLUSH) != Z_OK || z.avail_in != 0) return false;
        std::swap(row, above);
    }
    if (deflate(&z, Z_FINISH) != Z_STREAM_END || z.total_out > kLargestChunk) return false;
    AppendChunk(png, "IDAT", std::span<const std::uint8_t>(data.get(), z.total_out));
    return true;
}

}  // namespace

bool PngStoresAlpha(std::span<const std::uint8_t> rgba, PngColour colour) {
    if (colour == PngColour::kAlwaysRgba) return true;
    for (std::size_t i = 3; i < rgba.size(); i += 4) {
        if (rgba[i] != 255) return true;
    }
    return false;
}

std::optional<std::vector<std::uint8_t>> EncodeRgbaAsPng(std::span<const std::uint8_t> rgba, std::uint32_t width,
                                                         std::uint32_t height, PngColour colour) {
    if (width == 0 || height == 0 || width > kLargestSide || height > kLargestSide ||
        rgba.size() / 4 / width < height) {
        return std::nullopt;
    }
    const std::span<const std::uint8_t> pixels = rgba.first(std::size_t{width} * height * 4);
    const bool alpha = PngStoresAlpha(pixels, colour);

    std::vector<std::uint8_t> png(kPngSignature.begin(), kPngSignature.end());
    std::vector<std::uint8_t> header;
    platform::AppendU32BE(header, width);
    platform::AppendU32BE(header, height);
    // depth, colour type, compression, filter, interlace
    header.insert(header.end(), {8, alpha ? kColourTypeRgba : kColourTypeRgb, 0, 0, 0});
    AppendChunk(png, "IHDR", header);
    if (!AppendImageData(png, pixels.data(), width, height, alpha)) return std::nullopt;
    AppendChunk(png, "IEND", {});
    return png;
}

}  // namespace gw::platform::codecs
