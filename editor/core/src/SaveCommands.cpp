/*
 * Checks a document before a save, names its output, then writes it in each enabled format and
 * reports each failure with an alert and a console line. It also opens an icon file chosen by its
 * extension or kind, and expands or abbreviates home-folder paths. prepareSave refuses a document
 * with no built depth, or with two groups of equal width, height and state that both have a depth
 * built, and then proposes a name, file count and start folder. saveIconSheetEnded reads the same
 * settings again, chooses the output folder, applies the Mac colour tables before the Mac formats
 * and the Windows ones before ICO, BMP and GIF, and adds the files written to a stored running
 * count. The writers come from a SaveFunctions table, which standard() fills with the document
 * library's writers.
 */
#include "glyphwright/editor/core/SaveCommands.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "glyphwright/documents/SaveContext.hpp"
#include "glyphwright/documents/images/ImageWriters.hpp"
#include "glyphwright/documents/mac/MacICNS.hpp"
#include "glyphwright/documents/mac/MacResource.hpp"
#include "glyphwright/documents/windows/WinICO.hpp"
#include "glyphwright/editor/core/OutputNaming.hpp"
#include "glyphwright/editor/core/ResourceArrayController.hpp"
#include "glyphwright/editor/core/PanelFolder.hpp"
#include "glyphwright/editor/core/ResourceCommands.hpp"
#include "glyphwright/engine/IMResourceGroup.h"
#include "glyphwright/platform/alert.hpp"
#include "glyphwright/platform/console_log.hpp"
#include "glyphwright/platform/settings.hpp"
#include "glyphwright/platform/strings_table.hpp"

