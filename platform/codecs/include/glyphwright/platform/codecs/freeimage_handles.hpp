#pragma once
// Owning handles for the codec library's objects, so every bitmap, memory
// stream, tag and multi-page bitmap is released on every path.
#include <FreeImage.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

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

// A stream the library decodes an image of a format from: the bytes in
// place, or for PNG a copy without the chunks its decoder is not given
// (png_chunks.hpp). A null stream as for OpenMemoryReading.
class DecodingStream {
public:
    DecodingStream(FREE_IMAGE_FORMAT format, std::span<const std::uint8_t> bytes);
    FIMEMORY* get() const { return memory_.get(); }

private:
    std::vector<std::uint8_t> filtered_;
    MemoryPtr memory_;
};

// The bytes held by a memory stream (valid while the stream lives and is not
// written to); empty for a null stream.
std::span<const std::uint8_t> StreamBytes(FIMEMORY* stream);

}  // namespace gw::platform::codecs
