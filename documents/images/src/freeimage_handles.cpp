#include "glyphwright/documents/images/freeimage_handles.hpp"

#include <mutex>

namespace gw::images {

MultiBitmap& MultiBitmap::operator=(MultiBitmap&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = other.handle_;
    closeFlags_ = other.closeFlags_;
    other.handle_ = nullptr;
  }
  return *this;
}

bool MultiBitmap::Close() {
  if (handle_ == nullptr) return true;
  FIMULTIBITMAP* handle = handle_;
  handle_ = nullptr;
  return FreeImage_CloseMultiBitmap(handle, closeFlags_) != FALSE;
}

void EnsureFreeImageStarted() {
  static std::once_flag started;
  std::call_once(started, [] { FreeImage_Initialise(FALSE); });
}

}  // namespace gw::images
