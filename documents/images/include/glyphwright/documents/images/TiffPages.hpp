// TIFF files encoded in memory by libtiff. Every image is LZW-encoded once,
// as a one-page file; multi-page files take that file's strips as they are.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace gw::documents {

// One image as a one-page TIFF file: RGBA 8 bits a sample with unassociated
// alpha, LZW with horizontal prediction, libtiff's default rows per strip,
// 72 pixels per inch, subfile type 0 and no page marks. The file is a group's
// own TIFF; its encoded strips are the image's pages in other TIFF files.
struct TiffImage {
    struct Strip {
        std::size_t offset = 0;  // into file
        std::size_t size = 0;
    };
    int32_t width = 0;
    int32_t height = 0;
    uint32_t rowsPerStrip = 0;
    std::vector<uint8_t> file;
    std::vector<Strip> strips;  // in order, each inside file

    std::span<const uint8_t> strip(std::size_t index) const {
        return std::span<const uint8_t>(file).subspan(strips[index].offset, strips[index].size);
    }
};

// rgba: straight alpha, top row first, width x 4 bytes a row. Null when
// libtiff fails or the image is empty.
std::shared_ptr<const TiffImage> EncodeTiffImage(const uint8_t* rgba, int32_t width, int32_t height);

struct TiffPage {
    const TiffImage* image = nullptr;
    uint32_t dotsPerMeter = 0;
};

// One page per entry, in order, each the image's strips with the tags of its
// one-page file except the resolution, in whole pixels per inch from the
// page's dots per metre, and the page marks: subfile type page, its number
// and the name "Page N". None when libtiff fails or a page has no image.
std::optional<std::vector<uint8_t>> EncodeTiffPages(std::span<const TiffPage> pages);

}  // namespace gw::documents
