#pragma once
// A fresh folder for one test, removed with everything in it afterwards, and
// the small file helpers the tests around it need.

#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace gw::testing {

class TemporaryFolder {
public:
    // The folder is made below the system's temporary folder with a unique
    // name that starts with PREFIX; path() is empty when it could not be made.
    explicit TemporaryFolder(const std::string& prefix = "gw-test");
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

    // Writes BYTES (or TEXT) as the file NAME inside the folder; returns its path.
    std::filesystem::path write(const std::string& name, std::span<const std::uint8_t> bytes) const;
    std::filesystem::path write(const std::string& name, const std::string& text) const;

private:
    std::filesystem::path path_;
};

// The whole file; empty when it cannot be read.
std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& file);
std::string ReadFileText(const std::filesystem::path& file);
// Every file below the folder, by its path relative to the folder.
std::map<std::string, std::vector<std::uint8_t>> ReadFolderFiles(const std::filesystem::path& folder);

}  // namespace gw::testing
