#pragma once
// The save and open commands without their panels: the checks before the
// save panel, the name it proposes, the writes once it is confirmed (output
// folder, colour-table passes, writers by type, failures), and the read of
// an opened file or folder. The window runs the panels and passes their
// answers in; what must reach the window during an open goes through
// WindowRefresh.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "glyphwright/documents/BQResourceContent.hpp"
#include "glyphwright/documents/common/ReaderWriter.hpp"
#include "glyphwright/editor/core/OutputNaming.hpp"
#include "glyphwright/editor/core/WindowRefresh.hpp"

namespace gw::platform {
class Settings;
}

namespace gw::editor {

class ResourceArrayController;

// Whether any depth of any group is built for saving.
bool saveableResourceContent(const BQResourceContentArray& document);

// The first two groups of the same size and state with a built depth in common.
struct DuplicatedContent {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::string stateName;
    std::string depthName;
};
std::optional<DuplicatedContent> duplicatedResourceContent(const BQResourceContentArray& document);

// What the save panel starts with.
struct SaveProposal {
    std::string name;  // proposed file or folder name
    std::int32_t fileCount = 0;
    std::string folder;  // where the panel starts (PanelFolder.hpp)
    SaveSummary summary;
};

// The save command before its panel: "SaveNoContent" or "SaveContainsDuplicates"
// (alerted here) give none; otherwise the proposal from the settings, with the
// layer's name as base name when there is one and FilesUseLayerName is on.
std::optional<SaveProposal> prepareSave(const BQResourceContentArray& document, const char* layerName,
                                        const platform::Settings& settings);

// The colour-table pass and the writers a save calls. Not work of the
// window: the seam where tests and benchmarks put stand-ins for the writers
// (standard() gives the real ones).
struct SaveFunctions {
    std::function<std::int32_t(const BQResourceContentArray&, std::int32_t, std::int32_t)> setOutputColorTable =
        setOutputColorTableFor;
    documents::BQWriterFunction writeMacResource;
    documents::BQWriterFunction writeMacFolder;
    documents::BQWriterFunction writeMacICNS;
    documents::BQWriterFunction writeMacICNSMultiple;
    documents::BQWriterFunction writeWinICO;
    documents::BQWriterFunction writeWinICOMultiple;
    documents::BQWriterFunction writeBMP;
    documents::BQWriterFunction writeGIF;
    documents::BQWriterFunction writePNG;
    documents::BQWriterFunction writeTIFF;
    documents::BQWriterFunction writeTIFFMultiple;

    static SaveFunctions standard();
};

// The save panel's answer: when the code is 1, writes every ticked format
// for the chosen path. Failures are alerted and logged per format and never
// stop the save; a failed colour pass fails the formats that need its tables.
// Returns the number of files announced (0 when nothing was written).
// The settings are read and written as pending changes; the writers read
// theirs from the shared settings.
std::int32_t saveIconSheetEnded(BQResourceContentArray& document, std::int32_t returnCode, const std::string& path,
                                platform::Settings& settings,
                                const SaveFunctions& functions = SaveFunctions::standard());

// The open panel's answer: when the code is 1, reads the file or folder at
// path into the array controller's document by its kind; groups or slots
// the reader added are arranged and the table reloaded between the
// controller's change notices. Then every valid slot is rendered with the
// settings and the window refreshed, with the progress indicator running
// throughout.
void openIconSheetEnded(ResourceArrayController& resources, std::int32_t returnCode, const std::string& path,
                        const platform::Settings& settings, WindowRefresh& refresh);

// The tick-all and untick-all commands: the seven format settings, Mac first.
void setAllSaveFormats(platform::Settings& settings, bool on);

// "~" or "~/..." with the home folder, and back.
std::string expandTildeInPath(const std::string& path);
std::string abbreviateWithTildeInPath(const std::string& path);

}  // namespace gw::editor
