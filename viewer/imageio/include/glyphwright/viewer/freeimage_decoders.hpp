#pragma once

#include "glyphwright/viewer/bitmap_decoders.hpp"

namespace gw::viewer {

// Decoded bytes one file may cost when no budget is given; pages beyond it
// are skipped.
inline constexpr std::uint64_t kMaxDecodedBytesPerCall = 512ull << 20;
inline constexpr int kMaxDecodedPages = 1024;

// The platform's bitmap decoders over FreeImage: PNG, BMP, TIFF (every page),
// GIF, JPEG, ICO. Sizes are checked from the header, and charged to the
// budget, before pixels are made; so are a TIFF file's strips and tiles.
class FreeImageDecoders final : public BitmapDecoders {
public:
    std::optional<BitmapRep> decodeFirst(std::span<const std::uint8_t> data, DecodeBudget& budget) const override;
    std::vector<BitmapRep> decodeAll(std::span<const std::uint8_t> data, DecodeBudget& budget) const override;
    // With a budget of kMaxDecodedBytesPerCall for the data alone.
    std::optional<BitmapRep> decodeFirst(std::span<const std::uint8_t> data) const;
    std::vector<BitmapRep> decodeAll(std::span<const std::uint8_t> data) const;
};

}  // namespace gw::viewer
