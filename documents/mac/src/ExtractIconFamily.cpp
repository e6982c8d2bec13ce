/*
 * Loads every icon element of an icon family into the document's resource groups.
 * ExtractIconFamily walks the resourceTypes rows in order. On systems at kImageSourceVersion or
 * later, normal-state 32-bit rows come from an IconImageSource as drawn premultiplied RGBA; other
 * rows read raw data and mask through ReadElementRow, from the open/drop variant family for
 * variant rows. Each row found is merged into a document slot, and that depth's colours and pixels
 * are allocated and filled. One JPEG 2000 work counter, seeded from the image source, is passed by
 * reference through every element read.
 */
#include <string>
#include <vector>

#include "glyphwright/documents/common/MergeRule.hpp"
#include "glyphwright/documents/common/ReaderAlerts.hpp"
#include "glyphwright/documents/mac/BQOSTypeString.hpp"
#include "glyphwright/documents/mac/MacErrors.hpp"
#include "glyphwright/documents/mac/MacIconFamily.hpp"
#include "glyphwright/engine/IMColorTables.hpp"
#include "glyphwright/engine/IMPixels.h"
#include "glyphwright/engine/IMResourceGroup.h"
#include "glyphwright/platform/console_log.hpp"
#include "glyphwright/platform/mac/icon_image_source.hpp"

using gw::platform::logFormat;
using gw::platform::pointerText;
using gw::platform::mac::IconFamily;

