#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace glyphwright::viewer {

inline constexpr std::string_view kBackgroundColorKey = "BackgroundColor";

// The viewer's user defaults: strings by key in an INI file, by default
// $XDG_CONFIG_HOME/Glyphscope/Glyphscope.conf (~/.config when unset).
class ViewerSettings {
 public:
  explicit ViewerSettings(std::filesystem::path file = defaultFile());
  static std::filesystem::path defaultFile();

  std::optional<std::string> stringForKey(std::string_view key) const;
  // Stores and writes the file at once.
  void setString(std::string_view key, std::string_view value);
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
};

}  // namespace glyphwright::viewer
