#include "glyphwright/platform/codecs/png_encoder.hpp"

#include <zlib.h>

#include <limits>

#include "glyphwright/platform/byte_order.hpp"
#include "glyphwright/platform/codecs/png_header.hpp"
#include "glyphwright/platform/codecs/rgba_pixels.hpp"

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
                                                          std::uint32_t height, FIBITMAP* bitmap, int level) {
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
    const unsigned dotsX = FreeImage_GetDotsPerMeterX(bitmap);
    const unsigned dotsY = FreeImage_GetDotsPerMeterY(bitmap);
    if (dotsX > 0 && dotsY > 0) {
        std::vector<std::uint8_t> resolution;
        platform::AppendU32BE(resolution, dotsX);
        platform::AppendU32BE(resolution, dotsY);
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

}  // namespace

MemoryPtr EncodePngStream(std::span<const std::uint8_t> rgba, std::uint32_t width, std::uint32_t height,
                          const PngOptions& options) {
    constexpr auto kLargest = static_cast<std::uint32_t>(std::numeric_limits<int>::max());
    if (width == 0 || height == 0 || width > kLargest || height > kLargest || rgba.size() / 4 / width < height) {
        return nullptr;
    }
    EnsureFreeImageStarted();
    BitmapPtr bitmap(FreeImage_Allocate(static_cast<int>(width), static_cast<int>(height), 32));
    if (!bitmap) return nullptr;
    if (!options.resolution) {
        FreeImage_SetDotsPerMeterX(bitmap.get(), 0);
        FreeImage_SetDotsPerMeterY(bitmap.get(), 0);
    }
    CopyRgbaToBitmap(rgba.data(), std::size_t{width} * 4, bitmap.get());

    const bool fastest = options.compression == PngCompression::kFastest;
    const bool alwaysRgba = options.colour == PngColour::kAlwaysRgba;
    // The library's stream is thrown away when it is RGB and RGBA is wanted, so
    // for an opaque image it is not made at all.
    if (!alwaysRgba || FreeImage_GetColorType(bitmap.get()) == FIC_RGBALPHA) {
        MemoryPtr stream(FreeImage_OpenMemory(nullptr, 0));
        if (!stream ||
            !FreeImage_SaveToMemory(FIF_PNG, bitmap.get(), stream.get(), fastest ? PNG_Z_BEST_SPEED : PNG_DEFAULT)) {
            return nullptr;
        }
        if (!alwaysRgba) return stream;
        const std::optional<PngHeader> header = ReadPngHeader(StreamBytes(stream.get()));
        if (header && header->colorType == kColourTypeRgba) return stream;
    }
    const std::optional<std::vector<std::uint8_t>> png =
        EncodeRgbaItself(rgba.data(), width, height, bitmap.get(), fastest ? Z_BEST_SPEED : Z_DEFAULT_COMPRESSION);
    return png ? StreamOf(*png) : nullptr;
}

std::optional<std::vector<std::uint8_t>> EncodePng(std::span<const std::uint8_t> rgba, std::uint32_t width,
                                                   std::uint32_t height, const PngOptions& options) {
    const MemoryPtr stream = EncodePngStream(rgba, width, height, options);
    const std::span<const std::uint8_t> bytes = StreamBytes(stream.get());
    if (bytes.empty()) return std::nullopt;
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace gw::codecs
