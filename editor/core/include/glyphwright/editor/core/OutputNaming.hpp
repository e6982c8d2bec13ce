#pragma once
// How a save is named and counted: the number of files the ticked formats
// write, the name proposed in the save panel (a file name for one file, a
// folder name for several), the base name back from a typed name, the
// panel's summary line, and the pass that gives every 1-, 4- and 8-bit slot
// the colour table of the platform the writers serve.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "glyphwright/documents/BQResourceContent.hpp"

namespace gw::platform {
class Settings;
}

namespace gw::editor {

// The seven format boxes of the save panel, in counting order.
struct SaveFormats {
    bool mac = false;
    bool icns = false;
    bool ico = false;
    bool bmp = false;
    bool gif = false;
    bool png = false;
    bool tiff = false;

    static SaveFormats read(const platform::Settings& settings);
};

// Values of SaveFormatIcnsType, SaveFormatIcoType and SaveFormatTiffType.
enum SaveFileType : std::int32_t {
    kSaveOneFile = 0,
    kSavePerGroup = 1,
    kSaveBoth = 2,
};

// What else the count depends on.
struct SaveCountSettings {
    std::int32_t icnsType = kSaveOneFile;
    std::int32_t icoType = kSaveOneFile;
    std::int32_t tiffType = kSaveOneFile;
    bool windowsSaveBoth = false;
    bool windowsCompressPNG = false;

    static SaveCountSettings read(const platform::Settings& settings);
};

// A type setting outside 0 to 2 counts, and is written, as one file.
std::int32_t saveFileType(std::int32_t setting);

struct OutputName {
    std::string name;
    std::int32_t fileCount = 0;
};

// The file count of a save and the name to propose: the base name for no
// file, the base name with the one format's extension for one file (none for
// the Mac format), the base name and the folder suffix for several.
OutputName nameForOutput(std::string_view baseName, const SaveFormats& formats, const SaveCountSettings& settings,
                         const BQResourceContentArray& document);

// The base name of a typed file or folder name: the name without the folder
// suffix it ends with, else without its extension.
std::string baseNameForFileName(std::string_view fileName);

// The save panel's summary line and whether its button reads "SaveFolder".
struct SaveSummary {
    std::string text;
    bool savesFolder = false;
};
SaveSummary saveSummaryForCount(std::int32_t fileCount);

// Output of the colour-table pass.
enum OutputPlatform : std::int32_t {
    kOutputMac = 0,
    kOutputWindows = 1,
};

// Gives every existing 1-, 4- and 8-bit slot with effective pixels the colour
// type and table of the output (the 8-bit table of Windows output by
// WindowsColorTable). A failure is logged and ends the pass: 0 or the code.
std::int32_t setOutputColorTableFor(const BQResourceContentArray& document, std::int32_t output,
                                    std::int32_t windowsColorTable);

// Whether the folder lists an entry whose name begins with the base name (any
// case) and whose extension is one of the given ones (exact case).
bool fileExistsWithBase(std::string_view baseName, const std::string& folder,
                        const std::vector<std::string>& extensions);

// A group's depth counts as built when the writers take it: its slot is on
// and its image is built from pixels it still has.
bool depthIsBuilt(const BQResourceContent& group, std::int32_t depth);

}  // namespace gw::editor
