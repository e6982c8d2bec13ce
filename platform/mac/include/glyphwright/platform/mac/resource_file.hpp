#pragma once
// The Resource Manager over the resource fork of a file: create the fork,
// open it, find, add, change and remove resources, and write the changes when
// the file is closed.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "glyphwright/platform/mac/file_manager.hpp"
#include "glyphwright/platform/mac/resource_fork.hpp"

namespace gw::platform::mac {

inline constexpr std::int8_t fsRdPerm = 1;
inline constexpr std::int8_t fsRdWrPerm = 3;

// Gives the file an empty resource fork; a missing file is created first
// with the type and creator. dupFNErr when the file has a fork already.
OSErr FSpCreateResFile(const FSSpec& fileSpec, OSType creator, OSType fileType, std::int16_t scriptTag);

class ResourceFile {
public:
    // The open fork, or none with *error: eofErr for a file without a fork,
    // mapReadErr for a damaged one, fnfErr for a missing file.
    static std::unique_ptr<ResourceFile> Open(const FSSpec& fileSpec, std::int8_t permission, OSErr* error);

    // Closes without reporting; use Close() to learn whether the write worked.
    ~ResourceFile();
    ResourceFile(const ResourceFile&) = delete;
    ResourceFile& operator=(const ResourceFile&) = delete;

    const Resource* Get1Resource(OSType type, std::int16_t id) const;
    // addResFailed when such a resource exists or the file is read-only.
    OSErr AddResource(OSType type, std::int16_t id, std::optional<std::string> name,
                      std::span<const std::uint8_t> data);
    // rmvResFailed when there is no such resource or the file is read-only.
    OSErr RemoveResource(OSType type, std::int16_t id);
    // Replaces a resource's data and marks the file changed; resNotFound when missing.
    OSErr ChangeResourceData(OSType type, std::int16_t id, std::span<const std::uint8_t> data);
    // Forgets every change since the file was opened.
    void DiscardChanges();

    // Writes the fork when it was changed; the error of that write.
    OSErr Close();

private:
    ResourceFile(FSSpec fileSpec, ResourceFork fork, bool writable);
    FSSpec spec_;
    ResourceFork original_;
    ResourceFork fork_;
    bool writable_ = false;
    bool changed_ = false;
    bool closed_ = false;
};

}  // namespace gw::platform::mac
