/*
 * Works out how many files a save will write and what the output is called, using the save-format
 * and count settings read from preferences. It also prepares each group's colour tables for the
 * chosen output. nameForOutput totals the files for each enabled format with the group counters
 * here. One file gets that format's extension and several get the localized folder suffix, and
 * baseNameForFileName strips either of these back off. A summary string for a count and a check
 * for existing files with a given base and extensions round it out.
 */
#include "glyphwright/editor/core/OutputNaming.hpp"

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "glyphwright/engine/IMColorTables.hpp"
#include "glyphwright/engine/IMResourceGroup.h"
#include "glyphwright/platform/console_log.hpp"
#include "glyphwright/platform/format.hpp"
#include "glyphwright/platform/settings.hpp"
#include "glyphwright/platform/strings_table.hpp"

namespace gw::editor {

namespace {

bool anyDepthBuilt(const BQResourceContent& group) {
    for (std::int32_t depth = 0; depth < kIMNumDepths; ++depth)
        if (depthIsBuilt(group, depth)) return true;
    return false;
}

bool isIcnsSize(const BQResourceContent& group) {
    const std::int32_t w = group.resourceWidth();
    if (w != group.resourceHeight()) return false;
    // Only square groups with one of these edge lengths count toward per-group icns files.
    return w == 16 || w == 32 || w == 48 || w == 128 || w == 256 || w == 512;
}

std::int32_t icnsPerGroupCount(const BQResourceContentArray& document) {
    std::int32_t count = 0;
    for (const auto& group : document)
        if (isIcnsSize(*group) && anyDepthBuilt(*group)) ++count;
    return count;
}

std::int32_t icoPerGroupCount(const BQResourceContentArray& document, bool twins) {
    std::int32_t count = 0;
    for (const auto& group : document) {
        const std::int32_t w = group->resourceWidth(), h = group->resourceHeight();
        // Groups with a nonzero state, a side over 256, or no built depth make no ico file; with
        // twins on, a 256×256 group counts as two.
        if (group->resourceState() != 0 || w > 256 || h > 256 || !anyDepthBuilt(*group)) continue;
        count += (w == 256 && h == 256 && twins) ? 2 : 1;
    }
    return count;
}

// Normal groups whose depth is built.
std::int32_t normalBuiltCount(const BQResourceContentArray& document, std::int32_t depth) {
    std::int32_t count = 0;
    for (const auto& group : document)
        if (group->resourceState() == 0 && depthIsBuilt(*group, depth)) ++count;
    return count;
}

bool endsWith(std::string_view text, std::string_view suffix) {
    return !suffix.empty() && text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

// The colour type a slot gets for the output.
std::int32_t outputColorType(std::int32_t output, std::int32_t windowsColorTable, std::int32_t depth) {
    // Mac output always gets the Mac type. For other output only the 8-bit depth follows the table
    // setting: 0 is adaptive, 2 is Mac, and any other value is Windows.
    if (output == kOutputMac) return kIMColorTypeMac;
    if (depth != kIMDepth8Bit) return kIMColorTypeWindows;
    switch (windowsColorTable) {
        case 0:
            return kIMColorTypeAdaptive;
        case 2:
            return kIMColorTypeMac;
        default:
            return kIMColorTypeWindows;
    }
}

}  // namespace

SaveFormats SaveFormats::read(const platform::Settings& settings) {
    return {settings.boolValue("SaveFormatMac"), settings.boolValue("SaveFormatIcns"),
            settings.boolValue("SaveFormatIco"), settings.boolValue("SaveFormatBmp"),
            settings.boolValue("SaveFormatGif"), settings.boolValue("SaveFormatPng"),
            settings.boolValue("SaveFormatTiff")};
}

SaveCountSettings SaveCountSettings::read(const platform::Settings& settings) {
    return {settings.intValue("SaveFormatIcnsType"), settings.intValue("SaveFormatIcoType"),
            settings.intValue("SaveFormatTiffType"), settings.boolValue("WindowsSaveBoth"),
            settings.boolValue("WindowsCompressPNG")};
}

std::int32_t saveFileType(std::int32_t setting) {
    // Any unrecognised setting falls back to one file.
    return setting == kSavePerGroup || setting == kSaveBoth ? setting : kSaveOneFile;
}

bool depthIsBuilt(const BQResourceContent& group, std::int32_t depth) {
    const auto slot = group.contentForDepth(depth);
    // A missing slot counts as not built.
    return slot && slot->hasWritableImage();
}

OutputName nameForOutput(std::string_view baseName, const SaveFormats& formats, const SaveCountSettings& settings,
                         const BQResourceContentArray& document) {
    std::int32_t count = 0;
    const char* extension = nullptr;  // of the last format that added files
    const auto add = [&](std::int32_t files, const char* ext) {
        if (files <= 0) return;
        count += files;
        extension = ext;
    };
    // Twins, which double the ico output, are on only when both Windows options are set.
    const bool twins = settings.windowsSaveBoth && settings.windowsCompressPNG;
    // Mac output is one file with an empty extension, so on its own it leaves the base name bare.
    if (formats.mac) add(1, "");
    if (formats.icns) {
        const std::int32_t type = saveFileType(settings.icnsType);
        // One-file adds a single combined file, per-group adds one per eligible group, and both
        // adds the two together. With 3 eligible groups these give 1, 3 and 4.
        add((type == kSaveOneFile ? 0 : icnsPerGroupCount(document)) + (type == kSavePerGroup ? 0 : 1), "icns");
    }
    if (formats.ico) {
        const std::int32_t type = saveFileType(settings.icoType);
        // With twins, the combined part is 2 files instead of 1, so one-file ico with twins counts
        // 2.
        add((type == kSaveOneFile ? 0 : icoPerGroupCount(document, twins)) +
                (type == kSavePerGroup ? 0 : (twins ? 2 : 1)),
            "ico");
    }
    // BMP and GIF each write one file per normal group with a built 8-bit depth, and PNG one per
    // normal group with a built 32-bit depth.
    if (formats.bmp) add(normalBuiltCount(document, kIMDepth8Bit), "bmp");
    if (formats.gif) add(normalBuiltCount(document, kIMDepth8Bit), "gif");
    if (formats.png) add(normalBuiltCount(document, kIMDepth32Bit), "png");
    if (formats.tiff) {
        const std::int32_t type = saveFileType(settings.tiffType);
        add((type == kSaveOneFile ? 0 : normalBuiltCount(document, kIMDepth32Bit)) + (type == kSavePerGroup ? 0 : 1),
            "tif");
    }

    OutputName result{std::string(baseName), count};
    // Example: PNG alone with one built 32-bit group gives base.png. PNG plus GIF with one file
    // each gives a count of 2 and the folder suffix.
    if (count == 1 && extension && *extension) result.name += std::string(".") + extension;
    if (count > 1) result.name += platform::LocalizedString("FolderSuffix");
    return result;
}

std::string baseNameForFileName(std::string_view fileName) {
    const std::string suffix = platform::LocalizedString("FolderSuffix");
    // Reverses nameForOutput: the folder suffix is cut if present, otherwise everything from the
    // last dot.
    if (endsWith(fileName, suffix)) return std::string(fileName.substr(0, fileName.size() - suffix.size()));
    // A leading dot starts a hidden name, not an extension.
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return std::string(fileName);
    return std::string(fileName.substr(0, dot));
}

SaveSummary saveSummaryForCount(std::int32_t fileCount) {
    // Only counts above one set the flag to true.
    if (fileCount <= 0) return {platform::LocalizedString("SaveSummaryNone"), false};
    if (fileCount == 1) return {platform::formatString(platform::LocalizedString("SaveSummaryOne"), 1), false};
    return {platform::formatString(platform::LocalizedString("SaveSummaryMultiple"), fileCount), true};
}

std::int32_t setOutputColorTableFor(const BQResourceContentArray& document, std::int32_t output,
                                    std::int32_t windowsColorTable) {
    for (const auto& group : document) {
        IMResourceGroup* groupId = group->groupId();
        // Depth 3 has no table; the others from the deepest down.
        for (std::int32_t depth = kIMDepth8Bit; depth >= kIMDepth1Bit; --depth) {
            // Depths without a valid resource or without pixels are skipped.
            if (!IMResourceIsValid(groupId, depth) || IMResourcePixels(groupId, depth) == nullptr) continue;
            const auto groupNumber = reinterpret_cast<std::uintptr_t>(groupId);
            if (const std::int32_t error =
                    IMSetResourceColorType(groupId, depth, outputColorType(output, windowsColorTable, depth))) {
                platform::logFormat(
                    "MainController: setOutputColorTableFor: IMSetResourceColorType error = %d for groupId = %d, depth "
                    "= %d",
                    error, groupNumber, depth);
                // The first failing call stops the whole pass and its error is returned; groups
                // and depths already handled keep their new colour type.
                return error;
            }
            std::int32_t count = 0;
            // Pixels are remapped to the new table straight after the type is set.
            if (const std::int32_t error = IMMapColors(groupId, depth, &count)) {
                platform::logFormat(
                    "MainController: setOutputColorTableFor: IMMapColors error = %d for groupId = %d, depth = %d",
                    error, groupNumber, depth);
                return error;
            }
        }
    }
    return 0;
}

bool fileExistsWithBase(std::string_view baseName, const std::string& folder,
                        const std::vector<std::string>& extensions) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    // An unreadable folder, or an error partway through the listing, reports no match.
    if (error) return false;
    for (; entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        if (error) return false;
        const std::string name = entries->path().filename().string();
        // The base is matched as a case-insensitive prefix, so Icon also matches IconSet.png. The
        // text after the last dot must equal a wanted extension exactly, case included, and a name
        // with no dot has an empty extension.
        if (!startsWithIgnoringCase(name, baseName)) continue;
        const std::size_t dot = name.rfind('.');
        const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
        for (const std::string& wanted : extensions)
            if (extension == wanted) return true;
    }
    return false;
}

}  // namespace gw::editor
