#pragma once
// Replacing a file whole: the new contents go to a temporary file created
// exclusively in the same folder, every write is checked, the data reaches
// the disk (fsync), and the temporary file is then renamed over the old one,
// so a failed write leaves the old file as it was and no temporary file
// behind. The new file keeps the old one's permissions (and owner, where that
// is allowed). A symbolic link has the file it names replaced, as writing in
// place would; a file that could not be opened for writing, a folder, a pipe
// or a device is refused, not replaced.
//
// Every file our programs write goes through here; encoders produce their
// bytes in memory first and never write a file themselves.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>

namespace gw::platform {

// kReplaceLink is for files the user did not name (sidecars): a symbolic
// link at the path is itself replaced, never the file it points to.
enum class LinkAtPath { kReplaceLinkedFile, kReplaceLink };

// Errors are the errno (generic category) of the failing step, the flush to
// disk included: ENOENT/ENOTDIR for a missing folder, EACCES, ENOSPC, EFBIG,
// EISDIR for a folder, EINVAL for another kind of file that is not a plain
// file...

// One replacement in steps, for writers that must know the file can be
// written before they produce anything: open() makes the temporary file,
// append() adds bytes to it, publish() puts it in place. Destroyed without a
// successful publish(), it removes the temporary file and the old file stays.
class FileReplacement {
public:
    explicit FileReplacement(std::filesystem::path path, LinkAtPath link = LinkAtPath::kReplaceLinkedFile);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    std::error_code open();
    // After a failed append the replacement can only be abandoned.
    std::error_code append(std::span<const std::uint8_t> bytes);
    std::error_code publish();

private:
    std::error_code fail(std::error_code error);
    void discard();

    std::filesystem::path path_;
    LinkAtPath link_;
    std::filesystem::path target_;  // the file renamed over
    std::string temporary_;         // empty when there is none
    int descriptor_ = -1;
    bool hasOldFile_ = false;  // a plain file whose owner and mode the new one takes
    bool published_ = false;
    unsigned oldOwner_ = 0;
    unsigned oldGroup_ = 0;
    unsigned oldMode_ = 0;
    std::error_code failure_;
};

// open(), append(bytes) and publish() in one call.
std::error_code replaceFileContents(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                                    LinkAtPath link = LinkAtPath::kReplaceLinkedFile);

}  // namespace gw::platform
