// Owning handles for FreeImage objects, so every bitmap, memory stream and
// tag is released on every path.
#pragma once

#include <FreeImage.h>

#include <memory>

namespace gw::images {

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

// Starts the library once per process; every writer and reader calls it.
void EnsureFreeImageStarted();

}  // namespace gw::images
