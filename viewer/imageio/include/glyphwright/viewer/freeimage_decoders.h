#pragma once

#include "glyphwright/viewer/bitmap_decoders.h"

namespace glyphwright::viewer {

// Total decoded bytes one call may produce; pages beyond it are skipped.
inline constexpr std::uint64_t kMaxDecodedBytesPerCall = 512ull << 20;
inline constexpr int kMaxDecodedPages = 1024;

// The platform's bitmap decoders over FreeImage: PNG, BMP, TIFF (every page),
// GIF, JPEG, ICO. Sizes are checked from the header before pixels are made.
class FreeImageDecoders final : public BitmapDecoders {
 public:
  std::optional<BitmapRep> decodeFirst(std::span<const std::uint8_t> data) const override;
  std::vector<BitmapRep> decodeAll(std::span<const std::uint8_t> data) const override;
};

}  // namespace glyphwright::viewer
