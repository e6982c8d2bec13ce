/*
 * Writes Windows icon files from resource contents, either every group into one file or one file
 * per resource through a path template. Each write reads the settings anew: an alpha threshold
 * byte, a compress flag and a save-both flag. UpdateResourceMap turns contents into map entries,
 * BuildIconFile turns the map into file bytes, and WriteData stores them, filling the template
 * with the size when one is given. With save-both and compress both set, a compressed copy goes to
 * a "_comp" twin path first, and the plain build receives the index filled by that compressed
 * build.
 */
#include <filesystem>

#include "glyphwright/documents/common/PathTemplate.hpp"
#include "glyphwright/documents/images/WriterSettings.hpp"
#include "glyphwright/documents/windows/WinICO.hpp"
#include "glyphwright/engine/IMResourceGroup.h"
#include "glyphwright/platform/file_replace.hpp"

namespace gw::documents {

namespace {

// Groups wider or taller than this count as large in UpdateResourceMap, and the per-resource
// writer only writes resources within it on both sides.
constexpr std::int32_t kLargestIcon = 256;

struct IcoSettings {
    std::uint8_t threshold = 0;
    bool compress = false;
    bool saveBoth = false;
};

// Settings are read on every call, so each write uses the values current at that moment.
IcoSettings ReadIcoSettings() {
    const WriterSettings settings = ReadWriterSettings();
    return {ThresholdByte(settings.windowsAlphaThreshold), settings.windowsCompressPNG, settings.windowsSaveBoth};
}

}  // namespace

// Appends entries without clearing the map, one for each depth from 1-bit to 32-bit that has a
// writable image, in ascending depth order; a group whose state is not normal adds nothing.
void UpdateResourceMap(const BQResourceContent& content, bool ignore, ResourceMap& map) {
    IMResourceGroup* group = content.groupId();
    if (IMResourceGroupState(group) != kIMStateNormal) return;
    const bool large = IMResourceGroupWidth(group) > kLargestIcon || IMResourceGroupHeight(group) > kLargestIcon;
    for (std::int32_t depth = kIMDepth1Bit; depth <= kIMDepth32Bit; ++depth) {
        // With ignore set, the 1-bit depth is dropped, and a large group (for example 300 x 40)
        // adds no entries at any depth.
        if (ignore && (depth == kIMDepth1Bit || large)) continue;
        const std::shared_ptr<BQDepthContent> depthContent = content.contentForDepth(depth);
        if (!depthContent || !depthContent->hasWritableImage()) continue;
        map.push_back(MakeResourceMapEntry(group, depth));
    }
}

namespace {

// A single content wins over the array, and null array elements are skipped; with both null,
// BuildIconFile receives an empty map.
std::optional<std::vector<std::uint8_t>> BuildIconDataSharing(const BQResourceContentArray* contents,
                                                              const BQResourceContent* content, std::uint8_t threshold,
                                                              bool compress, DibImageIndex* index) {
    const bool ignore = ReadWriterSettings().filesIgnoreResources;
    ResourceMap map;
    if (content != nullptr) {
        UpdateResourceMap(*content, ignore, map);
    } else if (contents != nullptr) {
        for (const auto& element : *contents) {
            if (element) UpdateResourceMap(*element, ignore, map);
        }
    }
    return BuildIconFile(map, threshold, compress, index);
}

}  // namespace

std::optional<std::vector<std::uint8_t>> BuildIconData(const BQResourceContentArray* contents,
                                                       const BQResourceContent* content, std::uint8_t threshold,
                                                       bool compress) {
    return BuildIconDataSharing(contents, content, threshold, compress, nullptr);
}

// Returns kIcoErrNoData for missing bytes, kIcoErrWrite for a failed fill or write, and 0 on
// success; the template is filled only when both sides are positive.
std::int32_t WriteData(const std::optional<std::vector<std::uint8_t>>& data, const std::string& path,
                       std::int32_t width, std::int32_t height) {
    if (!data) return kIcoErrNoData;
    std::string destination = path;
    if (width > 0 && height > 0) {
        const PathTemplateArgument sizes[] = {width, height};
        const std::optional<std::string> filled = FillPathTemplate(path, sizes);
        if (!filled) return kIcoErrWrite;
        destination = *filled;
    }
    // A true result from replaceFileContents is reported as kIcoErrWrite and a false one as 0.
    return platform::replaceFileContents(destination, *data) ? kIcoErrWrite : 0;
}

// "dir/app.ico" becomes "dir/app_comp.ico", and a name with no extension, such as "app", becomes
// "app_comp".
std::string CompressedTwinPath(const std::string& path) {
    const std::filesystem::path original(path);
    std::string name = original.stem().string() + "_comp" + original.extension().string();
    return (original.parent_path() / name).string();
}

std::int32_t WriteWinICO(const std::string& path, const BQResourceContentArray& contents) {
    const IcoSettings settings = ReadIcoSettings();
    if (settings.saveBoth && settings.compress) {
        // Both files hold the same DIB images apart from the 256 x 256 ones.
        DibImageIndex shared;
        const std::optional<std::vector<std::uint8_t>> compressed =
            BuildIconDataSharing(&contents, nullptr, settings.threshold, true, &shared);
        // The compressed file is written first; if that fails, the plain file is not written at
        // all.
        const std::int32_t result = WriteData(compressed, CompressedTwinPath(path), 0, 0);
        if (result != 0) return result;
        // The index gets the compressed file's bytes before it is passed to the plain build.
        shared.file = *compressed;
        return WriteData(BuildIconDataSharing(&contents, nullptr, settings.threshold, false, &shared), path, 0, 0);
    }
    return WriteData(BuildIconData(&contents, nullptr, settings.threshold, settings.compress), path, 0, 0);
}

// For example, a 256 x 256 resource with both flags set gets a compressed twin and a plain file,
// 48 x 48 gets only the plain file, and 300 x 300 gets nothing.
std::int32_t WriteWinICOMultiple(const std::string& pathTemplate, const BQResourceContentArray& contents) {
    const IcoSettings settings = ReadIcoSettings();
    const bool both = settings.saveBoth && settings.compress;
    for (const auto& element : contents) {
        if (!element) continue;
        const std::int32_t w = element->resourceWidth();
        const std::int32_t h = element->resourceHeight();
        const bool fits = w <= kLargestIcon && h <= kLargestIcon;
        std::int32_t result = 0;
        if (both) {
            if (w == kLargestIcon && h == kLargestIcon) {
                result = WriteData(BuildIconData(nullptr, element.get(), settings.threshold, true),
                                   CompressedTwinPath(pathTemplate), w, h);
                if (result != 0 && result != kIcoErrNoData) return result;
            }
            if (fits)
                result =
                    WriteData(BuildIconData(nullptr, element.get(), settings.threshold, false), pathTemplate, w, h);
        } else if (fits) {
            result = WriteData(BuildIconData(nullptr, element.get(), settings.threshold, settings.compress),
                               pathTemplate, w, h);
        }
        // A resource with no data does not stop the loop; any other error returns at once and
        // skips the remaining resources.
        if (result != 0 && result != kIcoErrNoData) return result;
    }
    return 0;
}

}  // namespace gw::documents
