/*
 * Starts FreeImage once, even when several threads call EnsureFreeImageStarted together.
 */
#include "glyphwright/documents/images/freeimage_handles.hpp"

#include <mutex>

namespace gw::images {

void EnsureFreeImageStarted() {
  static std::once_flag started;
  std::call_once(started, [] { FreeImage_Initialise(FALSE); });
}

}  // namespace gw::images
