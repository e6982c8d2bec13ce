#include "glyphwright/documents/images/rgba_png.hpp"

#include <zlib.h>

#include "glyphwright/documents/images/freeimage_pixels.hpp"
#include "glyphwright/platform/byte_order.hpp"
#include "glyphwright/platform/codecs/png_header.hpp"

namespace gw::images {

namespace {

constexpr int kColorTypeRgba = 6;

void AppendChunk(std::vector<uint8_t>& out, const char type[4], std::span<const uint8_t> data) {
  platform::AppendU32BE(out, static_cast<uint32_t>(data.size()));
  const std::size_t typeStart = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0L, out.data() + typeStart, static_cast<uInt>(out.size() - typeStart));
  platform::AppendU32BE(out, static_cast<uint32_t>(crc));
}

}  // namespace

int PngColorType(std::span<const uint8_t> png) {
  const std::optional<codecs::PngHeader> header = codecs::ReadPngHeader(png);
  if (!header || !header->colorType) return -1;
  return *header->colorType;
}

std::vector<uint8_t> EncodeRgbaPng(const uint8_t* rgba, int32_t width, int32_t height) {
  if (rgba == nullptr || width < 1 || height < 1) return {};
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  // Every row with filter type 0 (none) in front.
  std::vector<uint8_t> raw;
  raw.reserve((rowBytes + 1) * static_cast<std::size_t>(height));
  for (int32_t y = 0; y < height; ++y) {
    raw.push_back(0);
    const uint8_t* row = rgba + static_cast<std::size_t>(y) * rowBytes;
    raw.insert(raw.end(), row, row + rowBytes);
  }
  uLongf compressedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> compressed(compressedSize);
  if (compress2(compressed.data(), &compressedSize, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_SPEED) != Z_OK) {
    return {};
  }
  compressed.resize(compressedSize);

  std::vector<uint8_t> header;
  platform::AppendU32BE(header, static_cast<uint32_t>(width));
  platform::AppendU32BE(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, kColorTypeRgba, 0, 0, 0});  // depth, colour type, compression, filter, interlace

  std::vector<uint8_t> png(codecs::kPngSignature.begin(), codecs::kPngSignature.end());
  AppendChunk(png, "IHDR", header);
  AppendChunk(png, "IDAT", compressed);
  AppendChunk(png, "IEND", {});
  return png;
}

MemoryPtr EncodeRgbaPngStream(FIBITMAP* bitmap, const uint8_t* rgba, int32_t width, int32_t height) {
  // The library keeps the alpha channel only when its colour type says so
  // (some pixel not fully opaque); otherwise its RGB stream would be thrown
  // away, so it is not made at all.
  if (bitmap == nullptr) return nullptr;
  if (FreeImage_GetColorType(bitmap) == FIC_RGBALPHA) {
    // Icon entries are small; the fastest deflate level costs little in size.
    MemoryPtr stream = SaveToMemoryStream(FIF_PNG, bitmap, PNG_Z_BEST_SPEED);
    if (!stream) return nullptr;
    if (PngColorType(StreamBytes(stream.get())) == kColorTypeRgba) return stream;
  }
  std::vector<uint8_t> png = EncodeRgbaPng(rgba, width, height);
  if (png.empty()) return nullptr;
  MemoryPtr rgbaStream(FreeImage_OpenMemory(nullptr, 0));
  if (!rgbaStream || FreeImage_WriteMemory(png.data(), 1, static_cast<unsigned>(png.size()), rgbaStream.get()) != png.size()) {
    return nullptr;
  }
  return rgbaStream;
}

}  // namespace gw::images
