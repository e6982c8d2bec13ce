// Multi-page TIFF files encoded in memory by libtiff, each page once.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace gw::images {

struct TiffPage {
    const uint8_t* rgba = nullptr;  // straight alpha, top row first, width x 4 bytes a row
    int32_t width = 0;
    int32_t height = 0;
    uint32_t dotsPerMeter = 0;
};

// One page per entry, in order: RGBA 8 bits a sample with unassociated alpha,
// LZW with horizontal prediction, the resolution in whole pixels per inch,
// each page marked as a page of the file with its number and name "Page N".
// None when libtiff fails or a page is empty.
std::optional<std::vector<uint8_t>> EncodeTiffPages(std::span<const TiffPage> pages);

}  // namespace gw::images
