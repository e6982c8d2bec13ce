/*
 * Gives each test its own empty folder under the system temporary directory and deletes it, with
 * its contents, when the object goes out of scope. Test files are written into it by name and
 * their paths handed back.
 */
#pragma once

// A fresh temporary folder, removed with everything in it.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

namespace glyphwright::viewer::testing {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "glyphscope-test-XXXXXX").string();
    // mkdtemp rewrites the trailing XXXXXX of the pattern in place and creates the folder, so the
    // pattern must be a writable string.
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(path_, ignored);
  }
  // Copies are deleted so only one object ever removes the folder.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path write(const std::string& name, std::span<const std::uint8_t> bytes) const {
    const auto file = path_ / name;
    // Binary mode writes the bytes unchanged, replacing any file already of that name.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return file;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace glyphwright::viewer::testing
