#pragma once
// Whole small files read into memory, with a size cap for files from outside.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace gw::platform {

// None when the file cannot be read or is larger than maxBytes.
std::optional<std::string> readFileContents(const std::filesystem::path& path, std::uintmax_t maxBytes);

// The whole file's bytes in one read; none when it cannot be read whole (it
// changed size meanwhile, say) or is larger than maxBytes.
std::optional<std::vector<std::uint8_t>> readFileBytes(const std::filesystem::path& path, std::uintmax_t maxBytes);

}  // namespace gw::platform
