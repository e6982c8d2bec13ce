#pragma once
// Whole small files read into memory, with a size cap for files from outside.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace gw::platform {

// None when the file cannot be read or is larger than maxBytes.
std::optional<std::string> readFileContents(const std::filesystem::path& path, std::uintmax_t maxBytes);

}  // namespace gw::platform
