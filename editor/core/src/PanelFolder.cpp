/*
 * Chooses the folder a file panel opens in and remembers the parent folder of what the user
 * picked. The remembered folder is stored in settings with a tilde-abbreviated path.
 */
#include "glyphwright/editor/core/PanelFolder.hpp"

#include <filesystem>
#include <system_error>

#include "glyphwright/editor/core/SaveCommands.hpp"
#include "glyphwright/platform/settings.hpp"

namespace gw::editor {

namespace fs = std::filesystem;

namespace {

constexpr const char* kLastFolderKey = "FilesLastFolder";

bool isFolder(const std::string& path) {
    std::error_code error;
    return !path.empty() && fs::path(path).is_absolute() && fs::is_directory(path, error);
}

}  // namespace

std::string panelStartFolder(const platform::Settings& settings) {
    // The default folder is returned as stored, without checking that it exists. Otherwise the
    // last folder is used if it is an existing absolute folder, then home, then root.
    if (settings.boolValue("FilesUseDefaultFolder"))
        return expandTildeInPath(settings.stringValue("FilesDefaultFolder"));
    if (const std::string last = expandTildeInPath(settings.stringValue(kLastFolderKey)); isFolder(last)) return last;
    const std::string home = expandTildeInPath("~");
    return isFolder(home) ? home : std::string("/");
}

void rememberPanelFolder(platform::Settings& settings, const std::string& chosenPath) {
    const fs::path chosen = fs::path(chosenPath).lexically_normal();
    // "/a/b/" names b, as "/a/b" does.
    const fs::path parent = (chosen.has_filename() ? chosen : chosen.parent_path()).parent_path();
    // Example: choosing /a/b/c.icns stores /a/b. A relative choice stores nothing.
    if (!parent.is_absolute()) return;
    settings.setValue(kLastFolderKey, abbreviateWithTildeInPath(parent.string()));
}

}  // namespace gw::editor
