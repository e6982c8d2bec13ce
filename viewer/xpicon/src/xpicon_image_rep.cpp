/*
 * Decodes Windows icon files. It reads the directory, takes each entry's data, and decodes it
 * either through the platform decoders when it looks like PNG or with the DIB decoder here, which
 * writes premultiplied RGBA and tags the stored depth. One DecodeBudget per file is charged first
 * for each entry's data size and then for its declared pixel size, and the walk stops once the
 * budget is spent. If no entry decodes, the whole file goes to the platform decoders with whatever
 * budget remains.
 */
#include "glyphwright/viewer/xpicon_image_rep.hpp"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "glyphwright/platform/ico_layout.hpp"
#include "glyphwright/platform/premultiply.hpp"

namespace gw::viewer {
namespace {

using Bytes = std::span<const std::uint8_t>;

enum class PixelSource { kIndexed, kBgr, kBgra };

struct DibLayout {
    PixelSource source;
    std::uint64_t paletteEntries;
    std::uint64_t pixelsPerByte;
};

// When DibPaletteEntries returns non-zero, pixels are packed 8/depth to a byte, so depth 4 gives 2
// and depth 1 gives 8. Otherwise depth 24 is read as BGR and any other depth as BGRA.
DibLayout layoutForDepth(std::uint64_t depth) {
    const std::uint64_t entries = platform::DibPaletteEntries(depth);
    if (entries != 0) return {PixelSource::kIndexed, entries, 8 / depth};
    return {depth == 24 ? PixelSource::kBgr : PixelSource::kBgra, 0, 0};
}

// Bytes of a colour row that the pixel loop actually touches.
std::uint64_t colourBytesRead(const DibLayout& layout, std::uint64_t width) {
    switch (layout.source) {
        case PixelSource::kIndexed:
            // Rounds up: a width of 5 at 2 pixels a byte touches 3 bytes.
            return (width + layout.pixelsPerByte - 1) / layout.pixelsPerByte;
        case PixelSource::kBgr:
            return width * 3;
        case PixelSource::kBgra:
            return width * 4;
    }
    return 0;
}

std::optional<BitmapRep> decodeDib(Bytes image, DecodeBudget& budget) {
    const std::optional<platform::DibHeader> header = platform::ReadDibHeader(image);
    if (!header) return std::nullopt;
    const std::int64_t width = header->width;
    const std::int64_t height = header->height;
    const auto depth = static_cast<std::uint64_t>(header->bitCount);
    if (width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide) return std::nullopt;

    const DibLayout layout = layoutForDepth(depth);
    const std::optional<platform::DibRows> rows = platform::LayoutDibRows(*header);
    if (!rows) return std::nullopt;
    const auto w = static_cast<std::uint64_t>(width);
    const auto h = static_cast<std::uint64_t>(height);
    const std::uint64_t colourStride = rows->colorStride;
    const std::uint64_t maskStride = rows->maskStride;
    if (colourStride == 0) return std::nullopt;  // depth 0 would read one row h times
    const std::uint64_t colourStart = rows->colorStart;
    const std::uint64_t maskStart = rows->maskStart;
    // 32-bit pixels carry their own alpha, so the AND mask is neither bounds-checked nor read for
    // them.
    const bool usesMask = layout.source != PixelSource::kBgra;

    // Checks the bytes the last stored row actually reads, not its full padded stride. For
    // example, width 16 at depth 4 reads 8 bytes.
    if (colourStart + (h - 1) * colourStride + colourBytesRead(layout, w) > image.size()) return std::nullopt;
    // The mask holds 1 bit a pixel, rounded up to whole bytes, so width 20 reads 3 mask bytes.
    if (usesMask && maskStart + (h - 1) * maskStride + (w + 7) / 8 > image.size()) return std::nullopt;

    // Charged only after the bounds checks, so a malformed entry costs the budget only its data
    // size.
    if (!budget.chargePixels(width, height)) return std::nullopt;
    auto rep = BitmapRep::make(width, height);
    if (!rep) return std::nullopt;

    for (std::uint64_t y = 0; y < h; ++y) {
        // DIB rows are stored bottom up, so output row y reads stored row h-1-y.
        const std::uint64_t colourRow = colourStart + (h - 1 - y) * colourStride;
        const std::uint64_t maskRow = maskStart + (h - 1 - y) * maskStride;
        std::uint8_t* out = rep->pixel(0, static_cast<int>(y));
        for (std::uint64_t x = 0; x < w; ++x, out += 4) {
            if (layout.source == PixelSource::kBgra) {
                const std::uint64_t at = colourRow + x * 4;
                const std::uint8_t alpha = image[at + 3];
                // Stored order is blue, green, red, alpha. Output is red, green, blue, and the
                // premultiplication here truncates.
                out[0] = gw::platform::premultiplyTruncating(image[at + 2], alpha);
                out[1] = gw::platform::premultiplyTruncating(image[at + 1], alpha);
                out[2] = gw::platform::premultiplyTruncating(image[at], alpha);
                out[3] = alpha;
                continue;
            }
            // Mask bits run from the most significant bit, so pixel 0 is bit 7 of its byte.
            const bool masked = (image[maskRow + x / 8] >> (7 - x % 8)) & 1;
            if (masked) continue;  // stays 0, 0, 0, 0: transparent in a premultiplied bitmap
            std::uint64_t at = colourRow + x * 3;
            if (layout.source == PixelSource::kIndexed) {
                const std::uint64_t perByte = layout.pixelsPerByte;
                // Indices are packed from the high bits. At depth 4, pixel 0 shifts by 4 and pixel
                // 1 by 0.
                const unsigned shift = static_cast<unsigned>((perByte - x % perByte - 1) * depth);
                // Masking with paletteEntries-1 bounds the index, for example 0x0F when there are
                // 16 entries.
                const std::uint64_t index = (image[colourRow + x / perByte] >> shift) & (layout.paletteEntries - 1);
                // Palette colours are 4 bytes each, blue first, and start right after the fixed
                // header. From here on, at points into the palette rather than the row.
                at = platform::kDibHeaderSize + 4 * index;
            }
            out[0] = image[at + 2];
            out[1] = image[at + 1];
            out[2] = image[at];
            // Unmasked palette and 24-bit pixels are opaque, so their colour needs no
            // premultiplication.
            out[3] = 255;
        }
    }
    rep->properties.emplace(std::string(kXPIconImageDepth), static_cast<std::int64_t>(depth));
    return rep;
}

bool looksLikePng(std::uint8_t widthByte, std::uint8_t heightByte, Bytes image) {
    static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // Current tools store PNG at every size, with the real size in the size
    // bytes; the whole signature tells those entries apart from a DIB.
    if (image.size() >= sizeof kSignature && std::equal(std::begin(kSignature), std::end(kSignature), image.begin())) {
        return true;
    }
    // Without the full signature, a 4-byte prefix is accepted only when both size bytes are 0 or
    // both exceed 128.
    const bool pngSize = (widthByte == 0 && heightByte == 0) || (widthByte > 128 && heightByte > 128);
    return pngSize && image.size() >= 4 && std::equal(kSignature, kSignature + 4, image.begin());
}

}  // namespace

std::optional<std::vector<BitmapRep>> XPIconImageRep::imageRepsWithData(Bytes data) const {
    if (data.size() <= 23) return std::nullopt;
    const std::optional<std::uint16_t> count = platform::IcoImageCount(data);
    if (!count) return std::nullopt;

    std::vector<BitmapRep> reps;
    DecodeBudget budget(budgetBytes_);
    // Once the budget is spent, the remaining entries are skipped instead of failing the file.
    for (std::uint64_t i = 0; i < *count && !budget.exhausted(); ++i) {
        const std::optional<platform::IcoDirectoryEntry> entry = platform::ReadIcoDirectoryEntry(data, i);
        // An unreadable directory entry ends the walk. Entry data that cannot be located skips
        // only that entry.
        if (!entry) break;
        const std::optional<Bytes> found = platform::IcoEntryData(data, *entry);
        if (!found) continue;
        const Bytes image = *found;
        // The data size is charged before decoding. A charge that does not fit empties the budget
        // and ends the walk.
        if (!budget.charge(image.size())) break;

        // Both decoders charge the pixels by the declared size before decoding.
        std::optional<BitmapRep> rep = looksLikePng(entry->width, entry->height, image)
                                           ? platform_.decodeFirst(image, budget)
                                           : decodeDib(image, budget);
        // Entries that fail to decode are dropped, so the result can be shorter than the count.
        if (rep) reps.push_back(std::move(*rep));
    }
    // The fall-back uses the same budget, which may already be exhausted, and the platform
    // decoders only return images that fit what is left.
    if (reps.empty()) reps = platform_.decodeAll(data, budget);
    return reps;
}

std::optional<BitmapRep> XPIconImageRep::initWithData(Bytes data) const {
    auto reps = imageRepsWithData(data);
    if (!reps || reps->empty()) return std::nullopt;
    // Only the first representation is kept, and the rest are discarded.
    return std::move(reps->front());
}

}  // namespace gw::viewer
