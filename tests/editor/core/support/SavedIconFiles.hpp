#pragma once
// The images of saved icon files, read straight from their bytes.

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace gw::editor::test {

// One image of an ICO file: what its directory entry says, and its data.
struct IcoEntry {
    std::uint32_t width;  // directory bytes: 0 stands for 256
    std::uint32_t height;
    std::uint32_t bitCount;
    bool png;
    std::uint32_t realWidth;  // from the PNG header or the bitmap header
    std::uint32_t realHeight;
    std::vector<std::uint8_t> data;
};

std::vector<IcoEntry> icoEntries(const std::filesystem::path& file);

// The top-level elements of an icns file: type and data.
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> icnsElements(const std::filesystem::path& file);
std::set<std::string> icnsTypes(const std::filesystem::path& file);

}  // namespace gw::editor::test