namespace gw::documents {

namespace {

// Both are compared with MacSystemVersion(): the image source is used from the first, and elements
// without a mask type are accepted from the second.
constexpr std::int32_t kImageSourceVersion = 0x1060;
constexpr std::int32_t kLargeElementsVersion = 0x1040;

// The row's image data and mask, checked against the sizes the row needs.
struct ElementData {
    std::vector<std::uint8_t> data;
    // Stays empty for rows whose maskType is 0.
    std::vector<std::uint8_t> mask;
};

// An element the row would take but cannot decode is left out with a word,
// not in silence.
void ReportUndecodable(std::uint32_t type, std::uint32_t size) {
    logFormat("ExtractIconFamily: the %@ element of %d x %d cannot be decoded and is left out",
              BQOSTypeString::stringForOSType(type), static_cast<std::int32_t>(size), static_cast<std::int32_t>(size));
}

// A JPEG 2000 stream is decoded only when what is left of the file's budget
// for them pays for its work.
bool ReadElement(const IconFamily& family, std::uint32_t type, std::uint32_t size, std::vector<std::uint8_t>& out,
                 std::uint64_t& jpeg2000WorkLeft) {
    // Only paramErr is reported as undecodable; other errors and empty data fail the read without
    // a log line. The counter is passed by address, so every read shares it.
    const gw::platform::mac::OSErr error = family.GetData(type, out, &jpeg2000WorkLeft);
    if (error == gw::platform::mac::paramErr) ReportUndecodable(type, size);
    return error == gw::platform::mac::noErr && !out.empty();
}

std::optional<ElementData> ReadElementRow(const IconFamily& family, const IconFamily* openDrop,
                                          const ResourceTypeEntry& row, std::uint64_t& jpeg2000WorkLeft) {
    const IconFamily* source = &family;
    // Variant rows read from the open/drop family and are skipped when the family has none.
    if (row.variant != 0) {
        if (!openDrop) return std::nullopt;
        source = openDrop;
    }
    ElementData element;
    if (!ReadElement(*source, row.dataType, row.size, element.data, jpeg2000WorkLeft)) return std::nullopt;
    if (row.maskType != 0 && !ReadElement(*source, row.maskType, row.size, element.mask, jpeg2000WorkLeft)) {
        return std::nullopt;
    }
    // Only data within the element's block is read: short elements are skipped.
    const std::uint64_t size = row.size;
    // For example, a 32-bit row of 16 pixels needs 16 * 16 * 4 = 1024 bytes, and a 4-bit row of 32
    // pixels needs 32 * ((128 + 7) / 8) = 512.
    const std::uint64_t dataNeeded = row.bitCount == 32 ? size * size * 4 : size * ((size * row.bitCount + 7) / 8);
    if (element.data.size() < dataNeeded) return std::nullopt;
    if (row.maskType != 0) {
        // A 32-bit mask has one byte per pixel, so 128 pixels need 16384 bytes. Other masks hold
        // two 1-bit planes, so 32 pixels need 2 * 32 * 4 = 256 bytes.
        const std::uint64_t maskNeeded = row.depth == kIMDepth32Bit ? size * size : 2 * size * ((size + 7) / 8);
        if (element.mask.size() < maskNeeded) return std::nullopt;
    }
    return element;
}

// The drawn pixels of the first 32-bit image of the row's size. An image whose
// data cannot be decoded has no size and is passed over, so a damaged element
// neither merges a group nor counts as loaded; it is reported, as is every
// element of the row's size whose stream the source could not even list.
std::optional<std::vector<std::uint8_t>> FindSourceImage(const gw::platform::mac::IconImageSource& source,
                                                         const ResourceTypeEntry& row) {
    // Unlisted streams are reported only when their width matches this row.
    for (const auto& unreadable : source.Unreadable()) {
        if (unreadable.width == row.size) ReportUndecodable(unreadable.elementType, row.size);
    }
    const std::size_t drawnSize = std::size_t{row.size} * row.size * 4;
    for (std::size_t index = 0; index < source.Count(); ++index) {
        const auto& image = source.ImageAt(index);
        // Only square 32-bit images of exactly the row's size qualify.
        if (image.width != row.size || image.height != row.size || image.bitsPerPixel != 32) continue;
        auto pixels = source.DrawPremultipliedRGBA(index);
        // A buffer of any other length means drawing failed; it is reported, and the next matching
        // image is tried.
        if (pixels.size() == drawnSize) return pixels;
        ReportUndecodable(image.elementType, row.size);
    }
    return std::nullopt;
}

std::int32_t FillFromElement(IMResourceGroup* group, const ResourceTypeEntry& row, const ElementData& element,
                             std::int32_t allocateResult) {
    const std::int32_t depth = static_cast<std::int32_t>(row.depth);
    // Without a mask type the data is ARGB carrying its own alpha. It is loaded straight into the
    // 32-bit depth, and the allocation result is passed on.
    if (row.maskType == 0) {
        IMLoadPixels(group, kIMDepth32Bit, element.data.data(), kIMPixelLayoutARGB);
        return allocateResult;
    }
    // Indexed depths get the Mac colour type and their colours mapped before inflating; errors
    // here are logged but do not stop the load.
    if (depth != kIMDepth32Bit) {
        if (const std::int32_t error = IMSetResourceColorType(group, depth, kIMColorTypeMac)) {
            logFormat("ExtractIconFamily: IMSetResourceColorType error = %d for groupId = %@, depth = %d", error,
                      pointerText(group), depth);
        }
        if (const std::int32_t error = IMMapColors(group, depth, nullptr)) {
            logFormat("ExtractIconFamily: IMMapColors error = %d for groupId = %@, depth = %d", error,
                      pointerText(group), depth);
        }
    }
    const std::int32_t maskRowBytes = IMReducedMaskRowBytes(group, depth);
    const std::uint8_t* mask = element.mask.data();
    // Masks other than 32-bit hold two planes of size rows each, and the second plane is passed.
    // If mask rows were 4 bytes wide, a 32-pixel row would skip 128 bytes.
    if (depth != kIMDepth32Bit) mask += static_cast<std::size_t>(row.size) * static_cast<std::size_t>(maskRowBytes);
    const std::int32_t error = IMInflatePixels(group, depth, element.data.data(), IMReducedDataRowBytes(group, depth),
                                               mask, maskRowBytes, static_cast<std::int32_t>(row.bitCount), 0);
    if (error != 0) {
        logFormat("ExtractIconFamily: IMInflatePixels error = %d for groupId = %@, depth = %d", error,
                  pointerText(group), depth);
    }
    return error;
}

}  // namespace

std::int32_t ExtractIconFamily(BQResourceContentArray& contents, bool* changed, const IconFamily& family) {
    const std::int32_t version = MacSystemVersion();
    const bool useImageSource = version >= kImageSourceVersion;
    // On older systems the source is built from an empty family and is never searched, but it
    // still seeds the JPEG 2000 counter.
    const gw::platform::mac::IconImageSource source(useImageSource ? family : IconFamily());
    const std::int32_t unknownType = gw::documents::DocumentSettingInteger("FilesUnknownType");
    // Fetched once and used by every variant row.
    const auto openDrop = GetIconFamilyVariant(family, gw::platform::mac::kOpenDropVariant);
    // The elements read one by one (the open-drop variant's, and every one
    // before the image source) share the file's JPEG 2000 budget with it.
    std::uint64_t jpeg2000WorkLeft = source.Jpeg2000WorkLeft();

    int loaded = 0;
    std::int32_t result = 0;
    for (const ResourceTypeEntry& row : resourceTypes) {
        // Only normal-state 32-bit rows use the image source, and only when the system is new
        // enough.
        const bool sourceRow = useImageSource && row.depth == kIMDepth32Bit && row.variant == 0;
        std::optional<std::vector<std::uint8_t>> sourceImage;
        std::optional<ElementData> element;
        if (sourceRow) {
            sourceImage = FindSourceImage(source, row);
            // Rows with nothing to load are skipped without touching the document or the count.
            if (!sourceImage) continue;
        } else {
            element = ReadElementRow(family, openDrop ? &*openDrop : nullptr, row, jpeg2000WorkLeft);
            if (!element) continue;
        }
        const std::int32_t size = static_cast<std::int32_t>(row.size);
        const std::int32_t depth = static_cast<std::int32_t>(row.depth);
        const std::int32_t bitCount = static_cast<std::int32_t>(row.bitCount);
        auto slot = BQMergeImageIntoDocument(
            contents, changed, {size, size, static_cast<std::int32_t>(row.state), depth, bitCount}, unknownType);
        // A row whose merge yields no slot, or a slot without a parent, is skipped and not
        // counted.
        if (!slot || !slot->parent()) continue;
        // This check follows the merge, so the slot may already exist in the document. The row is
        // still neither counted nor filled.
        if (row.maskType == 0 && !sourceRow && version < kLargeElementsVersion) {
            gw::documents::ShowDocumentAlert("OpenUnsupported", "OK", "",
                                             {bitCount, size, size, std::string("Mac OS X 10.4 (Tiger)")});
            continue;
        }
        // loaded counts the rows that reach allocation; result is overwritten by each of them.
        ++loaded;
        IMResourceGroup* group = slot->parent()->groupId();
        const std::int32_t allocated = IMAllocateResourceColorsAndPixels(group, depth);
        // An allocation error is logged and filling is still tried; the error becomes this row's
        // result.
        if (allocated != 0) {
            logFormat("ExtractIconFamily: IMAllocateResourceColorsAndPixels error = %d for groupId = %@, depth = %d",
                      allocated, pointerText(group), depth);
        }
        if (sourceRow) {
            // The drawn pixels are already premultiplied, so they are loaded with that layout.
            IMLoadPixels(group, kIMDepth32Bit, sourceImage->data(), kIMPixelLayoutPremultipliedRGBA);
            result = allocated;
        } else {
            result = FillFromElement(group, row, *element, allocated);
        }
    }
    // With no row loaded this is kMacErrEmptyFamily. Otherwise it is the last loaded row's result,
    // and earlier rows' codes are not kept.
    return loaded == 0 ? kMacErrEmptyFamily : result;
}

}  // namespace gw::documents
