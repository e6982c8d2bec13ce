#include "glyphwright/platform/codecs/png_encoder.hpp"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

#include "glyphwright/platform/byte_order.hpp"
#include "glyphwright/platform/codecs/png_header.hpp"

namespace gw::codecs {

namespace {

constexpr std::uint8_t kColourTypeRgb = 2;
constexpr std::uint8_t kColourTypeRgba = 6;
constexpr std::uint8_t kUnitMetre = 1;
constexpr std::uint8_t kFilterSub = 1;
constexpr std::uint8_t kFilterPaeth = 4;

// libpng refuses a larger side by default, and a row then always fits one deflate call.
constexpr std::uint32_t kLargestSide = 1'000'000;

// The resolution the library gives a new bitmap: 72 pixels per inch.
constexpr unsigned kLibraryDotsPerMetre = 2835;

// How a stream is made. The codec library's streams come from libpng: its choice of
// filter per row, the filtered strategy, a window no larger than the image needs and one
// IDAT chunk per 8192 bytes of its buffer. An opaque image kept RGBA is written as zlib's
// compress2 would: unfiltered rows, zlib's defaults, one IDAT chunk.
struct StreamSettings {
    bool chooseFilters;
    int strategy;
    bool fitWindow;
    std::size_t idatLimit;
};
constexpr StreamSettings kLibpngStream{true, Z_FILTERED, true, 8192};
constexpr StreamSettings kPlainStream{false, Z_DEFAULT_STRATEGY, false, std::numeric_limits<std::size_t>::max()};

void AppendChunk(std::vector<std::uint8_t>& out, const char type[4], std::span<const std::uint8_t> data) {
    platform::AppendU32BE(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    platform::AppendU32BE(out, static_cast<std::uint32_t>(crc32(0L, out.data() + out.size() - data.size() - 4,
                                                                static_cast<uInt>(data.size() + 4))));
}

// libpng's measure of a filtered row: each byte read as a signed number, magnitudes summed.
inline unsigned Cost(std::uint8_t v) { return std::min<unsigned>(v, static_cast<std::uint8_t>(0 - v)); }

// The row (after its filter type byte) filtered as libpng chooses: the sub and Paeth
// rows and the three costs in one pass, then the first filter of none, sub, Paeth
// whose cost is strictly the lowest. Above the first row lies a row of zeros, which
// makes Paeth the same as sub there: never chosen, as libpng never uses it on a
// one-row image.
const std::uint8_t* ChooseFilter(const std::uint8_t* row, const std::uint8_t* above, std::size_t bytes, unsigned bpp,
                                 std::uint8_t* sub, std::uint8_t* paeth) {
    // At most 128 per byte and 4'000'000 bytes per row: the costs fit 32 bits.
    std::uint32_t noneCost = 0;
    std::uint32_t subCost = 0;
    std::uint32_t paethCost = 0;
    for (std::size_t i = 1; i <= bpp; ++i) {
        sub[i] = row[i];
        paeth[i] = static_cast<std::uint8_t>(row[i] - above[i]);
        noneCost += Cost(row[i]);
        paethCost += Cost(paeth[i]);
    }
    subCost = noneCost;
    for (std::size_t i = bpp + 1; i <= bytes; ++i) {
        const int a = row[i - bpp];
        const int b = above[i];
        const int c = above[i - bpp];
        const int toA = std::abs(b - c);
        const int toB = std::abs(a - c);
        const int toC = std::abs(a + b - 2 * c);
        const int predicted = toA <= toB && toA <= toC ? a : toB <= toC ? b : c;
        sub[i] = static_cast<std::uint8_t>(row[i] - a);
        paeth[i] = static_cast<std::uint8_t>(row[i] - predicted);
        noneCost += Cost(row[i]);
        subCost += Cost(sub[i]);
        paethCost += Cost(paeth[i]);
    }
    const std::uint8_t* best = row;
    std::uint32_t least = noneCost;
    if (subCost < least) {
        best = sub;
        least = subCost;
    }
    if (paethCost < least) best = paeth;
    return best;
}

// libpng narrows the zlib header's window size to what the image needs.
void FitWindowInHeader(std::uint8_t* data, std::size_t imageBytes) {
    if (imageBytes > 16384 || (data[0] & 0x0f) != 8 || (data[0] & 0xf0) > 0x70) return;
    unsigned info = data[0] >> 4;
    unsigned halfWindow = 1u << (info + 7);
    if (imageBytes > halfWindow) return;
    do {
        halfWindow >>= 1;
        --info;
    } while (info > 0 && imageBytes <= halfWindow);
    const unsigned cmf = info << 4 | 8;
    unsigned flags = data[1] & 0xe0;
    flags += 0x1f - ((cmf << 8) + flags) % 0x1f;
    data[0] = static_cast<std::uint8_t>(cmf);
    data[1] = static_cast<std::uint8_t>(flags);
}

struct Deflater {
    Deflater(int level, int windowBits, int strategy) {
        ready = deflateInit2(&stream, level, Z_DEFLATED, windowBits, 8, strategy) == Z_OK;
    }
    ~Deflater() {
        if (ready) deflateEnd(&stream);
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;
    z_stream stream{};
    bool ready = false;
};

// Deflates into a buffer of libpng's size; each time the buffer fills, and at the end, its
// bytes go to the open IDAT chunk, which is closed once it holds the chunk limit.
class IdatWriter {
public:
    IdatWriter(std::vector<std::uint8_t>& png, const StreamSettings& settings, std::size_t imageBytes, int level)
        : png_(png),
          settings_(settings),
          imageBytes_(imageBytes),
          deflater_(level, settings.fitWindow ? FittedWindowBits(imageBytes) : 15, settings.strategy) {
        deflater_.stream.next_out = buffer_.data();
        deflater_.stream.avail_out = static_cast<uInt>(buffer_.size());
    }

    // `size` is at most a row of kLargestSide pixels: one call of deflate takes it.
    bool Write(const std::uint8_t* data, std::size_t size, int flush) {
        if (!deflater_.ready) return false;
        z_stream& z = deflater_.stream;
        z.next_in = const_cast<Bytef*>(data);
        z.avail_in = static_cast<uInt>(size);
        for (;;) {
            const int result = deflate(&z, flush);
            if (z.avail_out == 0 && !MoveBufferOut()) return false;
            if (result == Z_STREAM_END) return MoveBufferOut() && CloseChunk();
            if (result != Z_OK) return false;
            if (flush == Z_NO_FLUSH && z.avail_in == 0) return true;
        }
    }

private:
    static int FittedWindowBits(std::size_t imageBytes) {
        int bits = 15;
        if (imageBytes <= 16384) {
            for (std::size_t halfWindow = 1u << 14; imageBytes + 262 <= halfWindow; halfWindow >>= 1) --bits;
        }
        return bits;
    }

    bool MoveBufferOut() {
        const std::size_t size = buffer_.size() - deflater_.stream.avail_out;
        deflater_.stream.next_out = buffer_.data();
        deflater_.stream.avail_out = static_cast<uInt>(buffer_.size());
        if (size == 0) return true;
        if (settings_.fitWindow && !started_) FitWindowInHeader(buffer_.data(), imageBytes_);
        started_ = true;
        if (chunkStart_ == 0) {
            chunkStart_ = png_.size();
            png_.insert(png_.end(), {0, 0, 0, 0, 'I', 'D', 'A', 'T'});
        }
        png_.insert(png_.end(), buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(size));
        return png_.size() - chunkStart_ - 8 < settings_.idatLimit || CloseChunk();
    }

    bool CloseChunk() {
        if (chunkStart_ == 0) return true;
        const std::size_t length = png_.size() - chunkStart_ - 8;
        if (length > std::numeric_limits<std::int32_t>::max()) return false;
        platform::PutU32BE(png_, chunkStart_, static_cast<std::uint32_t>(length));
        const uLong crc = crc32(0L, png_.data() + chunkStart_ + 4, static_cast<uInt>(length + 4));
        platform::AppendU32BE(png_, static_cast<std::uint32_t>(crc));
        chunkStart_ = 0;
        return true;
    }

    std::vector<std::uint8_t>& png_;
    const StreamSettings& settings_;
    std::size_t imageBytes_;
    Deflater deflater_;
    std::array<std::uint8_t, 8192> buffer_{};
    std::size_t chunkStart_ = 0;  // where the open chunk's length stands; 0 when none is open
    bool started_ = false;        // the zlib header has been written
};

// The PNG stream of the RGBA rows, stored as 8-bit RGBA or RGB, made as `settings` say.
std::optional<std::vector<std::uint8_t>> WritePng(const std::uint8_t* rgba, std::uint32_t width, std::uint32_t height,
                                                  bool alpha, unsigned dotsPerMetre, int level,
                                                  const StreamSettings& settings) {
    const unsigned bpp = alpha ? 4 : 3;
    const std::size_t rowBytes = std::size_t{width} * bpp;

    std::vector<std::uint8_t> png(kPngSignature.begin(), kPngSignature.end());
    std::vector<std::uint8_t> header;
    platform::AppendU32BE(header, width);
    platform::AppendU32BE(header, height);
    // depth, colour type, compression, filter, interlace
    header.insert(header.end(), {8, alpha ? kColourTypeRgba : kColourTypeRgb, 0, 0, 0});
    AppendChunk(png, "IHDR", header);
    if (dotsPerMetre > 0) {
        std::vector<std::uint8_t> resolution;
        platform::AppendU32BE(resolution, dotsPerMetre);
        platform::AppendU32BE(resolution, dotsPerMetre);
        resolution.push_back(kUnitMetre);
        AppendChunk(png, "pHYs", resolution);
    }

    // libpng's measure of the image, which sizes the window: whole when both sides are small.
    const std::size_t imageBytes = rowBytes < 32768 && height < 32768 ? (rowBytes + 1) * height : 0xffffffffu;
    IdatWriter idat(png, settings, imageBytes, level);
    // Each row after its filter type byte: this row, the one above (zeros above the first
    // row), and the row filtered with sub and with Paeth.
    std::vector<std::uint8_t> rows(4 * (rowBytes + 1));
    std::uint8_t* row = rows.data();
    std::uint8_t* above = row + rowBytes + 1;
    std::uint8_t* sub = above + rowBytes + 1;
    std::uint8_t* paeth = sub + rowBytes + 1;
    sub[0] = kFilterSub;
    paeth[0] = kFilterPaeth;
    // libpng filters no row of a one-pixel-wide image.
    const bool chooseFilters = settings.chooseFilters && width > 1;
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* pixels = rgba + std::size_t{y} * width * 4;
        if (alpha) {
            std::memcpy(row + 1, pixels, rowBytes);
        } else {
            for (std::size_t x = 0; x < width; ++x) std::memcpy(row + 1 + 3 * x, pixels + 4 * x, 3);
        }
        const std::uint8_t* filtered = chooseFilters ? ChooseFilter(row, above, rowBytes, bpp, sub, paeth) : row;
        if (!idat.Write(filtered, rowBytes + 1, Z_NO_FLUSH)) return std::nullopt;
        std::swap(row, above);
    }
    if (!idat.Write(nullptr, 0, Z_FINISH)) return std::nullopt;
    AppendChunk(png, "IEND", {});
    return png;
}

MemoryPtr StreamOf(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > std::numeric_limits<unsigned>::max()) return nullptr;
    MemoryPtr stream(FreeImage_OpenMemory(nullptr, 0));
    const auto size = static_cast<unsigned>(bytes.size());
    if (!stream || FreeImage_WriteMemory(const_cast<std::uint8_t*>(bytes.data()), 1, size, stream.get()) != size) {
        return nullptr;
    }
    return stream;
}

bool HasTransparentPixel(const std::uint8_t* rgba, std::uint32_t width, std::uint32_t height) {
    const std::size_t bytes = std::size_t{width} * height * 4;
    for (std::size_t i = 3; i < bytes; i += 4) {
        if (rgba[i] != 255) return true;
    }
    return false;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> EncodePng(std::span<const std::uint8_t> rgba, std::uint32_t width,
                                                   std::uint32_t height, const PngOptions& options) {
    if (width == 0 || height == 0 || width > kLargestSide || height > kLargestSide ||
        rgba.size() / 4 / width < height) {
        return std::nullopt;
    }
    const int level = options.compression == PngCompression::kFastest ? Z_BEST_SPEED : Z_DEFAULT_COMPRESSION;
    const unsigned dotsPerMetre = options.resolution ? kLibraryDotsPerMetre : 0;
    const bool alpha = HasTransparentPixel(rgba.data(), width, height);
    // The library stores an opaque image as RGB; one that must stay RGBA has a plain stream.
    if (!alpha && options.colour == PngColour::kAlwaysRgba) {
        return WritePng(rgba.data(), width, height, true, dotsPerMetre, level, kPlainStream);
    }
    return WritePng(rgba.data(), width, height, alpha, dotsPerMetre, level, kLibpngStream);
}

MemoryPtr EncodePngStream(std::span<const std::uint8_t> rgba, std::uint32_t width, std::uint32_t height,
                          const PngOptions& options) {
    const std::optional<std::vector<std::uint8_t>> png = EncodePng(rgba, width, height, options);
    return png ? StreamOf(*png) : nullptr;
}

}  // namespace gw::codecs
