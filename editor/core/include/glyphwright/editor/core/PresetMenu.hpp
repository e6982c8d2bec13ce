#pragma once
// The preset pop-up's menu as plain data, built from the presets among the
// editor bundle's resources and those in the user's preset folder.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace gw::editor {

struct PresetMenuItem {
    std::string title;
    std::string keyEquivalent;   // "1", "2", ... for bundle presets; empty otherwise
    std::filesystem::path path;  // the item's represented object; empty for a separator
    bool isSeparator = false;
    friend bool operator==(const PresetMenuItem&, const PresetMenuItem&) = default;
};

struct PresetMenu {
    std::string title = "Presets";
    std::vector<PresetMenuItem> items;
};

inline constexpr const char* kPresetExtension = ".gwp";

// The user's preset folder: $XDG_DATA_HOME/Glyphwright, or
// ~/.local/share/Glyphwright when the variable is unset or not absolute.
std::filesystem::path userPresetFolder();

// YES when the path's folder is exactly the user's preset folder.
bool isUserPresetPath(const std::filesystem::path& path, const std::filesystem::path& userFolder);

// Bundle presets first: every entry with the extension "gwp" anywhere below
// the resource folder, titled by its path relative to that folder without the
// extension, with the key equivalents 1, 2, ...; then, only when there are
// any, a separator and the files "*.gwp" directly inside the user folder,
// titled by their names without the extension. Each folder level is walked
// in name order, so the menu comes out the same on every file system.
PresetMenu buildPresetMenu(const std::filesystem::path& bundleResources, const std::filesystem::path& userFolder);

}  // namespace gw::editor
