/*
 * Offers Resource Manager style calls over a file's resource fork. FSpCreateResFile makes the file
 * and an empty fork. ResourceFile holds a parsed fork in memory, and edits to it need fsRdWrPerm
 * and an open file. Close writes the fork back only if something changed. The fork as first opened
 * is kept so DiscardChanges can restore it.
 */
#include "glyphwright/platform/mac/resource_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace gw::platform::mac {

OSErr FSpCreateResFile(const FSSpec& fileSpec, OSType creator, OSType fileType, std::int16_t) {
    const auto path = PathOfFSSpec(fileSpec);
    if (path.empty()) return dirNFErr;
    FSSpec existing;
    // The data file is created only when missing. O_EXCL makes a concurrent creator fail instead
    // of being overwritten, and type and creator are set only on a file made here.
    if (MakeFSSpec(path, &existing) == fnfErr) {
        const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0) return OSErrFromErrno(errno);
        ::close(descriptor);
        FinderInfo info;
        info.setFileType(fileType);
        info.setFileCreator(creator);
        if (OSErr error = SetFinderInfo(path, info)) return error;
    }
    std::vector<std::uint8_t> fork;
    OSErr error = ReadResourceFork(path, &fork);
    // A readable fork means the resource file already exists, so dupFNErr is returned. Only eofErr
    // lets it go on to write an empty fork.
    if (error == noErr) return dupFNErr;
    if (error != eofErr) return error;
    return WriteResourceFork(path, *ResourceFork().Bytes());
}

std::unique_ptr<ResourceFile> ResourceFile::Open(const FSSpec& fileSpec, std::int8_t permission, OSErr* error) {
    const auto path = PathOfFSSpec(fileSpec);
    if (path.empty()) {
        *error = dirNFErr;
        return nullptr;
    }
    std::vector<std::uint8_t> bytes;
    *error = ReadResourceFork(path, &bytes);
    if (*error != noErr) return nullptr;
    auto fork = ResourceFork::Parse(bytes);
    if (!fork) {
        *error = mapReadErr;
        return nullptr;
    }
    // Only fsRdWrPerm allows edits; any other permission opens the file read-only.
    return std::unique_ptr<ResourceFile>(new ResourceFile(fileSpec, std::move(*fork), permission == fsRdWrPerm));
}

ResourceFile::ResourceFile(FSSpec fileSpec, ResourceFork fork, bool writable)
    : spec_(std::move(fileSpec)), original_(fork), fork_(std::move(fork)), writable_(writable) {}

// Destruction closes the file, so pending changes are written, but any write error is lost.
ResourceFile::~ResourceFile() { Close(); }

const Resource* ResourceFile::Get1Resource(OSType type, std::int16_t id) const { return fork_.Find(type, id); }

OSErr ResourceFile::AddResource(OSType type, std::int16_t id, std::optional<std::string> name,
                                std::span<const std::uint8_t> data) {
    if (!writable_ || closed_) return addResFailed;
    if (name && name->size() > 255) return addResFailed;
    Resource resource{type, id, std::move(name), 0, std::vector<std::uint8_t>(data.begin(), data.end())};
    if (!fork_.Add(std::move(resource))) return addResFailed;
    changed_ = true;
    return noErr;
}

OSErr ResourceFile::RemoveResource(OSType type, std::int16_t id) {
    if (!writable_ || closed_ || !fork_.Remove(type, id)) return rmvResFailed;
    changed_ = true;
    return noErr;
}

OSErr ResourceFile::ChangeResourceData(OSType type, std::int16_t id, std::span<const std::uint8_t> data) {
    if (!writable_ || closed_) return wPrErr;
    Resource* resource = fork_.Find(type, id);
    if (!resource) return resNotFound;
    resource->data.assign(data.begin(), data.end());
    changed_ = true;
    return noErr;
}

void ResourceFile::DiscardChanges() {
    fork_ = original_;
    changed_ = false;
}

OSErr ResourceFile::Close() {
    if (closed_) return noErr;
    // The file is marked closed before writing, so a failed write is not tried again by the
    // destructor.
    closed_ = true;
    if (!changed_) return noErr;
    auto bytes = fork_.Bytes();
    if (!bytes) return memFullErr;
    return WriteResourceFork(PathOfFSSpec(spec_), *bytes);
}

}  // namespace gw::platform::mac
