#include "glyphwright/platform/mac/png_codec.hpp"

#include <FreeImage.h>

#include <cstring>
#include <limits>
#include <memory>

#include "glyphwright/platform/mac/byte_order.hpp"

namespace gw::mac {
namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::uint8_t kJp2Signature[12] = {0x00, 0x00, 0x00, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
constexpr std::uint8_t kJ2kCodestream[4] = {0xFF, 0x4F, 0xFF, 0x51};

struct BitmapDeleter {
  void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
struct MemoryDeleter {
  void operator()(FIMEMORY* memory) const { FreeImage_CloseMemory(memory); }
};
using Bitmap = std::unique_ptr<FIBITMAP, BitmapDeleter>;
using Memory = std::unique_ptr<FIMEMORY, MemoryDeleter>;

bool StartsWith(std::span<const std::uint8_t> data, const std::uint8_t* prefix, std::size_t length) {
  return data.size() >= length && std::memcmp(data.data(), prefix, length) == 0;
}

}  // namespace

bool HasPngSignature(std::span<const std::uint8_t> data) { return StartsWith(data, kPngSignature, 8); }

bool HasJpeg2000Signature(std::span<const std::uint8_t> data) {
  return StartsWith(data, kJp2Signature, 12) || StartsWith(data, kJ2kCodestream, 4);
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> PngDimensions(std::span<const std::uint8_t> data) {
  // Signature, then the IHDR chunk: length, "IHDR", width, height.
  if (!HasPngSignature(data)) return std::nullopt;
  auto type = ReadU32BE(data, 12);
  auto width = ReadU32BE(data, 16);
  auto height = ReadU32BE(data, 20);
  if (!type || *type != 0x49484452u || !width || !height) return std::nullopt;
  return std::make_pair(*width, *height);
}

namespace {

std::optional<std::vector<std::uint8_t>> EncodeUncached(std::span<const std::uint8_t> pixels, std::uint32_t width,
                                                        std::uint32_t height, PixelOrder order) {
  // Offsets of red, green, blue and alpha within a source pixel.
  const std::size_t r = order == PixelOrder::kRGBA ? 0 : 1;
  const std::size_t a = order == PixelOrder::kRGBA ? 3 : 0;
  Bitmap bitmap(FreeImage_Allocate(static_cast<int>(width), static_cast<int>(height), 32, FI_RGBA_RED_MASK,
                                   FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
  if (!bitmap) return std::nullopt;
  for (std::uint32_t y = 0; y < height; ++y) {
    // FreeImage keeps rows bottom-up.
    BYTE* line = FreeImage_GetScanLine(bitmap.get(), static_cast<int>(height - 1 - y));
    const std::uint8_t* source = pixels.data() + std::size_t{y} * width * 4;
    for (std::uint32_t x = 0; x < width; ++x) {
      line[x * 4 + FI_RGBA_RED] = source[x * 4 + r];
      line[x * 4 + FI_RGBA_GREEN] = source[x * 4 + r + 1];
      line[x * 4 + FI_RGBA_BLUE] = source[x * 4 + r + 2];
      line[x * 4 + FI_RGBA_ALPHA] = source[x * 4 + a];
    }
  }
  Memory memory(FreeImage_OpenMemory());
  if (!memory || !FreeImage_SaveToMemory(FIF_PNG, bitmap.get(), memory.get(), PNG_Z_BEST_SPEED)) {
    return std::nullopt;
  }
  BYTE* bytes = nullptr;
  DWORD size = 0;
  if (!FreeImage_AcquireMemory(memory.get(), &bytes, &size) || bytes == nullptr) return std::nullopt;
  return std::vector<std::uint8_t>(bytes, bytes + size);
}

}  // namespace

std::optional<std::vector<std::uint8_t>> EncodePng(std::span<const std::uint8_t> pixels, std::uint32_t width,
                                                   std::uint32_t height, PixelOrder order) {
  if (width == 0 || height == 0 || pixels.size() / 4 / width < height) return std::nullopt;
  return EncodeUncached(pixels.first(std::size_t{width} * height * 4), width, height, order);
}

std::optional<RgbaPixels> DecodePng(std::span<const std::uint8_t> data, std::uint32_t maxDimension) {
  auto dimensions = PngDimensions(data);
  if (!dimensions || dimensions->first == 0 || dimensions->second == 0 || dimensions->first > maxDimension ||
      dimensions->second > maxDimension || data.size() > std::numeric_limits<DWORD>::max()) {
    return std::nullopt;
  }
  // FreeImage only reads from the block; its interface is not const-correct.
  Memory memory(FreeImage_OpenMemory(const_cast<BYTE*>(data.data()), static_cast<DWORD>(data.size())));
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
  RgbaPixels pixels{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 4)};
  for (unsigned y = 0; y < height; ++y) {
    const BYTE* line = FreeImage_GetScanLine(converted.get(), static_cast<int>(height - 1 - y));
    std::uint8_t* target = pixels.rgba.data() + std::size_t{y} * width * 4;
    for (unsigned x = 0; x < width; ++x) {
      target[x * 4] = line[x * 4 + FI_RGBA_RED];
      target[x * 4 + 1] = line[x * 4 + FI_RGBA_GREEN];
      target[x * 4 + 2] = line[x * 4 + FI_RGBA_BLUE];
      target[x * 4 + 3] = line[x * 4 + FI_RGBA_ALPHA];
    }
  }
  return pixels;
}

}  // namespace gw::mac
