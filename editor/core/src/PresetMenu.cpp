// The preset menu: bundle presets by a deep walk, then the user's presets.
#include "glyphwright/editor/core/PresetMenu.hpp"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace gw::editor {
namespace fs = std::filesystem;

namespace {

// The entries of one folder in name order; none when it cannot be read.
std::vector<fs::directory_entry> sortedEntries(const fs::path& folder) {
    std::vector<fs::directory_entry> entries;
    std::error_code error;
    // A folder that cannot be opened yields no entries, and an error partway through keeps the
    // entries read so far.
    for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error))
        entries.push_back(*it);
    std::sort(entries.begin(), entries.end(), [](const fs::directory_entry& a, const fs::directory_entry& b) {
        // Sorted by raw file-name bytes, so uppercase ASCII names sort before lowercase ones.
        return a.path().filename().native() < b.path().filename().native();
    });
    return entries;
}

bool hasPresetExtension(const fs::path& path) { return path.extension().native() == kPresetExtension; }

// Each entry before its folder's contents, as a deep walk hands them out;
// linked folders are listed but not entered.
void collectBundlePresets(const fs::path& root, const fs::path& folder, PresetMenu& menu, int& counter) {
    for (const fs::directory_entry& entry : sortedEntries(folder)) {
        if (hasPresetExtension(entry.path())) {
            const fs::path relative = entry.path().lexically_relative(root);
            // Titled by the path under the root without its extension, with forward slashes, so
            // Mac/Small plus the preset extension gives Mac/Small. The tag is a running count
            // starting at 1 across the whole walk.
            menu.items.push_back({fs::path(relative).replace_extension().generic_string(), std::to_string(++counter),
                                  root / relative, false});
        }
        std::error_code error;
        // A folder whose name carries the preset extension is both listed and entered.
        if (entry.is_directory(error) && !entry.is_symlink(error))
            collectBundlePresets(root, entry.path(), menu, counter);
    }
}

}  // namespace

fs::path userPresetFolder() {
    // XDG_DATA_HOME is used only when it is an absolute path. Otherwise HOME is used, or /tmp when
    // HOME is unset or empty, followed by .local/share.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') return fs::path(data) / "Glyphwright";
    const char* home = std::getenv("HOME");
    const fs::path base = home && *home ? fs::path(home) : fs::path("/tmp");
    return base / ".local" / "share" / "Glyphwright";
}

bool isUserPresetPath(const fs::path& path, const fs::path& userFolder) {
    // Only a direct child of the user folder counts, compared as exact strings, so an equal path
    // spelled differently does not match.
    return path.parent_path().native() == userFolder.native();
}

PresetMenu buildPresetMenu(const fs::path& bundleResources, const fs::path& userFolder) {
    PresetMenu menu;
    int counter = 0;
    if (!bundleResources.empty()) collectBundlePresets(bundleResources, bundleResources, menu, counter);

    std::vector<PresetMenuItem> userItems;
    for (const fs::directory_entry& entry : sortedEntries(userFolder)) {
        std::error_code error;
        // User presets are read from this one folder only, never its subfolders, and entries whose
        // target does not exist are skipped.
        if (!entry.exists(error) || entry.is_directory(error) || !hasPresetExtension(entry.path())) continue;
        // User items are titled by their stem and have an empty tag.
        userItems.push_back({entry.path().stem().string(), "", userFolder / entry.path().filename(), false});
    }
    if (!userItems.empty()) {
        // A separator goes before the user presets only when there are some, even if no bundle
        // presets come before it.
        menu.items.push_back({"", "", {}, true});
        menu.items.insert(menu.items.end(), userItems.begin(), userItems.end());
    }
    return menu;
}

}  // namespace gw::editor
