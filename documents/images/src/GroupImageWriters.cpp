/*
 * Writes resource groups' pixels as image files. BMP and GIF files come from each group's 8-bit
 * slot, one file per group. PNG and TIFF files come from each group's 32-bit slot, either one file
 * per group or one multi-page TIFF. Each per-group path comes from a PathForSize callback given
 * the image's width and height. Reductions and TIFF encodings are held in the current save through
 * KeptForSave, keyed by the slot's current state, so writers run in the same save reuse them
 * instead of encoding again. A file that fails to save marks the result while the other groups are
 * still written; a reduction error stops the indexed writer at once.
 */
#include "glyphwright/documents/images/GroupImageWriters.hpp"

#include <cmath>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "glyphwright/documents/SaveContext.hpp"
#include "glyphwright/documents/images/FreeImagePixels.hpp"
#include "glyphwright/documents/images/ImageEncoders.hpp"
#include "glyphwright/documents/images/SlotPng.hpp"
#include "glyphwright/engine/IMResourceGroup.h"
#include "glyphwright/documents/images/TiffPages.hpp"
#include "glyphwright/platform/console_log.hpp"
#include "glyphwright/platform/file_replace.hpp"

namespace gw::documents {

namespace codecs = platform::codecs;

namespace {

// A group counts only when its slot at that depth is valid and has a pixel buffer.
bool HasPixels(const IMResourceGroup* group, int32_t depth) {
    return IMResourceIsValid(group, depth) && IMResourcePixels(group, depth) != nullptr;
}

// The 32-bit pixels when the buffer has the group's size.
const uint8_t* RgbaPixels(const IMResourceGroup* group) {
    const int32_t width = IMResourceGroupWidth(group);
    const int32_t height = IMResourceGroupHeight(group);
    // Rows must be tightly packed at four bytes a pixel: a 10-pixel-wide group needs 40 row bytes,
    // otherwise null.
    if (width < 1 || height < 1 || IMResourceGroupPixelsRowBytes(group) != width * 4) return nullptr;
    return IMResourcePixels(group, kIMDepth32Bit);
}

bool SaveBytes(std::span<const uint8_t> bytes, const std::filesystem::path& path) {
    // Empty bytes from a failed encode, and an empty path from an unfillable template, count as
    // failures. replaceFileContents reports success with a zero/false result.
    return !bytes.empty() && !path.empty() && !gw::platform::replaceFileContents(path, bytes);
}

// The 32-bit slot LZW-encoded once per save: a group's own TIFF file and its
// page in the multi-page file share it. Null without pixels of the group's size.
std::shared_ptr<const TiffImage> EncodedTiff(const IMResourceGroup* group) {
    const uint8_t* pixels = RgbaPixels(group);
    if (pixels == nullptr) return nullptr;
    // The key carries the slot's current state, so a slot changed since the last encoding misses
    // it and is encoded again.
    const gw::documents::SaveKey key{"tiff", {}, {gw::documents::CurrentSlotState(group, kIMDepth32Bit)}};
    return gw::documents::KeptForSave<TiffImage>(
        key, [&] { return EncodeTiffImage(pixels, IMResourceGroupWidth(group), IMResourceGroupHeight(group)); });
}

}  // namespace

int32_t WriteIndexedFiles(IndexedFormat format, std::span<IMResourceGroup* const> groups, const PathForSize& pathFor,
                          const IndexedWriteOptions& options) {
    // An empty list is reported as no content. A list whose groups are all skipped gives 0.
    if (groups.empty()) return kImageErrNoContent;
    int32_t result = 0;
    for (IMResourceGroup* group : groups) {
        // Groups not in the normal state, or without 8-bit pixels, are skipped without affecting
        // the result.
        if (IMResourceGroupState(group) != kIMStateNormal || !HasPixels(group, kIMDepth8Bit)) continue;
        // Reduced data that cannot be held (sizes past 32 bits): no file for the group.
        if (IMReducedDataSize(group, kIMDepth8Bit) <= 0 || IMReducedMaskSize(group, kIMDepth8Bit) <= 0) continue;
        // The BMP and GIF files of one save share each group's reduction.
        int32_t error = 0;
        const gw::documents::SaveKey key{
            "indexed", {options.threshold}, {gw::documents::CurrentSlotState(group, kIMDepth8Bit)}};
        const std::shared_ptr<const IndexedImage> reduced = gw::documents::KeptForSave<IndexedImage>(key, [&] {
            auto made = std::make_shared<IndexedImage>();
            // error is set only when the reduction runs here. A reduction kept from earlier in the
            // save leaves it at 0.
            error = ReduceToIndexed(group, options.threshold, *made);
            return error == 0 ? made : nullptr;
        });
        if (error != 0) {
            gw::platform::logFormat("IMReducePixels error = %d for groupId = %d, depth = %d", error,
                                    reinterpret_cast<uintptr_t>(group), static_cast<int32_t>(kIMDepth8Bit));
            // A reduction failure ends the whole write, and later groups are not written.
            return error;
        }
        const IndexedImage& image = *reduced;
        MemoryPtr bytes;
        if (format == IndexedFormat::kBmp) {
            // The alert only informs: the BMP is still encoded and saved.
            if (BottomLeftIsOpaque(image) && options.opaqueCornerAlert)
                options.opaqueCornerAlert(image.width, image.height);
            bytes = EncodeBmp(image, options.background);
        } else {
            bytes = EncodeGif(image);
        }
        // A failed encode gives empty bytes, so SaveBytes fails and the group sets kImageErrSave.
        if (!SaveBytes(StreamBytes(bytes.get()), pathFor(image.width, image.height))) result = kImageErrSave;
    }
    return result;
}

int32_t WriteRgbaFiles(RgbaFormat format, std::span<IMResourceGroup* const> groups, const PathForSize& pathFor) {
    if (groups.empty()) return kImageErrNoContent;
    int32_t result = 0;
    for (IMResourceGroup* group : groups) {
        if (IMResourceGroupState(group) != kIMStateNormal || !HasPixels(group, kIMDepth32Bit)) continue;
        const int32_t width = IMResourceGroupWidth(group);
        const int32_t height = IMResourceGroupHeight(group);
        bool saved = false;
        if (format == RgbaFormat::kPng) {
            const auto png = ThirtyTwoBitSlotPng(group, codecs::PngColour::kRgbWhenOpaque);
            saved = png != nullptr && SaveBytes(*png, pathFor(width, height));
        } else if (const std::shared_ptr<const TiffImage> tiff = EncodedTiff(group)) {
            saved = SaveBytes(tiff->file, pathFor(width, height));
        }
        if (!saved) result = kImageErrSave;
    }
    return result;
}

int32_t WriteTiffPages(std::span<IMResourceGroup* const> groups, const std::filesystem::path& path,
                       const TiffPagesOptions& options) {
    if (groups.empty()) return kImageErrNoContent;

    // The base starts at 32767 on each side and stays there when no group qualifies.
    int32_t baseWidth = 32767;
    int32_t baseHeight = 32767;
    int64_t smallestArea = 2147483647;
    // The base is the group with 32-bit pixels and the smallest area. With optimize on, groups
    // under 32 pixels in both width and height cannot be the base, so 16x16, 32x32 and 64x64 give
    // a base of 32x32.
    for (IMResourceGroup* group : groups) {
        const int32_t w = IMResourceGroupWidth(group);
        const int32_t h = IMResourceGroupHeight(group);
        if (options.optimize && w < 32 && h < 32) continue;
        const int64_t area = int64_t{w} * h;
        if (HasPixels(group, kIMDepth32Bit) && area < smallestArea) {
            baseWidth = w;
            baseHeight = h;
            smallestArea = area;
        }
    }

    // The file is opened before any page is made: a destination that cannot
    // be written fails even when no group gives a page, and without a page
    // nothing is published.
    gw::platform::FileReplacement file(path);
    if (path.empty() || file.open()) return kImageErrSave;

    std::vector<std::shared_ptr<const TiffImage>> images;  // alive until the file is made
    std::vector<TiffPage> pages;
    for (IMResourceGroup* group : groups) {
        if (!HasPixels(group, kIMDepth32Bit)) continue;
        const int32_t w = IMResourceGroupWidth(group);
        const int32_t h = IMResourceGroupHeight(group);
        // Each page's scale is its size over the base: 64x64 against 32x32 gives 2 on both axes.
        const float fx = static_cast<float>(w) / static_cast<float>(baseWidth);
        const float fy = static_cast<float>(h) / static_cast<float>(baseHeight);
        // Unequal scales drop the group after the alert: 64x32 against 32x32 gives 2 and 1.
        if (fx != fy) {
            if (options.aspectAlert) options.aspectAlert(w, h, baseWidth, baseHeight);
            continue;
        }
        // With optimize on, only whole scales up to 4 stay: against a 32x32 base, 16x16 (0.5) and
        // 160x160 (5) are dropped.
        if (options.optimize && (std::floor(fx) != fx || fx > 4.0f)) continue;
        std::shared_ptr<const TiffImage> image = EncodedTiff(group);
        if (!image) {
            // Pixels that exist in the right row layout but fail to encode abort the file. A
            // mismatched row size just skips the group.
            if (RgbaPixels(group) != nullptr) return kImageErrSave;
            continue;
        }
        // The page's raw pointer is taken before the move, and images keeps its owner alive. The
        // scale becomes the page's resolution, so a scale of 2 gives 5668 dots per metre.
        pages.push_back({image.get(), DotsPerMeterForScale(fx)});
        images.push_back(std::move(image));
    }
    if (pages.empty()) return 0;

    const std::optional<std::vector<uint8_t>> encoded = EncodeTiffPages(pages);
    // append and publish report failure with a nonzero result, as open does.
    if (!encoded || file.append(*encoded) || file.publish()) return kImageErrSave;
    return 0;
}

}  // namespace gw::documents
