/*
 * Reads an icon file's directory, tells PNG entries from DIB entries, and reads a PNG's declared
 * size. LayoutDib checks a DIB's header and locates its palette, colour rows and mask rows inside
 * the entry's bytes, as spans into the caller's data. Every failure comes back as an error code, a
 * status or an empty optional instead of a partial result.
 */
#include "glyphwright/documents/windows/IcoParse.hpp"

#include <algorithm>

#include "glyphwright/platform/codecs/png_header.hpp"

namespace gw::documents {

namespace codecs = platform::codecs;

int32_t ParseDirectory(std::span<const uint8_t> file, std::vector<IcoDirectoryEntry>& entries) {
    entries.clear();
    // Too-short files and files that are not icons return different codes, and entries is then
    // left empty.
    if (file.size() < kMinimumFileSize) return kIcoErrTooShort;
    const std::optional<uint16_t> count = platform::IcoImageCount(file);
    if (!count) return kIcoErrNotIcon;
    // Entries follow one another, so if the last one can be read the earlier ones can too. A count
    // of 0 gives an empty list and success.
    if (*count > 0 && !platform::ReadIcoDirectoryEntry(file, *count - 1u)) return kIcoErrTooShort;
    entries.reserve(*count);
    for (uint64_t i = 0; i < *count; ++i) entries.push_back(*platform::ReadIcoDirectoryEntry(file, i));
    return 0;
}

bool IsPngEntry(const IcoDirectoryEntry& entry, std::span<const uint8_t> data) {
    // Current tools store PNG at every size and keep the real size in the
    // size bytes; the whole signature tells those entries apart from a DIB.
    if (codecs::HasPngSignature(data)) return true;
    // Besides a full signature, an entry with both size bytes 0 counts as PNG when its first 4
    // bytes match the signature.
    if (entry.width != 0 || entry.height != 0 || data.size() < 4) return false;
    return std::equal(codecs::kPngSignature.begin(), codecs::kPngSignature.begin() + 4, data.begin());
}

std::optional<PngSize> ReadPngSize(std::span<const uint8_t> data) {
    // A header chunk of any other length is no PNG header.
    const std::optional<codecs::PngHeader> header = codecs::ReadPngHeader(data);
    if (!header || header->chunkLength != 13) return std::nullopt;
    return PngSize{header->width, header->height};
}

DibStatus LayoutDib(std::span<const uint8_t> data, const DibHeader& header, DibLayout& layout) {
    layout = DibLayout{};
    // The checks run in order: header length, empty size, side limit, depth. The first failure
    // decides the status.
    if (data.size() < kBitmapHeaderSize) return DibStatus::kOutsideLimits;
    if (header.width < 1 || header.height < 1) return DibStatus::kNoPixels;
    if (header.width > kMaxImageSide || header.height > kMaxImageSide) return DibStatus::kTooLarge;
    // Before any size is computed from it.
    if (DepthForBitCount(header.bitCount) < 0) return DibStatus::kInvalidDepth;

    const std::optional<platform::DibRows> rows = platform::LayoutDibRows(header);
    const bool readsMask = header.bitCount != 32;
    // A 32-bit DIB reads no mask, so its data need only reach the start of the mask rows.
    if (!rows || (readsMask ? rows->maskEnd : rows->maskStart) > data.size()) return DibStatus::kOutsideLimits;
    const uint64_t height = static_cast<uint64_t>(header.height);

    layout.width = header.width;
    layout.height = header.height;
    layout.bitCount = static_cast<int32_t>(header.bitCount);
    layout.paletteEntries = static_cast<std::size_t>(rows->paletteEntries);
    // The palette follows the header directly, at 4 bytes per entry.
    layout.palette = data.subspan(kBitmapHeaderSize, static_cast<std::size_t>(4 * rows->paletteEntries));
    layout.colorRows =
        data.subspan(static_cast<std::size_t>(rows->colorStart), static_cast<std::size_t>(height * rows->colorStride));
    layout.colorStride = static_cast<std::size_t>(rows->colorStride);
    layout.maskStride = static_cast<std::size_t>(rows->maskStride);
    if (readsMask) {
        layout.maskRows = data.subspan(static_cast<std::size_t>(rows->maskStart),
                                       static_cast<std::size_t>(height * rows->maskStride));
    }
    return DibStatus::kOk;
}

}  // namespace gw::documents
