/*
 * Decodes the images of an icon file's entries and loads each into the resource slot a caller
 * supplies. ReadIconEntries parses the directory and decides for each entry whether it holds a PNG
 * stream or a DIB. It decodes the entry with DecodePngEntry or DecodeDibEntry, asks the handlers'
 * merge callback for a slot, and fills that slot with FillSlotFromImage. A byte budget shared
 * across all entries stops the read once it is used up. Damaged entries do not stop the read: the
 * first damage code is kept and returned at the end.
 */
#include "glyphwright/documents/windows/IcoEntries.hpp"

#include <algorithm>
#include <cstring>
#include <set>

#include "glyphwright/documents/images/FreeImagePixels.hpp"
#include "glyphwright/engine/IMPixels.h"
#include "glyphwright/engine/IMResourceGroup.h"
#include "glyphwright/platform/console_log.hpp"

namespace gw::documents {

namespace {

// Turns the group pointer into an integer so it can be printed in log messages.
uintptr_t GroupNumber(const IMResourceGroup* group) { return reinterpret_cast<uintptr_t>(group); }

// What became of one entry: decoded, skipped after its alert, or damaged
// (its code; the read goes on with the other entries and then reports it).
constexpr int32_t kDecoded = 0;
// Both outcomes are non-negative, so ReadIconEntries' test for outcome < 0 never counts a skip or
// a success as damage.
constexpr int32_t kSkippedWithAlert = 1;

// Rejects an oversized PNG before decoding it, then decodes it and accepts it only as 32-bit RGBA.
// When the header size can't be read, nothing is decoded, and the default result with its empty
// rgba fails the test. The entry is then skipped with the PNG depth alert.
int32_t DecodePngEntry(std::span<const uint8_t> data, const IcoDirectoryEntry& entry, const IcoReadHandlers& handlers,
                       IcoImage& image) {
    const std::optional<PngSize> declared = ReadPngSize(data);
    if (declared && (declared->width > kMaxImageSide || declared->height > kMaxImageSide)) {
        gw::platform::logFormat("ReadWinICO: PNG image of %u x %u exceeds the %d pixel limit, skipped", declared->width,
                                declared->height, kMaxImageSide);
        return kIcoErrImageSize;
    }
    gw::documents::DecodedImage decoded;
    if (declared) decoded = gw::documents::DecodeImage(FIF_PNG, data);
    if (decoded.bitsPerPixel != 32 || decoded.rgba.empty()) {
        if (handlers.invalidPngDepth) handlers.invalidPngDepth(decoded.width, decoded.height, decoded.bitsPerPixel);
        return kSkippedWithAlert;
    }
    image.isPng = true;
    image.width = decoded.width;
    image.height = decoded.height;
    image.bitCount = entry.bitCount;
    // The depth comes from the directory entry's bit count, not from the decoded 32 bits. A PNG
    // listed as 8-bit therefore goes to depth 2, and FillSlotFromImage takes its paletted path for
    // it.
    image.depth = DepthForBitCount(entry.bitCount);
    if (image.depth < 0) {
        if (handlers.invalidDepth) handlers.invalidDepth(image.bitCount, image.width, image.height);
        return kSkippedWithAlert;
    }
    image.rgba = std::move(decoded.rgba);
    return kDecoded;
}

// Reads the header, then lays out its palette, colour rows and mask rows within the entry. Each
// layout failure maps to an alert-and-skip or to a damage code.
int32_t DecodeDibEntry(std::span<const uint8_t> data, const IcoReadHandlers& handlers, IcoImage& image) {
    const std::optional<DibHeader> header = ReadDibHeader(data);
    if (!header) return kIcoErrTooShort;
    switch (LayoutDib(data, *header, image.dib)) {
        case DibStatus::kOk:
            break;
        case DibStatus::kInvalidDepth:
            if (handlers.invalidDepth) {
                // The header's bit count is clamped into int32 range before it is passed to the
                // alert.
                handlers.invalidDepth(static_cast<int32_t>(std::clamp<int64_t>(header->bitCount, INT32_MIN, INT32_MAX)),
                                      header->width, header->height);
            }
            return kSkippedWithAlert;
        case DibStatus::kTooLarge:
            gw::platform::logFormat("ReadWinICO: image of %d x %d exceeds the %d pixel limit, skipped", header->width,
                                    header->height, kMaxImageSide);
            return kIcoErrImageSize;
        // Width or height below 1 counts as an image-size error, but no log line is written for
        // it.
        case DibStatus::kNoPixels:
            return kIcoErrImageSize;
        case DibStatus::kOutsideLimits:
            return kIcoErrTooShort;
    }
    // Reached only on kOk, so image.dib holds the layout from LayoutDib.
    image.width = image.dib.width;
    image.height = image.dib.height;
    image.bitCount = image.dib.bitCount;
    image.depth = DepthForBitCount(image.bitCount);
    return kDecoded;
}

// Distinct opaque colours of the image, first seen first, into the table.
void TableFromPixels(const std::vector<uint8_t>& rgba, uint8_t* table, int32_t entries) {
    // Holds the colours already placed. Each key packs red, green and blue into 24 bits, so two
    // pixels that differ only in alpha count as one colour.
    std::set<uint32_t> seen;
    int32_t used = 0;
    // Stops when the table is full. Table entries beyond the distinct colours found are left as
    // they were.
    for (std::size_t i = 0; i + 3 < rgba.size() && used < entries; i += 4) {
        // Fully transparent pixels add no colour.
        if (rgba[i + 3] == 0) continue;
        const uint32_t key = (uint32_t{rgba[i]} << 16) | (uint32_t{rgba[i + 1]} << 8) | rgba[i + 2];
        if (!seen.insert(key).second) continue;
        std::memcpy(table + 3 * used, &rgba[i], 3);
        ++used;
    }
}

}  // namespace

// Allocates the slot's colours and pixels, then fills them in one of three ways: a 32-bit PNG, a
// PNG in a paletted slot, or a DIB. It returns 0 or the first error.
int32_t FillSlotFromImage(IMResourceGroup* group, const IcoImage& image) {
    const int32_t depth = image.depth;
    int32_t error = IMAllocateResourceColorsAndPixels(group, depth);
    if (error != 0) {
        gw::platform::logFormat("ReadWinICO: IMAllocateResourceColorsAndPixels error = %d for groupId = %d, depth = %d",
                                error, GroupNumber(group), depth);
        // Without a buffer of its own the slot's effective pixels belong to
        // another slot; filling them would overwrite that slot.
        return error;
    }
    uint8_t* table = IMResourceColors(group, depth);
    const int32_t numColors = IMResourceNumColors(group, depth);
    // Example: with height 16, source row 0 becomes row 15 of bottomUp, and row 15 becomes row 0.
    if (image.isPng && depth == kIMDepth32Bit) {
        // Rows handed over bottom row first, as the layout names them.
        const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
        std::vector<uint8_t> bottomUp(image.rgba.size());
        for (int32_t y = 0; y < image.height; ++y) {
            std::memcpy(bottomUp.data() + static_cast<std::size_t>(image.height - 1 - y) * rowBytes,
                        image.rgba.data() + static_cast<std::size_t>(y) * rowBytes, rowBytes);
        }
        error = IMLoadPixels(group, depth, bottomUp.data(), kIMPixelLayoutRGBABottomUp);
        if (error != 0) {
            gw::platform::logFormat("ReadWinICO: IMLoadPixels error = %d for groupId = %d, depth = %d", error,
                                    GroupNumber(group), depth);
        }
        return error;
    }
    if (image.isPng) {
        // A PNG image of a 1-, 4- or 8-bit slot: its pixels become the slot's,
        // and its colours the slot's table.
        uint8_t* pixels = IMResourcePixels(group, depth);
        // The RGBA bytes are copied unchanged. They are copied only when the slot's pixel buffer
        // has exactly their size; otherwise kIMErrNoPixels is returned.
        if (pixels == nullptr || static_cast<std::size_t>(IMResourceGroupPixelsSize(group)) != image.rgba.size()) {
            return kIMErrNoPixels;
        }
        std::memcpy(pixels, image.rgba.data(), image.rgba.size());
        if (table != nullptr) TableFromPixels(image.rgba, table, numColors);
        return 0;
    }

    const DibLayout& dib = image.dib;
    // The DIB palette is copied only when its entry count equals the slot's colour count. Each
    // 4-byte blue, green, red, pad entry becomes 3 bytes of red, green, blue.
    if (table != nullptr && dib.paletteEntries == static_cast<std::size_t>(numColors)) {
        for (std::size_t i = 0; i < dib.paletteEntries; ++i) {
            table[3 * i] = dib.palette[4 * i + 2];
            table[3 * i + 1] = dib.palette[4 * i + 1];
            table[3 * i + 2] = dib.palette[4 * i];
        }
    }
    // A 32-bit DIB gets no mask rows from LayoutDib, so a null mask is passed for it.
    const uint8_t* mask = dib.maskRows.empty() ? nullptr : dib.maskRows.data();
    error = IMInflatePixels(group, depth, dib.colorRows.data(), static_cast<int32_t>(dib.colorStride), mask,
                            static_cast<int32_t>(dib.maskStride), dib.bitCount, 1);
    if (error != 0) {
        gw::platform::logFormat("ReadWinICO: IMInflatePixels error = %d for groupId = %d, depth = %d", error,
                                GroupNumber(group), depth);
    }
    return error;
}

// Returns a ParseDirectory error unchanged. Otherwise it returns 0 or the code of the first
// damaged entry.
int32_t ReadIconEntries(std::span<const uint8_t> file, const IcoReadHandlers& handlers) {
    std::vector<IcoDirectoryEntry> entries;
    const int32_t result = ParseDirectory(file, entries);
    if (result != 0) return result;

    // Entries can share data, so the budget counts every image decoded or
    // filled. A PNG stream is charged the size it declares before it is
    // decoded: one refused afterwards (depth alerts) has cost as much.
    int64_t decodedBytes = 0;
    // Each image is charged width × height × 4 bytes. Example: a 256 × 256 image costs 262,144
    // bytes.
    const auto withinBudget = [&decodedBytes](int64_t width, int64_t height) {
        decodedBytes += width * height * 4;
        if (decodedBytes <= kMaxDecodedBytesPerFile) return true;
        gw::platform::logFormat("ReadWinICO: images exceed the decoding budget of %d bytes, rest skipped",
                                kMaxDecodedBytesPerFile);
        return false;
    };
    int32_t damage = 0;  // the first damaged entry's code
    const auto noteDamage = [&damage](int32_t code) {
        if (damage == 0) damage = code;
    };
    // Entries are handled in directory order, so when the budget runs out, the entries that come
    // later are the ones left out.
    for (const IcoDirectoryEntry& entry : entries) {
        const std::optional<std::span<const uint8_t>> data = IcoEntryData(file, entry);
        if (!data) {
            noteDamage(kIcoErrTooShort);
            continue;
        }
        const bool png = IsPngEntry(entry, *data);
        if (png) {
            const std::optional<PngSize> declared = ReadPngSize(*data);
            // Only PNGs within the side limit are charged here. An oversized one goes on to
            // DecodePngEntry, which logs it and returns kIcoErrImageSize.
            if (declared && declared->width <= kMaxImageSide && declared->height <= kMaxImageSide &&
                !withinBudget(declared->width, declared->height)) {
                noteDamage(kIcoErrImageSize);
                break;
            }
        }
        IcoImage image;
        const int32_t outcome =
            png ? DecodePngEntry(*data, entry, handlers, image) : DecodeDibEntry(*data, handlers, image);
        if (outcome < 0) noteDamage(outcome);
        if (outcome != kDecoded) continue;
        // A DIB is charged only after its layout succeeds, using the header's dimensions.
        if (!png && !withinBudget(image.width, image.height)) {
            noteDamage(kIcoErrImageSize);
            break;
        }
        IMResourceGroup* group = handlers.merge ? handlers.merge(image) : nullptr;
        if (group == nullptr) continue;
        // A slot whose dimensions differ from the image's is left unfilled.
        if (IMResourceGroupWidth(group) != image.width || IMResourceGroupHeight(group) != image.height) continue;
        // The fill's result is not counted as damage. FillSlotFromImage logs its own allocation
        // and load errors.
        FillSlotFromImage(group, image);
    }
    return damage;
}

}  // namespace gw::documents
