#pragma once
// File references (FSSpec), Finder information and resource forks of files and
// folders, kept in AppleDouble sidecars ("._NAME" beside NAME; a folder's in
// its parent). The data fork of a file is never touched.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "glyphwright/platform/mac/apple_double.hpp"
#include "glyphwright/platform/mac/four_char_code.hpp"
#include "glyphwright/platform/mac/os_errors.hpp"

namespace gw::platform::mac {

inline constexpr std::uint16_t kIsInvisible = 0x4000;
inline constexpr std::uint16_t kHasCustomIcon = 0x0400;
inline constexpr std::uint16_t kHasBeenInited = 0x0100;
inline constexpr std::int32_t fsRtDirID = 2;
inline constexpr std::int16_t kLocalVolume = -1;

// A file or folder named within its parent folder. Folder ids are handed out
// per process: the same folder always gets the same id.
struct FSSpec {
    std::int16_t vRefNum = kLocalVolume;
    std::int32_t parID = 0;
    std::string name;
};

std::int32_t DirectoryIdForPath(const std::filesystem::path& folder);
std::optional<std::filesystem::path> PathForDirectoryId(std::int32_t directoryId);

// The FSSpec of an existing file or folder; fnfErr when nothing is there.
OSErr MakeFSSpec(const std::filesystem::path& path, FSSpec* fileSpec);
std::filesystem::path PathOfFSSpec(const FSSpec& fileSpec);

std::filesystem::path SidecarPath(const std::filesystem::path& item);

// The 32 bytes of Finder information. For a file: type, creator, flags,
// location, folder, extended bytes; for a folder: window rectangle, flags,
// location, view, extended bytes. The flags sit at bytes 8-9 in both.
struct FinderInfo {
    std::array<std::uint8_t, kFinderInfoBytes> bytes{};

    OSType fileType() const;
    OSType fileCreator() const;
    std::uint16_t flags() const;
    void setFileType(OSType type);
    void setFileCreator(OSType creator);
    void setFlags(std::uint16_t flags);
};

// A missing or damaged sidecar, or a missing entry: zeros. fnfErr when the
// item does not exist, ioErr when its sidecar cannot be read.
OSErr GetFinderInfo(const std::filesystem::path& item, FinderInfo* info);
// Keeps every other entry of the sidecar, and what follows the 32 bytes; a
// damaged sidecar is replaced.
OSErr SetFinderInfo(const std::filesystem::path& item, const FinderInfo& info);

// The resource fork's bytes; eofErr when the item has none (an empty one, or
// a damaged sidecar), notAFileErr for a folder, which has no resource fork.
OSErr ReadResourceFork(const std::filesystem::path& item, std::vector<std::uint8_t>* fork);
OSErr WriteResourceFork(const std::filesystem::path& item, std::span<const std::uint8_t> fork);

// File type, creator and flags of a file (FSpGetFInfo / FSpSetFInfo).
struct FInfo {
    OSType fdType = 0;
    OSType fdCreator = 0;
    std::uint16_t fdFlags = 0;
};
OSErr FSpGetFInfo(const FSSpec& fileSpec, FInfo* info);
OSErr FSpSetFInfo(const FSSpec& fileSpec, const FInfo& info);

// Catalog information by folder id and name (an empty name: the folder itself).
struct CatInfo {
    bool isFolder = false;
    std::int32_t dirID = 0;  // request: the folder searched; after a folder's own lookup, its parent
    std::int32_t ownID = 0;  // a folder's own id
    std::string name;        // the item's own name, filled in by a lookup
    FinderInfo finderInfo;
};
OSErr PBGetCatInfoSync(std::int16_t vRefNum, std::int32_t dirID, const std::string& name, CatInfo* info);
OSErr PBSetCatInfoSync(std::int16_t vRefNum, std::int32_t dirID, const std::string& name, const CatInfo& info);

}  // namespace gw::platform::mac
