#include "glyphwright/platform/mac/png_codec.hpp"

#include <FreeImage.h>

#include <cstring>
#include <limits>
#include <memory>

#include "glyphwright/platform/codecs/freeimage_handles.hpp"
#include "glyphwright/platform/codecs/png_encoder.hpp"
#include "glyphwright/platform/codecs/png_header.hpp"
#include "glyphwright/platform/codecs/rgba_pixels.hpp"
#include "glyphwright/platform/mac/icns_argb.hpp"

namespace gw::mac {
namespace {

constexpr std::uint8_t kJp2Signature[12] = {0x00, 0x00, 0x00, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
constexpr std::uint8_t kJ2kCodestream[4] = {0xFF, 0x4F, 0xFF, 0x51};

using Bitmap = codecs::BitmapPtr;
using Memory = codecs::MemoryPtr;

bool StartsWith(std::span<const std::uint8_t> data, const std::uint8_t* prefix, std::size_t length) {
    return data.size() >= length && std::memcmp(data.data(), prefix, length) == 0;
}

}  // namespace

bool HasJpeg2000Signature(std::span<const std::uint8_t> data) {
    return StartsWith(data, kJp2Signature, 12) || StartsWith(data, kJ2kCodestream, 4);
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> PngDimensions(std::span<const std::uint8_t> data) {
    const std::optional<codecs::PngHeader> header = codecs::ReadPngHeader(data);
    if (!header) return std::nullopt;
    return std::make_pair(header->width, header->height);
}

std::optional<std::vector<std::uint8_t>> EncodeIcnsElementPng(std::span<const std::uint8_t> pixels, std::uint32_t width,
                                                              std::uint32_t height, PixelOrder order) {
    if (width == 0 || height == 0 || pixels.size() / 4 / width < height) return std::nullopt;
    const std::span<const std::uint8_t> used = pixels.first(std::size_t{width} * height * 4);
    const std::vector<std::uint8_t> rgba = order == PixelOrder::kARGB ? ArgbToRgba(used) : std::vector<std::uint8_t>{};
    return codecs::EncodeRgbaAsPng(order == PixelOrder::kARGB ? std::span<const std::uint8_t>(rgba) : used, width,
                                   height, codecs::PngColour::kRgbWhenOpaque);
}

std::optional<RgbaPixels> DecodePng(std::span<const std::uint8_t> data, std::uint32_t maxDimension) {
    auto dimensions = PngDimensions(data);
    if (!dimensions || dimensions->first == 0 || dimensions->second == 0 || dimensions->first > maxDimension ||
        dimensions->second > maxDimension || data.size() > std::numeric_limits<DWORD>::max()) {
        return std::nullopt;
    }
    Memory memory = codecs::OpenMemoryReading(data);
    if (!memory) return std::nullopt;
    Bitmap decoded(FreeImage_LoadFromMemory(FIF_PNG, memory.get(), 0));
    if (!decoded) return std::nullopt;
    // Most icon PNGs are 8-bit RGBA already and need no conversion.
    const bool rgba = FreeImage_GetImageType(decoded.get()) == FIT_BITMAP && FreeImage_GetBPP(decoded.get()) == 32;
    Bitmap converted(rgba ? decoded.release() : FreeImage_ConvertTo32Bits(decoded.get()));
    if (!converted) return std::nullopt;
    const unsigned width = FreeImage_GetWidth(converted.get());
    const unsigned height = FreeImage_GetHeight(converted.get());
    if (width != dimensions->first || height != dimensions->second) return std::nullopt;
    return RgbaPixels{width, height, codecs::RgbaFromBitmap(converted.get())};
}

}  // namespace gw::mac
