#include "glyphwright/viewer/freeimage_decoders.h"

#include <FreeImage.h>

#include <memory>

namespace glyphwright::viewer {
namespace {

struct MemoryCloser {
  void operator()(FIMEMORY* m) const { FreeImage_CloseMemory(m); }
};
struct BitmapUnloader {
  void operator()(FIBITMAP* b) const { FreeImage_Unload(b); }
};
struct MultiBitmapCloser {
  void operator()(FIMULTIBITMAP* m) const { FreeImage_CloseMultiBitmap(m, 0); }
};
using MemoryHandle = std::unique_ptr<FIMEMORY, MemoryCloser>;
using BitmapHandle = std::unique_ptr<FIBITMAP, BitmapUnloader>;
using MultiBitmapHandle = std::unique_ptr<FIMULTIBITMAP, MultiBitmapCloser>;

// Locks one page of a multi-page bitmap for the lifetime of the object.
class LockedPage {
 public:
  LockedPage(FIMULTIBITMAP* multi, int page) : multi_(multi), bitmap_(FreeImage_LockPage(multi, page)) {}
  ~LockedPage() {
    if (bitmap_) FreeImage_UnlockPage(multi_, bitmap_, FALSE);
  }
  LockedPage(const LockedPage&) = delete;
  LockedPage& operator=(const LockedPage&) = delete;
  FIBITMAP* get() const { return bitmap_; }

 private:
  FIMULTIBITMAP* multi_;
  FIBITMAP* bitmap_;
};

MemoryHandle openMemory(std::span<const std::uint8_t> data) {
  if (data.empty() || data.size() > 0xFFFFFFFFu) return nullptr;
  // FreeImage only reads from the stream; its interface is not const-correct.
  return MemoryHandle(FreeImage_OpenMemory(const_cast<BYTE*>(data.data()), static_cast<DWORD>(data.size())));
}

bool isMultiPage(FREE_IMAGE_FORMAT format) {
  return format == FIF_TIFF || format == FIF_ICO || format == FIF_GIF;
}

bool sizeAccepted(FIBITMAP* header) {
  if (!header) return false;
  const std::int64_t width = FreeImage_GetWidth(header);
  const std::int64_t height = FreeImage_GetHeight(header);
  return width >= 1 && height >= 1 && width <= kMaxBitmapSide && height <= kMaxBitmapSide;
}

// Straight-alpha 32-bit conversion of any FreeImage bitmap, then premultiplied.
std::optional<BitmapRep> toBitmapRep(FIBITMAP* source) {
  if (!source || !FreeImage_HasPixels(source) || !sizeAccepted(source)) return std::nullopt;
  BitmapHandle standard;
  FIBITMAP* bitmap = source;
  const FREE_IMAGE_TYPE type = FreeImage_GetImageType(source);
  if (type != FIT_BITMAP && type != FIT_RGB16 && type != FIT_RGBA16) {
    standard.reset(FreeImage_ConvertToStandardType(source, TRUE));
    if (!standard) return std::nullopt;
    bitmap = standard.get();
  }
  const BitmapHandle converted(FreeImage_ConvertTo32Bits(bitmap));
  if (!converted) return std::nullopt;
  const unsigned width = FreeImage_GetWidth(converted.get());
  const unsigned height = FreeImage_GetHeight(converted.get());
  std::vector<std::uint8_t> straight(std::size_t{width} * height * 4);
  for (unsigned y = 0; y < height; ++y) {
    // FreeImage keeps rows bottom-up.
    const BYTE* in = FreeImage_GetScanLine(converted.get(), static_cast<int>(height - 1 - y));
    std::uint8_t* out = straight.data() + std::size_t{y} * width * 4;
    for (unsigned x = 0; x < width; ++x, in += 4, out += 4) {
      out[0] = in[FI_RGBA_RED];
      out[1] = in[FI_RGBA_GREEN];
      out[2] = in[FI_RGBA_BLUE];
      out[3] = in[FI_RGBA_ALPHA];
    }
  }
  return BitmapRep::fromStraightRgba(width, height, straight);
}

FREE_IMAGE_FORMAT readableFormat(FIMEMORY* memory) {
  const FREE_IMAGE_FORMAT format = FreeImage_GetFileTypeFromMemory(memory, 0);
  if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format)) return FIF_UNKNOWN;
  // Without a header-only load a hostile header could demand any size.
  if (!FreeImage_FIFSupportsNoPixels(format)) return FIF_UNKNOWN;
  return format;
}

