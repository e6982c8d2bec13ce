#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "glyphwright/viewer/bitmap_rep.h"

namespace glyphwright::viewer {

// The platform's own bitmap decoders (PNG, BMP, TIFF, ...), which the icon
// decoder calls for PNG entries and as its fall-back.
class BitmapDecoders {
 public:
  virtual ~BitmapDecoders() = default;
  // The first image the data holds, or nothing.
  virtual std::optional<BitmapRep> decodeFirst(std::span<const std::uint8_t> data) const = 0;
  // Every image the data holds (pages, frames, entries); empty when none decodes.
  virtual std::vector<BitmapRep> decodeAll(std::span<const std::uint8_t> data) const = 0;
};

}  // namespace glyphwright::viewer
