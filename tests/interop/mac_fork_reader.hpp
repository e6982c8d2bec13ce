// A small reader of the published AppleDouble and resource fork layouts, so
// the tests look at what the Mac writers put beside a file without going
// through the codec that wrote it.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace gw::interop {

using Bytes = std::vector<std::uint8_t>;

// The entries of an AppleDouble file by id (2 resource fork, 9 Finder
// information); none when the file is missing or not AppleDouble version 2.
std::optional<std::map<std::uint32_t, Bytes>> ReadAppleDouble(const std::filesystem::path& sidecar);

struct Resource {
    std::string type;
    std::int16_t id = 0;
    std::optional<std::string> name;
    Bytes data;
};

// Every resource of a fork; none when the layout is broken anywhere.
std::optional<std::vector<Resource>> ReadResourceFork(const Bytes& fork);

// The elements of an icns family by type (top level only); none when broken.
std::optional<std::map<std::string, Bytes>> ReadIconFamily(const Bytes& family);

}  // namespace gw::interop
