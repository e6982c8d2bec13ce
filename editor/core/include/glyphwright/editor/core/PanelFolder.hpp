#pragma once
// Where the save and open panels start. With FilesUseDefaultFolder on, in
// the default folder; otherwise in the folder the panel showed when the user
// last confirmed a save or an open (FilesLastFolder, kept across runs), and
// the first time, or when that folder is gone, in the home folder. Never in
// the process's working directory, which is no place the user chose.

#include <string>

namespace gw::platform {
class Settings;
}

namespace gw::editor {

// The folder a save or open panel starts in ("~" expanded).
std::string panelStartFolder(const platform::Settings& settings);

// Keeps the folder of the path a panel was confirmed with (the chosen file's
// or folder's parent) as the next panels' start.
void rememberPanelFolder(platform::Settings& settings, const std::string& chosenPath);

}  // namespace gw::editor
