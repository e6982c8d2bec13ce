// Reads string values out of a bundle's Info.plist (XML property list).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace gw::host_api {

// Info.plist files larger than this are not bundles of ours.
inline constexpr std::size_t kMaxPropertyListBytes = 1 << 20;

// The <string> value that follows <key>KEY</key> in the top-level dictionary
// text, with the five XML entities decoded; nothing when the key is absent or
// not followed by a string.
std::optional<std::string> PropertyListString(std::string_view plistText, std::string_view key);

// Reads the file (at most kMaxPropertyListBytes) and looks the key up.
std::optional<std::string> PropertyListFileString(const std::filesystem::path& plistPath, std::string_view key);

}  // namespace gw::host_api
