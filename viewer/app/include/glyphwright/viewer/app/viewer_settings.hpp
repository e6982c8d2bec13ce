#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "glyphwright/platform/settings.hpp"

namespace gw::viewer {

inline constexpr std::string_view kBackgroundColorKey = "BackgroundColor";
inline constexpr std::string_view kViewerDomain = "Glyphscope";

// The viewer's user defaults: the platform settings of the domain
// "Glyphscope", by default $XDG_CONFIG_HOME/Glyphscope.plist (~/.config when
// unset). Every change is stored at once.
class ViewerSettings {
public:
    explicit ViewerSettings(std::filesystem::path file = defaultFile());
    static std::filesystem::path defaultFile();

    // The stored string; nothing when the key holds none.
    std::optional<std::string> stringForKey(std::string_view key) const;
    // Stores the string and writes the file; false when it cannot be written.
    bool setString(std::string_view key, std::string_view value);
    const std::filesystem::path& file() const { return settings_.file(); }

private:
    gw::platform::Settings settings_;
};

}  // namespace gw::viewer
