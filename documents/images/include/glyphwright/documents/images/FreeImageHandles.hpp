// The codec library's owning handles under the names the image writers use.
#pragma once

#include "glyphwright/platform/codecs/freeimage_handles.hpp"

namespace gw::images {

using codecs::BitmapPtr;
using codecs::EnsureFreeImageStarted;
using codecs::MemoryPtr;
using codecs::TagPtr;

}  // namespace gw::images
