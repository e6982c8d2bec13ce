#pragma once
// One writer at a time for the sidecars of a folder. A write of a resource file
// or folder icon reads a sidecar, changes it and writes it back in several
// steps, and makes (or, failing, removes) the file itself: savers in other
// processes or threads that did the same steps interleaved would drop each
// other's changes or remove a file another one is still writing.
#include <filesystem>

namespace gw::platform::mac {

class SidecarLock {
public:
    // Waits until no other holder has the folder that keeps the item's sidecar
    // (the item's own folder; a folder's parent). A thread already holding that
    // folder holds it again without waiting. Where the folder cannot be
    // locked (it is missing, or its file system has no locks) the write goes
    // on unguarded and fails or succeeds on its own.
    explicit SidecarLock(const std::filesystem::path& item);
    ~SidecarLock();
    SidecarLock(const SidecarLock&) = delete;
    SidecarLock& operator=(const SidecarLock&) = delete;

    // Whether this lock holds the folder (not when the thread held it already).
    bool Holds() const { return descriptor_ >= 0; }

private:
    int descriptor_ = -1;
};

}  // namespace gw::platform::mac
