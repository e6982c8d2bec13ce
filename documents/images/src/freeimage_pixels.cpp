/*
 * Converts between RGBA or index buffers and FreeImage bitmaps and memory streams. Buffers are top
 * row first with bytes in R, G, B, A order. FreeImage keeps scanlines bottom-up in its own channel
 * order, so every copy flips rows, and 32-bit copies place channels through the FI_RGBA offsets.
 * Decoding reads bytes through a FreeImage memory stream and keeps RGBA only for 32-bit bitmaps.
 * Encoding saves to a stream and copies its bytes out.
 */
#include "glyphwright/documents/images/freeimage_pixels.hpp"

#include <cstring>

namespace gw::images {

namespace {

// New bitmaps carry a default resolution; files without one must not get it,
// so the blank bitmap has none until a writer sets one. None when the pixels
// are missing or the sizes are empty.
BitmapPtr AllocateWithoutResolution(const uint8_t* pixels, int width, int height, int bitsPerPixel) {
  // The library is started before allocation, so it is ready even on the first call.
  EnsureFreeImageStarted();
  if (pixels == nullptr || width < 1 || height < 1) return nullptr;
  BitmapPtr bitmap(FreeImage_Allocate(width, height, bitsPerPixel));
  if (!bitmap) return nullptr;
  FreeImage_SetDotsPerMeterX(bitmap.get(), 0);
  FreeImage_SetDotsPerMeterY(bitmap.get(), 0);
  return bitmap;
}

}  // namespace

BitmapPtr BitmapFromRgba(const uint8_t* rgba, int width, int height, std::size_t rowBytes) {
  BitmapPtr bitmap = AllocateWithoutResolution(rgba, width, height, 32);
  if (!bitmap) return nullptr;
  // Source row y goes to scanline height-1-y. rowBytes may exceed width×4, and the extra bytes are
  // skipped.
  for (int y = 0; y < height; ++y) {
    const uint8_t* source = rgba + static_cast<std::size_t>(y) * rowBytes;
    BYTE* target = FreeImage_GetScanLine(bitmap.get(), height - 1 - y);
    for (int x = 0; x < width; ++x, source += 4, target += 4) {
      // The FI_RGBA offsets give the platform's channel positions, so the same loop serves either
      // byte order.
      target[FI_RGBA_RED] = source[0];
      target[FI_RGBA_GREEN] = source[1];
      target[FI_RGBA_BLUE] = source[2];
      target[FI_RGBA_ALPHA] = source[3];
    }
  }
  return bitmap;
}

BitmapPtr BitmapFromIndices(const uint8_t* indices, int width, int height, std::size_t rowBytes) {
  BitmapPtr bitmap = AllocateWithoutResolution(indices, width, height, 8);
  if (!bitmap) return nullptr;
  for (int y = 0; y < height; ++y) {
    std::memcpy(FreeImage_GetScanLine(bitmap.get(), height - 1 - y), indices + static_cast<std::size_t>(y) * rowBytes,
                static_cast<std::size_t>(width));
  }
  // The palette is zeroed so callers fill in every entry they use.
  std::memset(FreeImage_GetPalette(bitmap.get()), 0, 256 * sizeof(RGBQUAD));
  return bitmap;
}

std::vector<uint8_t> RgbaFromBitmap(FIBITMAP* bitmap) {
  // Only 32-bit standard bitmaps convert; other depths or types give an empty buffer.
  if (bitmap == nullptr || FreeImage_GetImageType(bitmap) != FIT_BITMAP || FreeImage_GetBPP(bitmap) != 32) return {};
  const std::size_t width = FreeImage_GetWidth(bitmap);
  const std::size_t height = FreeImage_GetHeight(bitmap);
  // The output is packed at width×4 bytes a row, so 3x2 gives 24 bytes.
  std::vector<uint8_t> rgba(width * height * 4);
  uint8_t* target = rgba.data();
  for (std::size_t y = 0; y < height; ++y) {
    const BYTE* source = FreeImage_GetScanLine(bitmap, static_cast<int>(height - 1 - y));
    for (std::size_t x = 0; x < width; ++x, source += 4, target += 4) {
      target[0] = source[FI_RGBA_RED];
      target[1] = source[FI_RGBA_GREEN];
      target[2] = source[FI_RGBA_BLUE];
      target[3] = source[FI_RGBA_ALPHA];
    }
  }
  return rgba;
}

DecodedImage DecodeImage(FREE_IMAGE_FORMAT format, std::span<const uint8_t> bytes) {
  EnsureFreeImageStarted();
  DecodedImage image;
  // Input over 0x7fffffff bytes is refused, so the size fits the DWORD the stream takes.
  if (bytes.empty() || bytes.size() > 0x7fffffffu) return image;
  // The library only reads from the stream; it takes a non-const pointer.
  MemoryPtr stream(FreeImage_OpenMemory(const_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size())));
  if (!stream) return image;
  BitmapPtr bitmap(FreeImage_LoadFromMemory(format, stream.get(), 0));
  if (!bitmap) return image;
  image.width = static_cast<int>(FreeImage_GetWidth(bitmap.get()));
  image.height = static_cast<int>(FreeImage_GetHeight(bitmap.get()));
  image.bitsPerPixel = static_cast<int>(FreeImage_GetBPP(bitmap.get()));
  // Width, height and depth are reported even when rgba stays empty because the bitmap is not
  // 32-bit.
  image.rgba = RgbaFromBitmap(bitmap.get());
  return image;
}

std::span<const uint8_t> StreamBytes(FIMEMORY* stream) {
  BYTE* data = nullptr;
  DWORD size = 0;
  // The span points into the stream's own buffer and is only usable while the stream lives.
  if (stream == nullptr || !FreeImage_AcquireMemory(stream, &data, &size) || data == nullptr) return {};
  return {data, size};
}

MemoryPtr SaveToMemoryStream(FREE_IMAGE_FORMAT format, FIBITMAP* bitmap, int flags) {
  EnsureFreeImageStarted();
  if (bitmap == nullptr) return nullptr;
  MemoryPtr stream(FreeImage_OpenMemory(nullptr, 0));
  // A stream opened with no buffer grows as FreeImage writes into it.
  if (!stream || !FreeImage_SaveToMemory(format, bitmap, stream.get(), flags)) return nullptr;
  return stream;
}

std::optional<std::vector<uint8_t>> EncodeImage(FREE_IMAGE_FORMAT format, FIBITMAP* bitmap, int flags) {
  MemoryPtr stream = SaveToMemoryStream(format, bitmap, flags);
  const std::span<const uint8_t> bytes = StreamBytes(stream.get());
  // The bytes are copied while stream is still alive; it is freed when the function returns.
  if (bytes.empty()) return std::nullopt;
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace gw::images
