#pragma once
// Replacing a file whole: the new contents go to a temporary file created
// exclusively in the same folder, reach the disk, and the temporary file is
// then renamed over the old one, so a failed write leaves the old file as it
// was. The new file keeps the old one's permissions (and owner, where that is
// allowed). A symbolic link has the file it names replaced, as writing in
// place would; a file that could not be opened for writing, a folder, a pipe
// or a device is refused, not replaced.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <system_error>

namespace gw::platform {

// kReplaceLink is for files the user did not name (sidecars): a symbolic
// link at the path is itself replaced, never the file it points to.
enum class LinkAtPath { kReplaceLinkedFile, kReplaceLink };

// No error, or the errno (generic category) of the failing step, the flush to
// disk included: ENOENT/ENOTDIR for a missing folder, EACCES, ENOSPC, EISDIR
// for a folder, EINVAL for another kind of file that is not a plain file...
std::error_code replaceFileContents(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                                    LinkAtPath link = LinkAtPath::kReplaceLinkedFile);

// For writers that insist on writing to a path themselves: `write` fills the
// (empty, existing) temporary file at the path it is given and returns false
// on failure (EIO then). The temporary file is removed on every failure.
std::error_code replaceFileUsing(const std::filesystem::path& path,
                                 const std::function<bool(const std::filesystem::path& temporary)>& write);

}  // namespace gw::platform
