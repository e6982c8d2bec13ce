#pragma once
// Replacing a file whole: the new contents go to a temporary file in the same
// folder, reach the disk, and the temporary file is then renamed over the old
// one, so a failed write leaves the old file as it was. A symbolic link has
// the file it names replaced, as writing in place would; a file that could
// not be opened for writing is refused, not replaced.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>

#include "glyphwright/platform/mac/os_errors.hpp"

namespace gw::mac {

// noErr, or the OSErr of the failing step (fnfErr/dirNFErr for a missing
// folder, afpAccessDenied, dskFulErr, ioErr...), the flush to disk included.
OSErr ReplaceFileContents(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// For files the user did not name (sidecars): a symbolic link at the path is
// itself replaced, never the file it points to.
enum class LinkAtPath { kReplaceLinkedFile, kReplaceLink };
OSErr ReplaceFileContents(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, LinkAtPath link);

// For writers that insist on writing to a path themselves: `write` fills the
// temporary file at the path it is given and returns false on failure
// (ioErr then). The temporary file is removed on every failure.
OSErr ReplaceFileUsing(const std::filesystem::path& path,
                       const std::function<bool(const std::filesystem::path& temporary)>& write);

}  // namespace gw::mac
