#include "glyphwright/documents/windows/IcoBuilder.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "glyphwright/documents/SaveContext.hpp"
#include "glyphwright/documents/images/SlotPng.hpp"
#include "glyphwright/documents/windows/IcoFormat.hpp"
#include "glyphwright/engine/IMPixels.h"
#include "glyphwright/engine/IMResourceGroup.h"
#include "glyphwright/platform/codecs/png_encoder.hpp"
#include "glyphwright/platform/console_log.hpp"

namespace gw::documents {

int sortResourceMap(const ResourceMapEntry* a, const ResourceMapEntry* b) {
    if (a->bitCount != b->bitCount) return a->bitCount < b->bitCount ? -1 : 1;
    const int64_t areaA = int64_t{a->width} * a->height;
    const int64_t areaB = int64_t{b->width} * b->height;
    if (areaA != areaB) return areaA > areaB ? -1 : 1;
    return 0;
}

namespace {

constexpr int32_t kPngSide = 256;
// Icon readers that expect RGBA (ours among them) refuse an RGB entry, so opaque entries stay RGBA too.
constexpr gw::platform::codecs::PngColour kIcoPngColour = gw::platform::codecs::PngColour::kAlwaysRgba;
constexpr uint64_t kMaxFileSize = 0xffffffffu;

uintptr_t GroupNumber(const IMResourceGroup* group) { return reinterpret_cast<uintptr_t>(group); }

// A buffer that grows to the largest size asked of it. Its bytes are left as they are: the
// engine's mapping and reduction write every byte they are given.
class ScratchBytes {
public:
    uint8_t* take(std::size_t size) {
        if (size > _size) {
            _bytes = std::make_unique_for_overwrite<uint8_t[]>(size);
            _size = size;
        }
        return _bytes.get();
    }

private:
    std::unique_ptr<uint8_t[]> _bytes;
    std::size_t _size = 0;
};

// The PNG of a 256 x 256 entry of a 1-, 4- or 8-bit slot, its pixels mapped through its palette;
// null after logging why it cannot be made.
std::shared_ptr<const std::vector<uint8_t>> MakeMappedPngEntry(const ResourceMapEntry& entry, uint8_t threshold) {
    const std::size_t size = static_cast<std::size_t>(kPngSide) * kPngSide * 4;
    ScratchBytes mapped;
    uint8_t* rgba = mapped.take(size);
    const int32_t error = IMMapPixels(entry.group, entry.depth, rgba, threshold);
    if (error != 0) {
        gw::platform::logFormat(
            "BuildIconData: IMMapPixels error = %d for groupId = 0x%08x, width = %d, height = %d, depth = %d", error,
            GroupNumber(entry.group), entry.width, kPngSide, entry.depth);
        gw::platform::logLine("BuildIconData: Reducing pixels failed - saving as normal icon");
        return nullptr;
    }
    std::optional<std::vector<uint8_t>> png =
        gw::platform::codecs::EncodeRgbaAsPng(std::span<const uint8_t>(rgba, size), kPngSide, kPngSide, kIcoPngColour);
    if (!png) {
        gw::platform::logLine("BuildIconData: FreeImage_SaveToMemory failed - saving as normal icon");
        return nullptr;
    }
    return std::make_shared<const std::vector<uint8_t>>(std::move(*png));
}

// What a slot's image in an icon file is made from, with the settings that shape it.
gw::documents::SaveKey ImageKey(const char* purpose, const ResourceMapEntry& entry, uint8_t threshold) {
    return {purpose,
            {threshold, entry.width, entry.height, entry.numColors, entry.bitCount},
            {gw::documents::CurrentSlotState(entry.group, entry.depth)}};
}

// Encodes a 256 x 256 entry as PNG into entry.png, once per save; false falls back to DIB.
bool EncodePngEntry(ResourceMapEntry& entry, uint8_t threshold) {
    if (entry.depth != kIMDepth32Bit) {
        entry.png = gw::documents::KeptForSave<std::vector<uint8_t>>(
            ImageKey("ico png", entry, threshold), [&] { return MakeMappedPngEntry(entry, threshold); });
        return entry.png != nullptr;
    }
    // The 32-bit pixels as they are: a translucent image's stream is also its icns element and PNG file.
    if (IMResourcePixels(entry.group, kIMDepth32Bit) == nullptr ||
        IMResourceGroupPixelsSize(entry.group) != kPngSide * kPngSide * 4) {
        gw::platform::logLine("BuildIconData: Reducing pixels failed - saving as normal icon");
        return false;
    }
    entry.png = gw::documents::ThirtyTwoBitSlotPng(entry.group, kIcoPngColour);
    if (!entry.png) gw::platform::logLine("BuildIconData: FreeImage_SaveToMemory failed - saving as normal icon");
    return entry.png != nullptr;
}

// Reduction buffers shared by the DIB images of one file, so each image does
// not take (and fault in) fresh memory of its own.
struct ReductionBuffers {
    ScratchBytes data;
    ScratchBytes mask;
};

// The DIB image of a palette slot, reduced now.
bool AppendDibReducedNow(std::vector<uint8_t>& out, const ResourceMapEntry& entry, uint8_t threshold,
                         ReductionBuffers& buffers) {
    const int32_t dataSize = IMReducedDataSize(entry.group, entry.depth);
    const int32_t maskSize = IMReducedMaskSize(entry.group, entry.depth);
    int32_t error = kIMErrNoPixels;
    uint8_t* data = nullptr;
    uint8_t* mask = nullptr;
    if (dataSize > 0 && maskSize > 0) {
        data = buffers.data.take(static_cast<std::size_t>(dataSize));
        mask = buffers.mask.take(static_cast<std::size_t>(maskSize));
        error = IMReducePixels(entry.group, entry.depth, data, mask, threshold, nullptr);
    }
    if (error != 0) {
        gw::platform::logFormat("BuildIconData: IMReducePixels error = %d for groupId = %d, depth = %d", error,
                                GroupNumber(entry.group), entry.depth);
        return false;
    }
    const uint8_t* colors = IMResourceColors(entry.group, entry.depth);
    ReducedImage image;
    image.width = entry.width;
    image.height = entry.height;
    image.bitCount = entry.bitCount;
    image.numColors = entry.numColors;
    if (colors != nullptr) image.colors = {colors, static_cast<std::size_t>(entry.numColors) * 3};
    image.data = {data, static_cast<std::size_t>(dataSize)};
    image.dataRowBytes = static_cast<std::size_t>(std::max(IMReducedDataRowBytes(entry.group, entry.depth), 0));
    image.mask = {mask, static_cast<std::size_t>(maskSize)};
    image.maskRowBytes = static_cast<std::size_t>(std::max(IMReducedMaskRowBytes(entry.group, entry.depth), 0));
    if (image.dataRowBytes == 0 || image.maskRowBytes == 0 || !ReducedImageIsComplete(image)) return false;
    AppendDibImage(out, image);
    return true;
}

// A 32-bit image is laid out from the slot's own pixels: reducing them would only copy them.
bool AppendDibOfPixels(std::vector<uint8_t>& out, const ResourceMapEntry& entry) {
    const uint8_t* pixels = IMResourcePixels(entry.group, kIMDepth32Bit);
    const int32_t size = IMResourceGroupPixelsSize(entry.group);
    const RgbaImage image{
        entry.width, entry.height, {pixels, pixels == nullptr ? 0 : static_cast<std::size_t>(std::max(size, 0))}};
    if (!RgbaImageIsComplete(image)) {
        gw::platform::logFormat("BuildIconData: IMReducePixels error = %d for groupId = %d, depth = %d",
                                int32_t{kIMErrNoPixels}, GroupNumber(entry.group), entry.depth);
        return false;
    }
    AppendDibImage(out, image);
    return true;
}

// The reduced DIB image of a palette slot is made once per save for every icon file that holds it;
// the 32-bit ones, as cheap to make as to copy, are made for each file.
bool AppendReducedDib(std::vector<uint8_t>& out, const ResourceMapEntry& entry, uint8_t threshold,
                      ReductionBuffers& buffers) {
    if (entry.depth == kIMDepth32Bit) return AppendDibOfPixels(out, entry);
    if (gw::documents::SaveContext::Current() == nullptr) return AppendDibReducedNow(out, entry, threshold, buffers);
    const auto dib = gw::documents::KeptForSave<std::vector<uint8_t>>(ImageKey("ico dib", entry, threshold), [&] {
        auto made = std::make_shared<std::vector<uint8_t>>();
        return AppendDibReducedNow(*made, entry, threshold, buffers) ? made : nullptr;
    });
    if (!dib) return false;
    out.insert(out.end(), dib->begin(), dib->end());
    return true;
}

// The DIB image from the index's file when it lists it; else reduced and
// appended, and recorded when the index is being filled.
bool AppendDib(std::vector<uint8_t>& out, const ResourceMapEntry& entry, uint8_t threshold, ReductionBuffers& buffers,
               DibImageIndex* index) {
    if (index == nullptr) return AppendReducedDib(out, entry, threshold, buffers);
    const std::pair<const IMResourceGroup*, int32_t> key{entry.group, entry.depth};
    if (!index->file.empty()) {
        const auto found = index->images.find(key);
        if (found != index->images.end() && found->second.first + found->second.second <= index->file.size()) {
            const std::span<const uint8_t> bytes = index->file.subspan(found->second.first, found->second.second);
            out.insert(out.end(), bytes.begin(), bytes.end());
            return true;
        }
        return AppendReducedDib(out, entry, threshold, buffers);
    }
    const std::size_t start = out.size();
    if (!AppendReducedDib(out, entry, threshold, buffers)) return false;
    index->images[key] = {start, out.size() - start};
    return true;
}

}  // namespace

ResourceMapEntry MakeResourceMapEntry(IMResourceGroup* group, int32_t depth) {
    ResourceMapEntry entry;
    entry.group = group;
    entry.depth = depth;
    entry.width = IMResourceGroupWidth(group);
    entry.height = IMResourceGroupHeight(group);
    entry.numColors = IMResourceNumColors(group, depth);
    entry.bitCount = IMReducedDataBitsPerPixel(group, depth);
    return entry;
}

std::optional<std::vector<uint8_t>> BuildIconFile(ResourceMap& map, uint8_t threshold, bool compress,
                                                  DibImageIndex* index) {
    if (map.empty()) return std::nullopt;
    if (map.size() > kMaxIconImages) {
        gw::platform::logFormat("BuildIconData: %d images exceed the %d an icon file can hold", map.size(),
                                kMaxIconImages);
        return std::nullopt;
    }
    std::stable_sort(map.begin(), map.end(),
                     [](const ResourceMapEntry& a, const ResourceMapEntry& b) { return sortResourceMap(&a, &b) < 0; });

    std::vector<uint8_t> file;
    AppendIcoFileHeader(file, static_cast<uint16_t>(map.size()));
    std::vector<uint8_t> directory;
    uint64_t offset = kIcoFileHeaderSize + kIcoDirectoryEntrySize * map.size();
    std::vector<uint64_t> sizes;
    for (ResourceMapEntry& entry : map) {
        const bool png =
            compress && entry.width == kPngSide && entry.height == kPngSide && EncodePngEntry(entry, threshold);
        const int64_t dataSize = png ? static_cast<int64_t>(entry.png->size())
                                     : BytesInImage(entry.width, entry.height, entry.numColors, entry.bitCount);
        if (dataSize <= 0 || offset + static_cast<uint64_t>(dataSize) > kMaxFileSize) {
            gw::platform::logFormat("BuildIconData: image of %d x %d does not fit an icon file", entry.width,
                                    entry.height);
            return std::nullopt;
        }
        IcoDirectoryEntry record;
        record.width = png ? 0 : static_cast<uint8_t>(entry.width & 0xff);
        record.height = png ? 0 : static_cast<uint8_t>(entry.height & 0xff);
        record.colorCount = static_cast<uint8_t>(entry.numColors & 0xff);
        record.planes = 1;
        record.bitCount = static_cast<uint16_t>(entry.bitCount);
        record.dataSize = static_cast<uint32_t>(dataSize);
        record.dataOffset = static_cast<uint32_t>(offset);
        AppendIcoDirectoryEntry(directory, record);
        sizes.push_back(static_cast<uint64_t>(dataSize));
        offset += static_cast<uint64_t>(dataSize);
    }
    file.insert(file.end(), directory.begin(), directory.end());
    file.reserve(static_cast<std::size_t>(offset));

    ReductionBuffers buffers;
    for (std::size_t i = 0; i < map.size(); ++i) {
        ResourceMapEntry& entry = map[i];
        const std::size_t start = file.size();
        if (entry.png) {
            file.insert(file.end(), entry.png->begin(), entry.png->end());
            entry.png.reset();
        } else if (!AppendDib(file, entry, threshold, buffers, index)) {
            return std::nullopt;
        }
        // The directory promised this size; anything else would misplace every later image.
        if (file.size() - start != sizes[i]) return std::nullopt;
    }
    return file;
}

}  // namespace gw::documents
