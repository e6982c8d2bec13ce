// Owning handles for FreeImage objects, so every bitmap, memory stream, tag
// and multi-page file is released on every path.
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

// A multi-page file open for writing. Close() writes it and reports the
// outcome; a handle still open when destroyed is closed as well.
class MultiBitmap {
 public:
  MultiBitmap() = default;
  MultiBitmap(FIMULTIBITMAP* handle, int closeFlags) : handle_(handle), closeFlags_(closeFlags) {}
  MultiBitmap(const MultiBitmap&) = delete;
  MultiBitmap& operator=(const MultiBitmap&) = delete;
  MultiBitmap(MultiBitmap&& other) noexcept : handle_(other.handle_), closeFlags_(other.closeFlags_) {
    other.handle_ = nullptr;
  }
  MultiBitmap& operator=(MultiBitmap&& other) noexcept;
  ~MultiBitmap() { Close(); }

  FIMULTIBITMAP* get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  // True when the file was written (or nothing was open).
  bool Close();

 private:
  FIMULTIBITMAP* handle_ = nullptr;
  int closeFlags_ = 0;
};

// Starts the library once per process; every writer and reader calls it.
void EnsureFreeImageStarted();

}  // namespace gw::images
