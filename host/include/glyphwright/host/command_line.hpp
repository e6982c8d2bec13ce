// gwhost's command line.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "glyphwright/host/filter_host.hpp"

namespace gw::host {

// The parsed options of one gwhost invocation. ParseHostCommand fills it, starting from these
// defaults.
struct HostCommand {
    std::filesystem::path plugin;
    std::filesystem::path image;
    std::optional<std::filesystem::path> output;
    std::optional<std::filesystem::path> selection;
    HostVersion version{12, 0, 0};
    DialogRequest dialog = DialogRequest::kShow;
    // With about set, ParseHostCommand accepts a command with no image; with help set, it skips
    // every check made after the options are read.
    bool about = false;
    bool help = false;
};

// The defaults it names (12.0.0 and show) are HostCommand's initialisers, so changing one means
// changing the other.
inline constexpr const char* kUsage =
    "usage: gwhost --plugin PLUGIN [options] IMAGE\n"
    "Runs a filter plug-in on IMAGE (PNG, TIFF, BMP or GIF) as the layer.\n"
    "  --plugin PATH          the plug-in bundle (NAME.plugin) or its shared object\n"
    "  --output FILE          write the filtered layer (.png, .tif, .tiff or .bmp)\n"
    "  --selection FILE       a grey image of the same size: the selection mask\n"
    "  --host-version X[.Y[.Z]]  the version the host reports (default 12.0.0)\n"
    "  --dialog show|hide|none   ask for the dialog, ask for none, or give no\n"
    "                         descriptor parameters (default show)\n"
    "  --about                only call the plug-in's about selector\n"
    "  --help                 this text\n";

// The parsed command, or nothing with the reason in *problem.
std::optional<HostCommand> ParseHostCommand(const std::vector<std::string>& arguments, std::string* problem);

// "7", "7.1" or "7.1.2"; major up to 32767, minor and fix up to 255.
std::optional<HostVersion> ParseHostVersion(const std::string& text);

}  // namespace gw::host
