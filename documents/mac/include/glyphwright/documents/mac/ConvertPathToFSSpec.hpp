#pragma once
// Turning a path into the file reference (FSSpec) the resource and Finder
// information calls take.
#include <cstdint>
#include <optional>
#include <string>

#include "glyphwright/platform/mac/file_manager.hpp"

namespace gw::documents {

// The HFS type and creator a new file gets (NSFileHFSTypeCode, NSFileHFSCreatorCode).
struct BQFileAttributes {
    std::optional<std::uint32_t> hfsTypeCode;
    std::optional<std::uint32_t> hfsCreatorCode;
};

// 0, kMacErrNoFile (nothing there and no create flag), kMacErrCreateFile (the
// empty file could not be made), kMacErrURL (an empty path), kMacErrFSRef, or
// the OSErr of the lookup.
std::int32_t ConvertPathToFSSpec(const std::string& path, bool create, const BQFileAttributes* attributes,
                                 gw::platform::mac::FSSpec* fileSpec);

}  // namespace gw::documents
