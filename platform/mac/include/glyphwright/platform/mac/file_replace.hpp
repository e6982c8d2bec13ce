#pragma once
// Replacing a file whole (see glyphwright/platform/file_replace.hpp), with
// failures reported as the Mac error codes of the file services.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>

#include "glyphwright/platform/file_replace.hpp"
#include "glyphwright/platform/mac/os_errors.hpp"

namespace gw::mac {

// noErr, or the OSErr of the failing step (fnfErr/dirNFErr for a missing
// folder, afpAccessDenied, dskFulErr, ioErr...), the flush to disk included.
OSErr ReplaceFileContents(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// kReplaceLink for files the user did not name (sidecars): a symbolic link at
// the path is itself replaced, never the file it points to.
using LinkAtPath = gw::platform::LinkAtPath;
OSErr ReplaceFileContents(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, LinkAtPath link);

// For writers that insist on writing to a path themselves: `write` fills the
// temporary file at the path it is given and returns false on failure
// (ioErr then). The temporary file is removed on every failure.
OSErr ReplaceFileUsing(const std::filesystem::path& path,
                       const std::function<bool(const std::filesystem::path& temporary)>& write);

}  // namespace gw::mac
