/*
 * Backs the classic file calls with paths and AppleDouble sidecars. Finder information and a
 * file's resource fork live in a "._" file beside the item, and each write loads the whole
 * sidecar, changes one entry and replaces the file. Folders get numeric ids from a process-wide
 * table that assigns one the first time a normalized path is seen and keeps it. FSSpecs and
 * catalog calls turn a folder id and name back into a path and reach the same read-modify-write
 * Finder information helpers.
 */
#include "glyphwright/platform/mac/file_manager.hpp"

#include <algorithm>
#include <map>
#include <system_error>

#include "glyphwright/platform/byte_order.hpp"
#include "glyphwright/platform/file_contents.hpp"
#include "glyphwright/platform/mac/file_replace.hpp"

namespace gw::platform::mac {
namespace fs = std::filesystem;
namespace {

// Two-way map between normalized folder path strings and their ids. Ids count up from just past
// the root's and are never removed or reused.
struct DirectoryTable {
    std::map<std::string, std::int32_t> ids;
    std::map<std::int32_t, fs::path> paths;
    std::int32_t next = fsRtDirID + 1;
};

DirectoryTable& Directories() {
    // Built once, on first use, with the root already in both maps, so "/" always has fsRtDirID.
    static DirectoryTable table = [] {
        DirectoryTable t;
        t.ids["/"] = fsRtDirID;
        t.paths[fsRtDirID] = "/";
        return t;
    }();
    return table;
}

fs::path Normal(const fs::path& path) {
    std::error_code error;
    auto absolute = fs::absolute(path, error);
    // The path is made absolute where that works, otherwise kept as given, then lexically
    // normalized: "/a/./b/../c" becomes "/a/c".
    auto normal = (error ? path : absolute).lexically_normal();
    // "a/b/" and "a/b" name the same folder.
    if (!normal.has_filename() && normal.has_parent_path() && normal != normal.root_path()) {
        normal = normal.parent_path();
    }
    return normal;
}

bool Exists(const fs::path& path) {
    std::error_code error;
    // symlink_status does not follow links, so a dangling link still counts as present; a failed
    // lookup counts as absent.
    return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

// Reads the sidecar. None, or a damaged one (which holds nothing we could
// use or keep), reads as empty; ioErr when it cannot be read at all or is
// too large to read.
OSErr LoadSidecar(const fs::path& item, AppleDouble* sidecar) {
    *sidecar = AppleDouble();
    const fs::path path = SidecarPath(item);
    std::error_code error;
    const auto status = fs::symlink_status(path, error);
    // A link is no sidecar of ours; the next write replaces the link itself.
    if (status.type() == fs::file_type::not_found || status.type() == fs::file_type::symlink) return noErr;
    if (error || !fs::is_regular_file(status)) return ioErr;
    const auto size = fs::file_size(path, error);
    if (error) return ioErr;
    // Too large to read whole: left alone, since a write would drop its entries.
    if (size > kMaxAppleDoubleBytes) return ioErr;
    // Read in one piece: the sidecar holds the resource fork and is read for every Finder flag.
    const std::optional<std::vector<std::uint8_t>> bytes = gw::platform::readFileBytes(path, kMaxAppleDoubleBytes);
    if (!bytes) return ioErr;
    if (auto parsed = AppleDouble::Parse(*bytes)) *sidecar = std::move(*parsed);
    return noErr;
}

OSErr StoreSidecar(const fs::path& item, const AppleDouble& sidecar) {
    const auto bytes = sidecar.Bytes();
    // kReplaceLink lets the write replace a link at the sidecar path, which LoadSidecar treated as
    // no sidecar.
    return ReplaceFileContents(SidecarPath(item), bytes, LinkAtPath::kReplaceLink);
}

}  // namespace

std::int32_t DirectoryIdForPath(const fs::path& folder) {
    auto& table = Directories();
    const auto key = Normal(folder);
    auto found = table.ids.find(key.string());
    if (found != table.ids.end()) return found->second;
    // A path not seen before takes the next id. Both maps record it, so PathForDirectoryId can
    // answer for that id later.
    const std::int32_t id = table.next++;
    table.ids.emplace(key.string(), id);
    table.paths.emplace(id, key);
    return id;
}

std::optional<fs::path> PathForDirectoryId(std::int32_t directoryId) {
    auto& table = Directories();
    auto found = table.paths.find(directoryId);
    if (found == table.paths.end()) return std::nullopt;
    return found->second;
}

OSErr MakeFSSpec(const fs::path& path, FSSpec* fileSpec) {
    const auto normal = Normal(path);
    if (!Exists(normal)) return fnfErr;
    fileSpec->vRefNum = kLocalVolume;
    // The root has no parent, so it is named by the root id and an empty name, which PathOfFSSpec
    // reads back as the folder itself.
    if (normal == normal.root_path()) {
        fileSpec->parID = fsRtDirID;
        fileSpec->name.clear();
        return noErr;
    }
    // "/a/b/doc.txt" gives the id of "/a/b" and the name "doc.txt"; the parent gets an id here if
    // it had none.
    fileSpec->parID = DirectoryIdForPath(normal.parent_path());
    fileSpec->name = normal.filename().string();
    return noErr;
}

fs::path PathOfFSSpec(const FSSpec& fileSpec) {
    auto folder = PathForDirectoryId(fileSpec.parID);
    // An unknown parent id yields an empty path, which the FSp calls report as dirNFErr.
    if (!folder) return {};
    return fileSpec.name.empty() ? *folder : *folder / fileSpec.name;
}

fs::path SidecarPath(const fs::path& item) {
    const auto normal = Normal(item);
    // The sidecar sits beside the item: "/a/b.txt" gives "/a/._b.txt", and a folder "/a/dir/"
    // gives "/a/._dir" in its parent.
    return normal.parent_path() / ("._" + normal.filename().string());
}

// Fields are big-endian: the type at byte 0, the creator at 4 and the flags at 8.
OSType FinderInfo::fileType() const { return *platform::ReadU32BE(bytes, 0); }
OSType FinderInfo::fileCreator() const { return *platform::ReadU32BE(bytes, 4); }
std::uint16_t FinderInfo::flags() const { return *platform::ReadU16BE(bytes, 8); }
void FinderInfo::setFileType(OSType type) { platform::PutU32BE(bytes, 0, type); }
void FinderInfo::setFileCreator(OSType creator) { platform::PutU32BE(bytes, 4, creator); }
void FinderInfo::setFlags(std::uint16_t flags) { platform::PutU16BE(bytes, 8, flags); }

OSErr GetFinderInfo(const fs::path& item, FinderInfo* info) {
    if (!Exists(item)) return fnfErr;
    AppleDouble sidecar;
    if (OSErr error = LoadSidecar(item, &sidecar)) return error;
    *info = FinderInfo();
    if (const auto* entry = sidecar.Find(kAppleDoubleFinderInfo)) {
        std::copy_n(entry->data.begin(), std::min(entry->data.size(), kFinderInfoBytes), info->bytes.begin());
    }
    return noErr;
}

OSErr SetFinderInfo(const fs::path& item, const FinderInfo& info) {
    if (!Exists(item)) return fnfErr;
    AppleDouble sidecar;
    if (OSErr error = LoadSidecar(item, &sidecar)) return error;
    std::vector<std::uint8_t> data(info.bytes.begin(), info.bytes.end());
    // Bytes an existing entry holds past kFinderInfoBytes are carried over after the new ones, so
    // only the leading part is replaced.
    if (const auto* entry = sidecar.Find(kAppleDoubleFinderInfo); entry && entry->data.size() > kFinderInfoBytes) {
        data.insert(data.end(), entry->data.begin() + kFinderInfoBytes, entry->data.end());
    }
    sidecar.Set(kAppleDoubleFinderInfo, std::move(data));
    return StoreSidecar(item, sidecar);
}

// Only files have a resource fork; a folder's sidecar holds its Finder information alone.
static OSErr CheckForkOwner(const fs::path& item) {
    if (!Exists(item)) return fnfErr;
    std::error_code error;
    return fs::is_directory(item, error) ? notAFileErr : noErr;
}

OSErr ReadResourceFork(const fs::path& item, std::vector<std::uint8_t>* fork) {
    fork->clear();
    if (OSErr error = CheckForkOwner(item)) return error;
    AppleDouble sidecar;
    if (OSErr error = LoadSidecar(item, &sidecar)) return error;
    const auto* entry = sidecar.Find(kAppleDoubleResourceFork);
    // An empty resource fork entry reads like none, so a fork written empty reports eofErr.
    if (!entry || entry->data.empty()) return eofErr;
    *fork = entry->data;
    return noErr;
}

OSErr WriteResourceFork(const fs::path& item, std::span<const std::uint8_t> fork) {
    if (OSErr error = CheckForkOwner(item)) return error;
    AppleDouble sidecar;
    if (OSErr error = LoadSidecar(item, &sidecar)) return error;
    // The other entries, Finder information among them, were loaded first and are written back
    // unchanged.
    sidecar.Set(kAppleDoubleResourceFork, std::vector<std::uint8_t>(fork.begin(), fork.end()));
    return StoreSidecar(item, sidecar);
}

OSErr FSpGetFInfo(const FSSpec& fileSpec, FInfo* info) {
    const auto path = PathOfFSSpec(fileSpec);
    if (path.empty()) return dirNFErr;
    FinderInfo finder;
    if (OSErr error = GetFinderInfo(path, &finder)) return error;
    info->fdType = finder.fileType();
    info->fdCreator = finder.fileCreator();
    info->fdFlags = finder.flags();
    return noErr;
}

OSErr FSpSetFInfo(const FSSpec& fileSpec, const FInfo& info) {
    const auto path = PathOfFSSpec(fileSpec);
    if (path.empty()) return dirNFErr;
    FinderInfo finder;
    // Read first, so the Finder information bytes beyond type, creator and flags keep their
    // values.
    if (OSErr error = GetFinderInfo(path, &finder)) return error;
    finder.setFileType(info.fdType);
    finder.setFileCreator(info.fdCreator);
    finder.setFlags(info.fdFlags);
    return SetFinderInfo(path, finder);
}

OSErr PBGetCatInfoSync(std::int16_t, std::int32_t dirID, const std::string& name, CatInfo* info) {
    auto folder = PathForDirectoryId(dirID);
    if (!folder) return dirNFErr;
    // An empty name stands for the folder dirID itself; the volume number is not used.
    const fs::path item = name.empty() ? *folder : *folder / name;
    if (!Exists(item)) return fnfErr;
    CatInfo result;
    std::error_code error;
    result.isFolder = fs::is_directory(item, error);
    // For the folder itself, dirID reports its parent's id; for an item inside, it reports the
    // folder given.
    result.dirID = name.empty() ? DirectoryIdForPath(Normal(item).parent_path()) : dirID;
    // Files have no id of their own; a folder not yet in the table is registered here.
    result.ownID = result.isFolder ? DirectoryIdForPath(item) : 0;
    result.name = Normal(item).filename().string();
    if (OSErr status = GetFinderInfo(item, &result.finderInfo)) return status;
    *info = result;
    return noErr;
}

OSErr PBSetCatInfoSync(std::int16_t, std::int32_t dirID, const std::string& name, const CatInfo& info) {
    auto folder = PathForDirectoryId(dirID);
    if (!folder) return dirNFErr;
    // Only info's Finder information is written; its other fields are not used.
    return SetFinderInfo(name.empty() ? *folder : *folder / name, info.finderInfo);
}

}  // namespace gw::platform::mac