std::optional<BitmapRep> decodeSingle(FIMEMORY* memory, FREE_IMAGE_FORMAT format) {
  FreeImage_SeekMemory(memory, 0, SEEK_SET);
  const BitmapHandle header(FreeImage_LoadFromMemory(format, memory, FIF_LOAD_NOPIXELS));
  if (!sizeAccepted(header.get())) return std::nullopt;
  FreeImage_SeekMemory(memory, 0, SEEK_SET);
  const BitmapHandle bitmap(FreeImage_LoadFromMemory(format, memory, 0));
  return toBitmapRep(bitmap.get());
}

std::vector<BitmapRep> decodePages(FIMEMORY* memory, FREE_IMAGE_FORMAT format, int maxPages) {
  // First pass: headers only, to learn which pages are of an acceptable size.
  std::vector<int> pages;
  {
    FreeImage_SeekMemory(memory, 0, SEEK_SET);
    const MultiBitmapHandle headers(FreeImage_LoadMultiBitmapFromMemory(format, memory, FIF_LOAD_NOPIXELS));
    if (!headers) return {};
    const int count = std::min(FreeImage_GetPageCount(headers.get()), maxPages);
    for (int page = 0; page < count; ++page) {
      const LockedPage header(headers.get(), page);
      if (sizeAccepted(header.get())) pages.push_back(page);
    }
  }
  std::vector<BitmapRep> reps;
  if (pages.empty()) return reps;
  FreeImage_SeekMemory(memory, 0, SEEK_SET);
  const MultiBitmapHandle multi(FreeImage_LoadMultiBitmapFromMemory(format, memory, 0));
  if (!multi) return reps;
  std::uint64_t budget = kMaxDecodedBytesPerCall;
  for (int page : pages) {
    const LockedPage locked(multi.get(), page);
    auto rep = toBitmapRep(locked.get());
    if (!rep) continue;
    if (rep->byteCount() > budget) break;
    budget -= rep->byteCount();
    reps.push_back(std::move(*rep));
  }
  return reps;
}

}  // namespace

std::optional<BitmapRep> FreeImageDecoders::decodeFirst(std::span<const std::uint8_t> data) const {
  const MemoryHandle memory = openMemory(data);
  if (!memory) return std::nullopt;
  const FREE_IMAGE_FORMAT format = readableFormat(memory.get());
  if (format == FIF_UNKNOWN) return std::nullopt;
  if (isMultiPage(format)) {
    auto reps = decodePages(memory.get(), format, 1);
    if (reps.empty()) return std::nullopt;
    return std::move(reps.front());
  }
  return decodeSingle(memory.get(), format);
}

std::vector<BitmapRep> FreeImageDecoders::decodeAll(std::span<const std::uint8_t> data) const {
  const MemoryHandle memory = openMemory(data);
  if (!memory) return {};
  const FREE_IMAGE_FORMAT format = readableFormat(memory.get());
  if (format == FIF_UNKNOWN) return {};
  if (isMultiPage(format)) return decodePages(memory.get(), format, kMaxDecodedPages);
  std::vector<BitmapRep> reps;
  if (auto rep = decodeSingle(memory.get(), format)) reps.push_back(std::move(*rep));
  return reps;
}

}  // namespace glyphwright::viewer
