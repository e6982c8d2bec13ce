#include "glyphwright/viewer/freeimage_decoders.hpp"

#include <FreeImage.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "glyphwright/platform/byte_order.hpp"
#include "glyphwright/platform/codecs/freeimage_handles.hpp"
#include "glyphwright/platform/codecs/png_chunks.hpp"
#include "glyphwright/platform/codecs/png_header.hpp"
#include "glyphwright/platform/codecs/quiet_libtiff.hpp"
#include "glyphwright/platform/codecs/rgba_pixels.hpp"
#include "glyphwright/platform/ico_layout.hpp"
#include "glyphwright/platform/tiff_layout.hpp"

namespace gw::viewer {
namespace {

using MemoryHandle = gw::platform::codecs::MemoryPtr;
using BitmapHandle = gw::platform::codecs::BitmapPtr;
using MultiBitmapHandle = gw::platform::codecs::MultiBitmapPtr;

// Locks one page of a multi-page bitmap for the lifetime of the object.
class LockedPage {
public:
    LockedPage(FIMULTIBITMAP* multi, int page) : multi_(multi), bitmap_(FreeImage_LockPage(multi, page)) {}
    ~LockedPage() {
        if (bitmap_) FreeImage_UnlockPage(multi_, bitmap_, FALSE);
    }
    LockedPage(const LockedPage&) = delete;
    LockedPage& operator=(const LockedPage&) = delete;
    FIBITMAP* get() const { return bitmap_; }

private:
    FIMULTIBITMAP* multi_;
    FIBITMAP* bitmap_;
};

MemoryHandle openMemory(std::span<const std::uint8_t> data) {
    if (data.empty()) return nullptr;
    return gw::platform::codecs::OpenMemoryReading(data);
}

// The pages of an icon file, by what their bytes declare.
struct IconPages {
    // The pages FreeImage's icon reader may be given. It trusts each entry's
    // DIB header: it allocates a bit count it does not know as 8 bits and a
    // negative size as its absolute value, then copies the rows of the
    // declared size into that bitmap; a directory cut short leaves entries
    // unread. Safe: a whole DIB header with a positive size and a bit count it
    // allocates as such.
    std::vector<bool> safe;
    // The PNG stream of each page that holds one (as much of it as the data
    // holds). FreeImage's icon reader would hand the whole stream to its PNG
    // reader; they are decoded on their own instead, without the chunks that
    // reader inflates for nothing (png_chunks.hpp).
    std::vector<std::optional<std::span<const std::uint8_t>>> png;
};

// Nothing when the directory itself does not lie inside the data.
std::optional<IconPages> iconPages(std::span<const std::uint8_t> data) {
    // FreeImage has already told the file by its header; the count is all that is read of it.
    const std::optional<std::uint16_t> count = gw::platform::ReadU16LE(data, 4);
    if (!count || (*count > 0 && !platform::ReadIcoDirectoryEntry(data, *count - 1u))) return std::nullopt;
    IconPages pages{std::vector<bool>(*count, false),
                    std::vector<std::optional<std::span<const std::uint8_t>>>(*count)};
    for (std::uint64_t i = 0; i < *count; ++i) {
        const platform::IcoDirectoryEntry entry = *platform::ReadIcoDirectoryEntry(data, i);
        if (entry.dataOffset > data.size()) continue;
        const std::span<const std::uint8_t> image = data.subspan(static_cast<std::size_t>(entry.dataOffset));
        if (gw::platform::codecs::HasPngSignature(image)) {
            pages.png[i] = image.first(std::min<std::size_t>(image.size(), entry.dataSize));
            continue;
        }
        // The library allocates by the bit count alone, whatever the planes.
        const std::optional<platform::DibHeader> header = platform::ReadDibHeader(image);
        if (!header) continue;
        const std::uint16_t bitCount = *gw::platform::ReadU16LE(image, 14);
        const bool allocatedAsDeclared =
            bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32;
        pages.safe[i] = header->width > 0 && header->height > 0 && allocatedAsDeclared;
    }
    return pages;
}

// FreeImage reads the Exif, ICC, IPTC and comment segments of a JPEG file
// without checking their inner offsets and counts against the segment, and the
// viewer needs no metadata. Every application segment but JFIF (APP0) and
// Adobe (APP14), which libjpeg reads for the colours, and every comment is
// renamed APP15, which libjpeg skips and FreeImage does not parse; lengths and
// all other bytes stay. The markers are found as libjpeg finds them: bytes
// before an 0xFF, fill 0xFFs and stuffed 0xFF 0x00 pairs are skipped.
std::vector<std::uint8_t> jpegWithoutParsedMetadata(std::span<const std::uint8_t> data) {
    constexpr std::uint8_t kApp0 = 0xE0, kApp14 = 0xEE, kApp15 = 0xEF, kComment = 0xFE;
    constexpr std::uint8_t kEndOfImage = 0xD9;
    std::vector<std::uint8_t> out(data.begin(), data.end());
    std::size_t at = 2;  // after the start-of-image marker
    while (at < out.size()) {
        while (at < out.size() && out[at] != 0xFF) ++at;
        while (at < out.size() && out[at] == 0xFF) ++at;
        if (at >= out.size()) break;
        const std::uint8_t marker = out[at];
        if (marker == kEndOfImage) break;
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            ++at;  // stuffed byte or a marker without a length
            continue;
        }
        if ((marker > kApp0 && marker <= kApp15 && marker != kApp14) || marker == kComment) out[at] = kApp15;
        if (at + 2 >= out.size()) break;
        at += 1 + ((std::size_t{out[at + 1]} << 8) | out[at + 2]);
    }
    return out;
}

bool isMultiPage(FREE_IMAGE_FORMAT format) { return format == FIF_TIFF || format == FIF_ICO || format == FIF_GIF; }

bool sizeAccepted(FIBITMAP* header) {
    if (!header) return false;
    const std::int64_t width = FreeImage_GetWidth(header);
    const std::int64_t height = FreeImage_GetHeight(header);
    return width >= 1 && height >= 1 && width <= kMaxBitmapSide && height <= kMaxBitmapSide;
}

// Straight-alpha 32-bit conversion of any FreeImage bitmap, then premultiplied.
std::optional<BitmapRep> toBitmapRep(FIBITMAP* source) {
    if (!source || !FreeImage_HasPixels(source) || !sizeAccepted(source)) return std::nullopt;
    const BitmapHandle converted = gw::platform::codecs::ConvertTo32BitRgba(source);
    if (!converted) return std::nullopt;
    const unsigned width = FreeImage_GetWidth(converted.get());
    const unsigned height = FreeImage_GetHeight(converted.get());
    return BitmapRep::fromStraightRgba(width, height, gw::platform::codecs::RgbaFromBitmap(converted.get()));
}

// The formats the viewer opens. FreeImage recognises many more by content
// (PSD, PFM, RAW, JPEG-XR...), whose readers a file named .png must not reach.
bool isViewerFormat(FREE_IMAGE_FORMAT format) {
    switch (format) {
        case FIF_PNG:
        case FIF_BMP:
        case FIF_TIFF:
        case FIF_ICO:
        case FIF_GIF:
        case FIF_JPEG:
            return true;
        default:
            return false;
    }
}

FREE_IMAGE_FORMAT readableFormat(FIMEMORY* memory) {
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileTypeFromMemory(memory, 0);
    if (!isViewerFormat(format) || !FreeImage_FIFSupportsReading(format)) return FIF_UNKNOWN;
    // Without a header-only load a hostile header could demand any size.
    if (!FreeImage_FIFSupportsNoPixels(format)) return FIF_UNKNOWN;
    return format;
}

// The header's size charged to the budget before anything is decoded.
bool chargeHeader(FIBITMAP* header, DecodeBudget& budget) {
    return sizeAccepted(header) && budget.chargePixels(FreeImage_GetWidth(header), FreeImage_GetHeight(header));
}

std::optional<BitmapRep> decodeSingle(FIMEMORY* memory, FREE_IMAGE_FORMAT format, DecodeBudget& budget) {
    FreeImage_SeekMemory(memory, 0, SEEK_SET);
    const BitmapHandle header(FreeImage_LoadFromMemory(format, memory, FIF_LOAD_NOPIXELS));
    if (!chargeHeader(header.get(), budget)) return std::nullopt;
    FreeImage_SeekMemory(memory, 0, SEEK_SET);
    const BitmapHandle bitmap(FreeImage_LoadFromMemory(format, memory, 0));
    return toBitmapRep(bitmap.get());
}

std::optional<BitmapRep> decodePng(std::span<const std::uint8_t> png, DecodeBudget& budget) {
    const gw::platform::codecs::DecodingStream memory(FIF_PNG, png);
    if (!memory.get()) return std::nullopt;
    return decodeSingle(memory.get(), FIF_PNG, budget);
}

std::vector<BitmapRep> decodePages(std::span<const std::uint8_t> data, FIMEMORY* memory, FREE_IMAGE_FORMAT format,
                                   int maxPages, DecodeBudget& budget) {
    // Pages that may be handed to FreeImage at all, by what their bytes declare.
    std::optional<std::vector<bool>> safePages;
    std::vector<std::optional<std::span<const std::uint8_t>>> pngPages;
    if (format == FIF_ICO) {
        if (std::optional<IconPages> icon = iconPages(data)) {
            safePages = std::move(icon->safe);
            pngPages = std::move(icon->png);
        }
    }
    if (format == FIF_TIFF) safePages = gw::platform::tiffDirectoryBlocksAccepted(data);
    if ((format == FIF_ICO || format == FIF_TIFF) && !safePages) return {};
    // First pass: headers only, to learn which pages are of an acceptable size
    // and to charge them to the budget before any is decoded.
    // PNG pages of an icon are charged and decoded here, in page order.
    std::vector<int> pages;
    std::vector<std::pair<int, BitmapRep>> pngReps;
    {
        FreeImage_SeekMemory(memory, 0, SEEK_SET);
        const MultiBitmapHandle headers(FreeImage_LoadMultiBitmapFromMemory(format, memory, FIF_LOAD_NOPIXELS));
        if (!headers) return {};
        const int count = std::min(FreeImage_GetPageCount(headers.get()), maxPages);
        for (int page = 0; page < count && !budget.exhausted(); ++page) {
            const auto index = static_cast<std::size_t>(page);
            if (index < pngPages.size() && pngPages[index]) {
                if (auto rep = decodePng(*pngPages[index], budget)) pngReps.emplace_back(page, std::move(*rep));
                continue;
            }
            if (safePages && (index >= safePages->size() || !(*safePages)[index])) continue;
            const LockedPage header(headers.get(), page);
            if (chargeHeader(header.get(), budget)) pages.push_back(page);
        }
    }
    std::vector<BitmapRep> reps;
    auto png = pngReps.begin();
    const auto takePngsBefore = [&](int page) {
        for (; png != pngReps.end() && png->first < page; ++png) reps.push_back(std::move(png->second));
    };
    if (!pages.empty()) {
        FreeImage_SeekMemory(memory, 0, SEEK_SET);
        const MultiBitmapHandle multi(FreeImage_LoadMultiBitmapFromMemory(format, memory, 0));
        for (std::size_t i = 0; multi && i < pages.size(); ++i) {
            takePngsBefore(pages[i]);
            const LockedPage locked(multi.get(), pages[i]);
            if (auto rep = toBitmapRep(locked.get())) reps.push_back(std::move(*rep));
        }
    }
    takePngsBefore(std::numeric_limits<int>::max());
    return reps;
}

// The bytes FreeImage is given, in the format it is to read them as.
struct DecoderInput {
    std::vector<std::uint8_t> rewritten;  // what memory reads, when the data had to be rewritten
    MemoryHandle memory;
    FREE_IMAGE_FORMAT format = FIF_UNKNOWN;
};

DecoderInput openForDecoding(std::span<const std::uint8_t> data) {
    DecoderInput input;
    input.memory = openMemory(data);
    if (!input.memory) return input;
    input.format = readableFormat(input.memory.get());
    if (input.format == FIF_JPEG || input.format == FIF_PNG) {
        input.rewritten = input.format == FIF_JPEG ? jpegWithoutParsedMetadata(data)
                                                   : gw::platform::codecs::PngWithDecodedChunksOnly(data);
        input.memory = openMemory(input.rewritten);
        if (!input.memory) input.format = FIF_UNKNOWN;
    }
    return input;
}

}  // namespace

