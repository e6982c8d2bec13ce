#pragma once
// Owning handles for the codec library's objects, so every bitmap, memory
// stream, tag and multi-page bitmap is released on every path.
#include <FreeImage.h>

#include <cstdint>
#include <memory>
#include <span>

namespace gw::platform::codecs {

struct BitmapDeleter {
    void operator()(FIBITMAP* bitmap) const noexcept { FreeImage_Unload(bitmap); }
};
using BitmapPtr = std::unique_ptr<FIBITMAP, BitmapDeleter>;

struct MemoryDeleter {
    void operator()(FIMEMORY* stream) const noexcept { FreeImage_CloseMemory(stream); }
};
using MemoryPtr = std::unique_ptr<FIMEMORY, MemoryDeleter>;

struct TagDeleter {
    void operator()(FITAG* tag) const noexcept { FreeImage_DeleteTag(tag); }
};
using TagPtr = std::unique_ptr<FITAG, TagDeleter>;

struct MultiBitmapDeleter {
    void operator()(FIMULTIBITMAP* multi) const noexcept { FreeImage_CloseMultiBitmap(multi, 0); }
};
using MultiBitmapPtr = std::unique_ptr<FIMULTIBITMAP, MultiBitmapDeleter>;

// Starts the library once per process; every writer and reader calls it.
void EnsureFreeImageStarted();

// A stream that reads the bytes in place (they must outlive it); null when
// the library cannot address that many bytes. Callers set their own limits.
MemoryPtr OpenMemoryReading(std::span<const std::uint8_t> bytes);

// The bytes held by a memory stream (valid while the stream lives and is not
// written to); empty for a null stream.
std::span<const std::uint8_t> StreamBytes(FIMEMORY* stream);

}  // namespace gw::platform::codecs