namespace gw::editor {

namespace {

namespace fs = std::filesystem;
using gw::documents::BQReaderFunction;
using gw::documents::BQWriterFunction;
using gw::documents::ReadMacFolder;
using gw::documents::ReadMacICNS;
using gw::documents::ReadMacResource;
using gw::documents::ReadWinICO;
using gw::documents::WriteBMP;
using gw::documents::WriteGIF;
using gw::documents::WriteMacFolder;
using gw::documents::WriteMacICNS;
using gw::documents::WriteMacICNSMultiple;
using gw::documents::WriteMacResource;
using gw::documents::WritePNG;
using gw::documents::WriteTIFF;
using gw::documents::WriteTIFFMultiple;
using gw::documents::WriteWinICO;
using gw::documents::WriteWinICOMultiple;

// A format of the save: the key of its name in alerts and its console line.
struct SavedFormat {
    // Strings key that is localised into the format's name in the alert.
    const char* nameKey;
    // Printf-style line, logged with the error code in its single %d.
    const char* consoleLine;
};

constexpr SavedFormat kMacFormat{"FormatMac", "MainController: saveIconSheetEnded: WriteMacResource error = %d"};
constexpr SavedFormat kIcnsFormat{"FormatIcns", "MainController: saveIconSheetEnded: WriteMacICNS error = %d"};
constexpr SavedFormat kIcoFormat{"FormatIco", "MainController: saveIconSheetEnded: WriteWinICO error = %d"};
constexpr SavedFormat kBmpFormat{"FormatBmp", "MainController: saveIconSheetEnded: WriteBMP error = %d"};
constexpr SavedFormat kGifFormat{"FormatGif", "MainController: saveIconSheetEnded: WriteGIF error = %d"};
constexpr SavedFormat kPngFormat{"FormatPng", "MainController: saveIconSheetEnded: WritePNG error = %d"};
constexpr SavedFormat kTiffFormat{"FormatTiff", "MainController: saveIconSheetEnded: WriteTIFF error = %d"};

void reportFailure(const SavedFormat& format, std::int32_t code) {
    // Zero means success: nothing is shown or logged.
    if (code == 0) return;
    platform::ShowAlert("SaveFailed", "OK", nullptr, "SaveFailedDescription", platform::LocalizedString(format.nameKey),
                        code);
    platform::logFormat(format.consoleLine, code);
}

// One file, one file per group, or both (the per-group files only after the
// one file was written).
std::int32_t writeByType(std::int32_t type, BQWriterFunction oneFile, BQWriterFunction perGroup,
                         const std::string& path, const std::string& pathTemplate,
                         const BQResourceContentArray& document) {
    // The stored type is mapped by saveFileType; any result other than per-group or both writes
    // the one file.
    switch (saveFileType(type)) {
        case kSavePerGroup:
            return perGroup(pathTemplate, document);
        case kSaveBoth: {
            const std::int32_t code = oneFile(path, document);
            // The per-group files are attempted only when the one file succeeded; otherwise the
            // one file's code is returned.
            return code != 0 ? code : perGroup(pathTemplate, document);
        }
        default:
            return oneFile(path, document);
    }
}

// The output folder of a save of several files: an existing folder as it
// is, else a new one; none (after its alert) when that cannot be.
bool prepareOutputFolder(const std::string& path) {
    // The error_code overloads keep status and create_directory from throwing; a status that
    // cannot be read counts as not existing, so creating the folder is tried.
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (fs::exists(status)) {
        if (fs::is_directory(status)) return true;
        platform::ShowAlert("OutputFolderAFile", "OK", nullptr, "OutputFolderAFileDescription", path);
        return false;
    }
    // A creation that returns false or sets an error ends in the missing-folder alert and no save.
    if (fs::create_directory(path, error) && !error) return true;
    platform::ShowAlert("OutputFolderMissing", "OK", nullptr, "OutputFolderMissingDescription", path);
    return false;
}

std::string lowercase(std::string text) {
    // Each char goes through unsigned char so bytes above 127 are valid tolower input.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    // An unset or empty HOME gives an empty string, which the callers below take as having no home
    // folder.
    return home && *home ? std::string(home) : std::string();
}

}  // namespace

bool saveableResourceContent(const BQResourceContentArray& document) {
    // True as soon as any group has any depth built; an empty document is never saveable.
    for (const auto& group : document)
        for (std::int32_t depth = 0; depth < kIMNumDepths; ++depth)
            if (depthIsBuilt(*group, depth)) return true;
    return false;
}

std::optional<DuplicatedContent> duplicatedResourceContent(const BQResourceContentArray& document) {
    for (const auto& a : document) {
        const IMResourceGroup* idA = a->groupId();
        for (std::int32_t depth = 0; depth < kIMNumDepths; ++depth) {
            if (!depthIsBuilt(*a, depth)) continue;
            for (const auto& b : document) {
                const IMResourceGroup* idB = b->groupId();
                // A clash needs a distinct group with the same width, height and state that also
                // has this depth built; the first one found, scanning a's depths in order, is
                // reported.
                if (b == a || IMResourceGroupWidth(idB) != IMResourceGroupWidth(idA) ||
                    IMResourceGroupHeight(idB) != IMResourceGroupHeight(idA) ||
                    IMResourceGroupState(idB) != IMResourceGroupState(idA) || !depthIsBuilt(*b, depth))
                    continue;
                const char* depthName = a->contentForDepth(depth)->resourceDepthName();
                // A null depth name is reported as an empty string.
                return DuplicatedContent{IMResourceGroupWidth(idA), IMResourceGroupHeight(idA), a->resourceStateName(),
                                         depthName ? depthName : ""};
            }
        }
    }
    return std::nullopt;
}

std::optional<SaveProposal> prepareSave(const BQResourceContentArray& document, const char* layerName,
                                        const platform::Settings& settings) {
    if (!saveableResourceContent(document)) {
        platform::ShowAlert("SaveNoContent", "OK", nullptr, "SaveNoContentDescription");
        return std::nullopt;
    }
    if (const auto duplicate = duplicatedResourceContent(document)) {
        platform::ShowAlert("SaveContainsDuplicates", "OK", nullptr, "SaveContainsDuplicatesDescription",
                            duplicate->width, duplicate->height, duplicate->stateName, duplicate->depthName);
        return std::nullopt;
    }
    // The layer record holds at most 255 bytes of name and its NUL.
    const std::string layer = layerName ? std::string(layerName, strnlen(layerName, 256)) : std::string();
    // The layer name is used only when it is non-empty and FilesUseLayerName is on; otherwise the
    // stored SaveBaseName is the base, and a null layerName counts as empty.
    const std::string base =
        !layer.empty() && settings.boolValue("FilesUseLayerName") ? layer : settings.stringValue("SaveBaseName");
    const OutputName output =
        nameForOutput(base, SaveFormats::read(settings), SaveCountSettings::read(settings), document);
    SaveProposal proposal;
    proposal.name = output.name;
    proposal.fileCount = output.fileCount;
    proposal.folder = panelStartFolder(settings);
    proposal.summary = saveSummaryForCount(output.fileCount);
    return proposal;
}

SaveFunctions SaveFunctions::standard() {
    SaveFunctions functions;
    // Each writer slot is bound to the documents library function of the same name.
    functions.writeMacResource = WriteMacResource;
    functions.writeMacFolder = WriteMacFolder;
    functions.writeMacICNS = WriteMacICNS;
    functions.writeMacICNSMultiple = WriteMacICNSMultiple;
    functions.writeWinICO = WriteWinICO;
    functions.writeWinICOMultiple = WriteWinICOMultiple;
    functions.writeBMP = WriteBMP;
    functions.writeGIF = WriteGIF;
    functions.writePNG = WritePNG;
    functions.writeTIFF = WriteTIFF;
    functions.writeTIFFMultiple = WriteTIFFMultiple;
    return functions;
}

std::int32_t saveIconSheetEnded(BQResourceContentArray& document, std::int32_t returnCode, const std::string& path,
                                platform::Settings& settings, const SaveFunctions& functions) {
    // Only a sheet return code of 1 goes on; any other writes nothing and reports 0 files.
    if (returnCode != 1) return 0;
    const std::int32_t windowsColorTable = settings.intValue("WindowsColorTable");
    const std::int32_t macType = settings.intValue("SaveFormatMacType");
    const SaveCountSettings types = SaveCountSettings::read(settings);
    const SaveFormats formats = SaveFormats::read(settings);

    const std::string base = baseNameForFileName(fs::path(path).filename().string());
    // The base comes from the chosen file name and is stored back, so the next proposal starts
    // from it.
    settings.setValue("SaveBaseName", base);
    const std::int32_t fileCount = nameForOutput(base, formats, types, document).fileCount;
    // No files to write means no folder is created and nothing is written.
    if (fileCount == 0) return 0;

    std::string folder = path;
    // A single file goes beside the chosen path; several go into a folder at the chosen path
    // itself, created here when it does not exist, each file named from the base.
    if (fileCount == 1) folder = fs::path(path).parent_path().string();
    else if (!prepareOutputFolder(path)) return 0;
    // The path strings below are handed to the writers as they are; the per-group ones carry
    // format patterns for the writers to fill.
    const std::string stem = folder + "/" + base;
    // The writers share reductions and encoded images until the save ends.
    const documents::SaveContext saveContext;

    // A colour pass that fails leaves some slots with the other platform's
    // tables: the formats that rely on it are failed with its code rather
    // than written with wrong palettes.
    std::int32_t macPass = 0;
    // The Mac colour pass runs once for both Mac formats and only when one of them is enabled.
    if (formats.mac || formats.icns) macPass = functions.setOutputColorTable(document, kOutputMac, windowsColorTable);
    if (formats.mac) {
        // SaveFormatMacType 0 writes a resource file; any other value writes a folder.
        const BQWriterFunction writer = macType == 0 ? functions.writeMacResource : functions.writeMacFolder;
        reportFailure(kMacFormat, macPass != 0 ? macPass : writer(stem, document));
    }
    if (formats.icns) {
        reportFailure(kIcnsFormat,
                      macPass != 0 ? macPass
                                   : writeByType(types.icnsType, functions.writeMacICNS, functions.writeMacICNSMultiple,
                                                 stem + ".icns", stem + "_%@%dx%d.icns", document));
    }

    std::int32_t windowsPass = 0;
    // The Windows pass runs once for ICO, BMP and GIF; PNG and TIFF take no colour pass and are
    // written whatever either pass returned.
    if (formats.ico || formats.bmp || formats.gif)
        windowsPass = functions.setOutputColorTable(document, kOutputWindows, windowsColorTable);
    if (formats.ico) {
        reportFailure(kIcoFormat, windowsPass != 0
                                      ? windowsPass
                                      : writeByType(types.icoType, functions.writeWinICO, functions.writeWinICOMultiple,
                                                    stem + ".ico", stem + "_%dx%d.ico", document));
    }
    if (formats.bmp)
        reportFailure(kBmpFormat, windowsPass != 0 ? windowsPass : functions.writeBMP(stem + "_%dx%d.bmp", document));
    if (formats.gif)
        reportFailure(kGifFormat, windowsPass != 0 ? windowsPass : functions.writeGIF(stem + "_%dx%d.gif", document));
    if (formats.png) reportFailure(kPngFormat, functions.writePNG(stem + "_%dx%d.png", document));
    if (formats.tiff) {
        reportFailure(kTiffFormat, writeByType(types.tiffType, functions.writeTIFF, functions.writeTIFFMultiple,
                                               stem + ".tif", stem + "_%dx%d.tif", document));
    }

    // The running count is summed in 64 bits and capped at UINT32_MAX, so a stored 4294967290 plus
    // 10 files stores 4294967295.
    const std::int64_t total = settings.value("SaveFileCount").toInt64() + fileCount;
    settings.setValue("SaveFileCount", std::min<std::int64_t>(total, UINT32_MAX));
    return fileCount;
}

void openIconSheetEnded(ResourceArrayController& resources, std::int32_t returnCode, const std::string& path,
                        const platform::Settings& settings, WindowRefresh& refresh) {
    // Only a sheet return code of 1 opens anything.
    if (returnCode != 1) return;
    BQResourceContentArray& document = resources.content();
    // Progress starts before reading, and every path after this reaches stopProgress because
    // nothing returns early.
    refresh.startProgress();
    struct Reader {
        BQReaderFunction read;
        const char* nameKey;
        const char* consoleLine;
    };
    std::optional<Reader> reader;
    // The extension is compared in lowercase so ".ICO" matches; extensions are checked before the
    // kind, so a folder named with ".icns" is read as ICNS.
    const std::string extension = lowercase(fs::path(path).extension().string());
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (extension == ".ico")
        reader = Reader{ReadWinICO, "FormatIco", "MainController: openIconSheetEnded: ReadWinICO error = %d"};
    else if (extension == ".icns")
        reader = Reader{ReadMacICNS, "FormatIcns", "MainController: openIconSheetEnded: ReadMacICNS error = %d"};
    else if (fs::is_directory(status))
        reader = Reader{ReadMacFolder, "FormatFolder", "MainController: openIconSheetEnded: ReadMacFolder error = %d"};
    else if (fs::exists(status))
        reader = Reader{ReadMacResource, "FormatMac", "MainController: openIconSheetEnded: ReadMacResource error = %d"};

    bool changed = false;
    if (reader) {
        // A failed read still reports its change through changed, so the reload below depends only
        // on that flag.
        if (const std::int32_t code = reader->read(path, document, &changed)) {
            platform::ShowAlert("OpenFailed", "OK", nullptr, "OpenFailedDescription",
                                platform::LocalizedString(reader->nameKey), code);
            platform::logFormat(reader->consoleLine, code);
        }
    }
    if (changed) {
        // The table reloads between the notices, on the new arrangement.
        resources.contentWillChange();
        resources.rearrangeObjects();
        refresh.reloadResourceTable();
        resources.contentDidChange();
    }
    // The readers store pixels only.
    for (const auto& group : document) setResourceContent(settings, *group);
    refreshAfterCommand(refresh);
    refresh.stopProgress();
}

void setAllSaveFormats(platform::Settings& settings, bool on) {
    // All seven format switches take the same value.
    for (const char* key : {"SaveFormatMac", "SaveFormatIcns", "SaveFormatIco", "SaveFormatBmp", "SaveFormatGif",
                            "SaveFormatPng", "SaveFormatTiff"})
        settings.setValue(key, on);
}

std::string expandTildeInPath(const std::string& path) {
    // Only "~" alone or a path starting "~/" is expanded; "~name" comes back unchanged. With
    // HOME=/home/u, "~/a" becomes "/home/u/a".
    if (path.empty() || path[0] != '~' || (path.size() > 1 && path[1] != '/')) return path;
    const std::string home = homeFolder();
    // Without a home folder the path is returned as given.
    return home.empty() ? path : home + path.substr(1);
}

std::string abbreviateWithTildeInPath(const std::string& path) {
    std::string home = homeFolder();
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    if (home.empty() || home == "/") return path;
    if (path == home) return "~";
    // The '/' check after the prefix keeps "/home/u2" from becoming "~2" when home is "/home/u".
    if (path.size() > home.size() && path.compare(0, home.size(), home) == 0 && path[home.size()] == '/')
        return "~" + path.substr(home.size());
    return path;
}

}  // namespace gw::editor
