#pragma once
// XML property lists (Info.plist, defaults.plist, the stored settings).
// Only a top-level dictionary is kept; nested arrays, dictionaries and data
// are checked for form but read as none.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "glyphwright/platform/value.hpp"

namespace gw::platform {

// None when the text is not a well-formed property list with a dictionary at its top.
std::optional<Dictionary> parsePropertyList(std::string_view xml);
std::optional<Dictionary> readPropertyListFile(const std::filesystem::path& path);

// Strings, booleans, integers and reals; colours as colour text; other values are left out.
std::string writePropertyList(const Dictionary& dictionary);

// Makes the missing folders, then replaces the file whole (see
// file_replace.hpp): a failed write never leaves a half-written file in place
// of a good one, and the file keeps its permissions and any link to it.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace gw::platform
