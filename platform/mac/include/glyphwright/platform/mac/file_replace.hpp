#pragma once
// Replacing a file whole (see glyphwright/platform/file_replace.hpp), with
// failures reported as the Mac error codes of the file services.
#include <cstdint>
#include <filesystem>
#include <span>

#include "glyphwright/platform/file_replace.hpp"
#include "glyphwright/platform/mac/os_errors.hpp"

namespace gw::platform::mac {

// noErr, or the OSErr of the failing step (fnfErr/dirNFErr for a missing
// folder, afpAccessDenied, dskFulErr, ioErr...), the flush to disk included.
OSErr ReplaceFileContents(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// kReplaceLink for files the user did not name (sidecars): a symbolic link at
// the path is itself replaced, never the file it points to.
using LinkAtPath = gw::platform::LinkAtPath;
OSErr ReplaceFileContents(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, LinkAtPath link);

}  // namespace gw::platform::mac
