// The codec library's owning handles under the names the image writers use.
#pragma once

#include "glyphwright/platform/codecs/freeimage_handles.hpp"

namespace gw::documents {

using platform::codecs::BitmapPtr;
using platform::codecs::EnsureFreeImageStarted;
using platform::codecs::MemoryPtr;
using platform::codecs::TagPtr;

}  // namespace gw::documents
