/*
 * Creates a uniquely named directory under the system's temporary directory, writes files into it,
 * and deletes it with all its contents when the object is destroyed. A failed creation leaves the
 * path empty, and the destructor then does nothing. The free functions read one file as bytes or
 * text, or read every regular file under a folder, keyed by its relative path.
 */
#include "glyphwright/testing/temporary_folder.hpp"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

namespace gw::testing {

TemporaryFolder::TemporaryFolder(const std::string& prefix) {
    // mkdtemp replaces the trailing XXXXXX in place, so it needs the writable buffer that
    // pattern.data() gives.
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // On failure path_ stays empty, which callers test with path().empty().
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    if (path_.empty()) return;
    // Tests that take permissions away to provoke write failures must not
    // leave the folder behind.
    std::error_code ignored;
    // The error_code overloads keep the destructor from throwing. Each directory gets owner read,
    // write and execute back before increment descends into it, so its entries can be listed and
    // removed.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        if (it->is_directory(ignored))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
    }
    // The iterator never visits the root itself, so the root's permissions are restored here.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TemporaryFolder::write(const std::string& name, std::span<const std::uint8_t> bytes) const {
    // The name is joined to the folder, and no intermediate directories are made; an existing file
    // of that name is truncated.
    const std::filesystem::path file = path_ / name;
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file;
}

std::filesystem::path TemporaryFolder::write(const std::string& name, const std::string& text) const {
    return write(name, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& file) {
    // A file that cannot be opened reads as empty; the same holds for ReadFileText.
    std::ifstream in(file, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadFileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::map<std::string, std::vector<std::uint8_t>> ReadFolderFiles(const std::filesystem::path& folder) {
    std::map<std::string, std::vector<std::uint8_t>> contents;
    // This is the throwing iterator, so a missing folder throws filesystem_error. Keys are paths
    // relative to folder, such as "sub/a.png", kept in map order.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        contents[std::filesystem::relative(entry.path(), folder).string()] = ReadFileBytes(entry.path());
    }
    return contents;
}

}  // namespace gw::testing
