#include "glyphwright/platform/codecs/png_encoder.hpp"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <limits>

#include "glyphwright/platform/byte_order.hpp"
#include "glyphwright/platform/codecs/png_header.hpp"

namespace gw::codecs {

namespace {

constexpr std::uint8_t kColourTypeRgba = 6;
constexpr std::uint8_t kUnitMetre = 1;

void AppendChunk(std::vector<std::uint8_t>& out, const char type[4], std::span<const std::uint8_t> data) {
    platform::AppendU32BE(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeStart = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + typeStart, static_cast<uInt>(out.size() - typeStart));
    platform::AppendU32BE(out, static_cast<std::uint32_t>(crc));
}

// The library stores an image without any transparent pixel as RGB, so an
// opaque image that must stay RGBA is written here: unfiltered rows, one
// deflate stream, the bitmap's resolution when it has one.
std::optional<std::vector<std::uint8_t>> EncodeRgbaItself(const std::uint8_t* rgba, std::uint32_t width,
                                                          std::uint32_t height, unsigned dotsPerMetre, int level) {
    const std::size_t rowBytes = std::size_t{width} * 4;
    // Every row with filter type 0 (none) in front.
    std::vector<std::uint8_t> raw;
    raw.reserve((rowBytes + 1) * height);
    for (std::uint32_t y = 0; y < height; ++y) {
        raw.push_back(0);
        const std::uint8_t* row = rgba + std::size_t{y} * rowBytes;
        raw.insert(raw.end(), row, row + rowBytes);
    }
    if (raw.size() > std::numeric_limits<uLong>::max()) return std::nullopt;
    uLongf compressedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> compressed(compressedSize);
    if (compress2(compressed.data(), &compressedSize, raw.data(), static_cast<uLong>(raw.size()), level) != Z_OK) {
        return std::nullopt;
    }
    compressed.resize(compressedSize);

    std::vector<std::uint8_t> header;
    platform::AppendU32BE(header, width);
    platform::AppendU32BE(header, height);
    header.insert(header.end(), {8, kColourTypeRgba, 0, 0, 0});  // depth, colour type, compression, filter, interlace

    std::vector<std::uint8_t> png(kPngSignature.begin(), kPngSignature.end());
    AppendChunk(png, "IHDR", header);
    if (dotsPerMetre > 0) {
        std::vector<std::uint8_t> resolution;
        platform::AppendU32BE(resolution, dotsPerMetre);
        platform::AppendU32BE(resolution, dotsPerMetre);
        resolution.push_back(kUnitMetre);
        AppendChunk(png, "pHYs", resolution);
    }
    AppendChunk(png, "IDAT", compressed);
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

void AppendToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void FlushNothing(png_structp) {}

// What the codec library writes for a 32-bit bitmap, written from the rows as they are: the
// library's chunks and settings (filtered deflate strategy, the none, sub and Paeth filters, its
// resolution), RGB when no pixel is transparent. The library would first copy the rows into a
// bitmap of its own. The error handler of libpng returns through longjmp, so nothing here that
// owns memory is made after setjmp.
bool EncodeAsTheLibrary(const std::uint8_t* rgba, std::uint32_t width, std::uint32_t height, bool alpha,
                        unsigned dotsPerMetre, int level, std::vector<std::uint8_t>& out,
                        std::vector<std::uint8_t>& rgbRow) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, AppendToVector, FlushNothing);
    if (dotsPerMetre > 0) png_set_pHYs(png, info, dotsPerMetre, dotsPerMetre, PNG_RESOLUTION_METER);
    if (level != Z_DEFAULT_COMPRESSION) png_set_compression_level(png, level);
    png_set_compression_strategy(png, Z_FILTERED);
    png_set_filter(png, 0, PNG_FILTER_NONE | PNG_FILTER_SUB | PNG_FILTER_PAETH);
    png_set_IHDR(png, info, width, height, 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    const std::size_t rowBytes = std::size_t{width} * 4;
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* row = rgba + std::size_t{y} * rowBytes;
        if (alpha) {
            png_write_row(png, row);
            continue;
        }
        for (std::size_t x = 0; x < width; ++x) std::copy_n(row + 4 * x, 3, rgbRow.data() + 3 * x);
        png_write_row(png, rgbRow.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool HasTransparentPixel(const std::uint8_t* rgba, std::uint32_t width, std::uint32_t height) {
    const std::size_t bytes = std::size_t{width} * height * 4;
    for (std::size_t i = 3; i < bytes; i += 4) {
        if (rgba[i] != 255) return true;
    }
    return false;
}

// The resolution the library gives a new bitmap: 72 pixels per inch.
constexpr unsigned kLibraryDotsPerMetre = 2835;

}  // namespace

std::optional<std::vector<std::uint8_t>> EncodePng(std::span<const std::uint8_t> rgba, std::uint32_t width,
                                                   std::uint32_t height, const PngOptions& options) {
    constexpr auto kLargest = static_cast<std::uint32_t>(std::numeric_limits<int>::max());
    if (width == 0 || height == 0 || width > kLargest || height > kLargest || rgba.size() / 4 / width < height) {
        return std::nullopt;
    }
    const int level = options.compression == PngCompression::kFastest ? Z_BEST_SPEED : Z_DEFAULT_COMPRESSION;
    const unsigned dotsPerMetre = options.resolution ? kLibraryDotsPerMetre : 0;
    const bool alpha = HasTransparentPixel(rgba.data(), width, height);
    // The library stores an opaque image as RGB; one that must stay RGBA is written here.
    if (!alpha && options.colour == PngColour::kAlwaysRgba) {
        return EncodeRgbaItself(rgba.data(), width, height, dotsPerMetre, level);
    }
    std::vector<std::uint8_t> png;
    std::vector<std::uint8_t> rgbRow(alpha ? 0 : std::size_t{width} * 3);
    if (!EncodeAsTheLibrary(rgba.data(), width, height, alpha, dotsPerMetre, level, png, rgbRow)) return std::nullopt;
    return png;
}

MemoryPtr EncodePngStream(std::span<const std::uint8_t> rgba, std::uint32_t width, std::uint32_t height,
                          const PngOptions& options) {
    const std::optional<std::vector<std::uint8_t>> png = EncodePng(rgba, width, height, options);
    return png ? StreamOf(*png) : nullptr;
}

}  // namespace gw::codecs
