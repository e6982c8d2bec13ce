#include "glyphwright/platform/mac/sidecar_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <utility>

#include "glyphwright/platform/mac/file_manager.hpp"

namespace gw::platform::mac {
namespace {

using FolderId = std::pair<dev_t, ino_t>;

// The folders this thread holds: a second flock of the same folder through
// another descriptor would wait for the first one forever.
std::set<FolderId>& HeldFolders() {
    thread_local std::set<FolderId> held;
    return held;
}

FolderId IdOf(int descriptor) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) return {0, 0};
    return {status.st_dev, status.st_ino};
}

}  // namespace

SidecarLock::SidecarLock(const std::filesystem::path& item) {
    const std::filesystem::path folder = SidecarPath(item).parent_path();
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    if (HeldFolders().count(IdOf(descriptor)) != 0) {
        ::close(descriptor);
        return;
    }
    int result;
    do {
        result = ::flock(descriptor, LOCK_EX);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        ::close(descriptor);
        return;
    }
    HeldFolders().insert(IdOf(descriptor));
    descriptor_ = descriptor;
}

SidecarLock::~SidecarLock() {
    if (descriptor_ < 0) return;
    HeldFolders().erase(IdOf(descriptor_));
    ::close(descriptor_);  // releases the lock
}

}  // namespace gw::platform::mac
