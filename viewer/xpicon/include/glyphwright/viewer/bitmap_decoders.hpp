#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "glyphwright/viewer/bitmap_rep.hpp"

namespace gw::viewer {

// Bytes of decoded pixels that opening one file may still cost. One budget
// goes to every decoder of the file, and each charges it by the size a
// header declares before it decodes, so a hostile file that repeats large
// images is refused before the memory is taken.
class DecodeBudget {
public:
    explicit DecodeBudget(std::uint64_t bytes) : left_(bytes) {}
    // False, and nothing left afterwards, when the bytes do not fit.
    bool charge(std::uint64_t bytes) {
        if (bytes > left_) {
            left_ = 0;
            return false;
        }
        left_ -= bytes;
        return true;
    }
    // An RGBA bitmap of the size: 4 bytes a pixel.
    bool chargePixels(std::int64_t width, std::int64_t height) {
        if (width < 0 || height < 0 || width > kMaxBitmapSide || height > kMaxBitmapSide) return charge(UINT64_MAX);
        return charge(static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4);
    }
    bool exhausted() const { return left_ == 0; }
    std::uint64_t left() const { return left_; }

private:
    std::uint64_t left_;
};

// The platform's own bitmap decoders (PNG, BMP, TIFF, ...), which the icon
// decoder calls for PNG entries and as its fall-back.
class BitmapDecoders {
public:
    virtual ~BitmapDecoders() = default;
    // The first image the data holds, or nothing; charged to the budget.
    virtual std::optional<BitmapRep> decodeFirst(std::span<const std::uint8_t> data, DecodeBudget& budget) const = 0;
    // Every image the data holds (pages, frames, entries) that fits the budget;
    // empty when none decodes.
    virtual std::vector<BitmapRep> decodeAll(std::span<const std::uint8_t> data, DecodeBudget& budget) const = 0;
};

}  // namespace gw::viewer
