#pragma once
// The editor's settings: registration of "defaults.plist" with its initial
// values, and the reset to the registered values that the Alt key offers
// when the window is shown.

#include <filesystem>
#include <string>
#include <vector>

#include "glyphwright/platform/settings.hpp"

namespace gw::editor {

inline constexpr const char* kDefaultsFileName = "defaults";
inline constexpr const char* kDefaultsFileType = "plist";

// The keys whose values from "defaults.plist" are also the initial values
// (what a revert to initial values restores).
const std::vector<std::string>& initialValueKeys();

// Registers "defaults.plist" from the resource folder as the registered
// values, sets the initial values of the keys above and registers the
// percentage transformer. A missing or malformed file registers nothing of
// its own. The editor's own keys (FilesLastFolder, PanelFolder.hpp) are
// registered all the same.
void registerEditorDefaults(platform::Settings& settings, const std::filesystem::path& resourcePath);

// Every key named in "defaults.plist", and each of the editor's own, gets a
// pending removal and loses its stored value; then the pending changes are discarded, so the registered
// values apply again. A missing file removes nothing; the revert still runs.
void resetEditorDefaults(platform::Settings& settings, const std::filesystem::path& resourcePath);

}  // namespace gw::editor
