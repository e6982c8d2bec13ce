#include "glyphwright/platform/mac/file_replace.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace gw::mac {
namespace {

// An open temporary file that is removed unless it was renamed into place.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::filesystem::path& target) {
    const auto folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::string pattern = (folder / ("." + target.filename().string() + ".gw-XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    descriptor_ = ::mkstemp(buffer.data());
    if (descriptor_ < 0) {
      error_ = errno;
      return;
    }
    path_ = buffer.data();
  }
  ~TemporaryFile() {
    CloseDescriptor();
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int descriptor() const { return descriptor_; }
  int openError() const { return error_; }
  const std::string& path() const { return path_; }

  int CloseDescriptor() {
    if (descriptor_ < 0) return 0;
    const int result = ::close(descriptor_);
    descriptor_ = -1;
    return result == 0 ? 0 : errno;
  }

  // Gives the file the old file's permissions, or those of a new file.
  int SetMode(const std::filesystem::path& target) {
    struct stat existing {};
    mode_t mode;
    if (::stat(target.c_str(), &existing) == 0) {
      mode = existing.st_mode & 07777;
    } else {
      const mode_t mask = ::umask(0);
      ::umask(mask);
      mode = 0666 & ~mask;
    }
    return ::chmod(path_.c_str(), mode) == 0 ? 0 : errno;
  }

  int RenameTo(const std::filesystem::path& target) {
    if (::rename(path_.c_str(), target.c_str()) != 0) return errno;
    path_.clear();
    return 0;
  }

 private:
  int descriptor_ = -1;
  int error_ = 0;
  std::string path_;
};

int WriteAll(int descriptor, std::span<const std::uint8_t> bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t result = ::write(descriptor, bytes.data() + written, bytes.size() - written);
    if (result < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    written += static_cast<std::size_t>(result);
  }
  return 0;
}

// The data must be on the disk before the rename makes it the file, or a
// crash right after the save could leave an empty file in place of both.
int SyncFile(int descriptor) {
  while (::fsync(descriptor) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

int SyncFileAt(const std::string& path) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return errno;
  const int error = SyncFile(descriptor);
  ::close(descriptor);
  return error;
}

// Writing in place goes through a symbolic link into the file it names, so
// the replacement does too; a dangling link is replaced itself.
std::filesystem::path ReplacedPath(const std::filesystem::path& path) {
  struct stat link {};
  if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
  const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
  return resolved ? std::filesystem::path(resolved.get()) : path;
}

// A file that could not be written in place is not replaced either.
int CheckWritable(const std::filesystem::path& path) {
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor >= 0) {
    ::close(descriptor);
    return 0;
  }
  return errno == ENOENT ? 0 : errno;
}

OSErr Finish(TemporaryFile& temporary, const std::filesystem::path& path) {
  if (int error = temporary.CloseDescriptor()) return OSErrFromErrno(error);
  if (int error = temporary.SetMode(path)) return OSErrFromErrno(error);
  if (int error = temporary.RenameTo(path)) return OSErrFromErrno(error);
  return noErr;
}

bool IsLink(const std::filesystem::path& path) {
  struct stat link {};
  return ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
}

}  // namespace

OSErr ReplaceFileContents(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
  return ReplaceFileContents(target, bytes, LinkAtPath::kReplaceLinkedFile);
}

OSErr ReplaceFileContents(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                          LinkAtPath link) {
  const bool replaceLink = link == LinkAtPath::kReplaceLink && IsLink(target);
  const auto path = replaceLink ? target : ReplacedPath(target);
  if (!replaceLink) {
    if (int error = CheckWritable(path)) return OSErrFromErrno(error);
  }
  TemporaryFile temporary(path);
  if (temporary.descriptor() < 0) return OSErrFromErrno(temporary.openError());
  if (int error = WriteAll(temporary.descriptor(), bytes)) return OSErrFromErrno(error);
  if (int error = SyncFile(temporary.descriptor())) return OSErrFromErrno(error);
  return Finish(temporary, path);
}

OSErr ReplaceFileUsing(const std::filesystem::path& target,
                       const std::function<bool(const std::filesystem::path& temporary)>& write) {
  const auto path = ReplacedPath(target);
  if (int error = CheckWritable(path)) return OSErrFromErrno(error);
  TemporaryFile temporary(path);
  if (temporary.descriptor() < 0) return OSErrFromErrno(temporary.openError());
  temporary.CloseDescriptor();
  if (!write(temporary.path())) return ioErr;
  if (int error = SyncFileAt(temporary.path())) return OSErrFromErrno(error);
  return Finish(temporary, path);
}

}  // namespace gw::mac