std::optional<BitmapRep> FreeImageDecoders::decodeFirst(std::span<const std::uint8_t> data,
                                                        DecodeBudget& budget) const {
    const gw::platform::codecs::QuietLibtiff quiet;  // the viewer's terminal stays clear of libtiff's notes
    const DecoderInput input = openForDecoding(data);
    if (input.format == FIF_UNKNOWN) return std::nullopt;
    if (isMultiPage(input.format)) {
        auto reps = decodePages(data, input.memory.get(), input.format, 1, budget);
        if (reps.empty()) return std::nullopt;
        return std::move(reps.front());
    }
    return decodeSingle(input.memory.get(), input.format, budget);
}

std::vector<BitmapRep> FreeImageDecoders::decodeAll(std::span<const std::uint8_t> data, DecodeBudget& budget) const {
    const gw::platform::codecs::QuietLibtiff quiet;
    const DecoderInput input = openForDecoding(data);
    if (input.format == FIF_UNKNOWN) return {};
    if (isMultiPage(input.format)) return decodePages(data, input.memory.get(), input.format, kMaxDecodedPages, budget);
    std::vector<BitmapRep> reps;
    if (auto rep = decodeSingle(input.memory.get(), input.format, budget)) reps.push_back(std::move(*rep));
    return reps;
}

std::optional<BitmapRep> FreeImageDecoders::decodeFirst(std::span<const std::uint8_t> data) const {
    DecodeBudget budget(kMaxDecodedBytesPerCall);
    return decodeFirst(data, budget);
}

std::vector<BitmapRep> FreeImageDecoders::decodeAll(std::span<const std::uint8_t> data) const {
    DecodeBudget budget(kMaxDecodedBytesPerCall);
    return decodeAll(data, budget);
}

}  // namespace gw::viewer
