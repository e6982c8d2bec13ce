/*
 * Reads a whole file as text or as bytes, refusing any file larger than the given limit.
 */
#include "glyphwright/platform/file_contents.hpp"

#include <fstream>
#include <iterator>

namespace gw::platform {

std::optional<std::string> readFileContents(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    // The size is checked before reading so an oversized file is never loaded; a missing file
    // fails here too.
    if (error || size > maxBytes) return std::nullopt;
    std::ifstream stream(path, std::ios::binary);
    if (!stream) return std::nullopt;
    std::string content((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    // The file may have grown since its size was taken, so the read length is checked again.
    if (stream.bad() || content.size() > maxBytes) return std::nullopt;
    return content;
}

std::optional<std::vector<std::uint8_t>> readFileBytes(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > maxBytes) return std::nullopt;
    std::ifstream stream(path, std::ios::binary);
    if (!stream) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Exactly the size taken earlier is read; a file that shrank meanwhile gives a short count and
    // fails.
    if (static_cast<std::uintmax_t>(stream.gcount()) != size) return std::nullopt;
    return bytes;
}

}  // namespace gw::platform
