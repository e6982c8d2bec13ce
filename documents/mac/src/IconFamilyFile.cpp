#include "glyphwright/documents/mac/IconFamilyFile.hpp"

#include <fstream>
#include <system_error>
#include <vector>

std::optional<gw::mac::IconFamily> ReadIconFile(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > gw::mac::kMaxIconFamilyBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        return std::nullopt;
    }
    return gw::mac::IconFamily::Parse(bytes);
}
