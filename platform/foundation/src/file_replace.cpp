#include "glyphwright/platform/file_replace.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace gw::platform {
namespace {

std::error_code errnoCode(int error) { return {error, std::generic_category()}; }
std::error_code lastError() { return errnoCode(errno); }

// A long file name still leaves room for the temporary name's dot and suffix.
constexpr std::size_t kNameBytesInTemporaryName = 200;
constexpr int kNameAttempts = 100;

std::string randomSuffix(std::random_device& random) {
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string suffix(8, ' ');
    for (char& c : suffix) c = alphabet[pick(random)];
    return suffix;
}

// A temporary file beside the target, removed unless it was renamed into place.
class TemporaryFile {
public:
    TemporaryFile() = default;
    ~TemporaryFile() {
        closeDescriptor();
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Created exclusively under an unpredictable name, so nothing planted in
    // the folder is followed or overwritten; the umask applies to its mode.
    std::error_code create(const std::filesystem::path& target) {
        const auto folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
        const std::string stem = "." + target.filename().string().substr(0, kNameBytesInTemporaryName) + ".gw-";
        std::random_device random;
        for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
            std::string candidate = (folder / (stem + randomSuffix(random))).string();
            descriptor_ = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (descriptor_ >= 0) {
                path_ = std::move(candidate);
                return {};
            }
            if (errno != EEXIST) return lastError();
        }
        return errnoCode(EEXIST);
    }

    int descriptor() const { return descriptor_; }
    const std::string& path() const { return path_; }

    std::error_code closeDescriptor() {
        if (descriptor_ < 0) return {};
        const int result = ::close(descriptor_);
        descriptor_ = -1;
        return result == 0 ? std::error_code{} : lastError();
    }

    // After a writer that had only the path: whatever it left there must be
    // a plain file, which it may have made anew.
    std::error_code reopen() {
        descriptor_ = ::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (descriptor_ < 0) return lastError();
        struct stat status {};
        if (::fstat(descriptor_, &status) != 0) return lastError();
        return S_ISREG(status.st_mode) ? std::error_code{} : errnoCode(EINVAL);
    }

    // When a file is replaced, the new data must be on the disk before the
    // rename makes it the file, or a crash right after the save could leave
    // an empty file in place of both. A file that did not exist before has
    // nothing to lose, so it skips the flush, which costs milliseconds a
    // file when a save writes dozens of them.
    std::error_code moveOver(const std::filesystem::path& target, const std::optional<struct stat>& replaced,
                             bool replacesExisting) {
        if (replaced) {
            // Root may hand the file back to its owner; anyone else keeps it,
            // with the old permissions.
            [[maybe_unused]] const int handedBack = ::fchown(descriptor_, replaced->st_uid, replaced->st_gid);
            if (::fchmod(descriptor_, replaced->st_mode & 07777) != 0) return lastError();
        }
        while (replacesExisting && ::fsync(descriptor_) != 0) {
            if (errno != EINTR) return lastError();
        }
        if (auto error = closeDescriptor()) return error;
        if (::rename(path_.c_str(), target.c_str()) != 0) return lastError();
        path_.clear();
        return {};
    }

private:
    int descriptor_ = -1;
    std::string path_;
};

std::error_code writeAll(int descriptor, std::span<const std::uint8_t> bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t result = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (result < 0) {
            if (errno == EINTR) continue;
            return lastError();
        }
        written += static_cast<std::size_t>(result);
    }
    return {};
}

bool isLink(const std::filesystem::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

// Writing in place goes through a symbolic link into the file it names, so
// the replacement does too; a dangling link is replaced itself.
std::filesystem::path linkedPath(const std::filesystem::path& path) {
    if (!isLink(path)) return path;
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    return resolved ? std::filesystem::path(resolved.get()) : path;
}

// Nothing at the path (a new file), or a plain file that could be written in
// place, whose status `replaced` receives. Anything else is not replaced.
std::error_code checkReplaceable(const std::filesystem::path& path, std::optional<struct stat>& replaced) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return errno == ENOENT ? std::error_code{} : lastError();
    if (S_ISDIR(status.st_mode)) return errnoCode(EISDIR);
    if (!S_ISREG(status.st_mode)) return errnoCode(EINVAL);
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return lastError();
    ::close(descriptor);
    replaced = status;
    return {};
}

}  // namespace

std::error_code replaceFileContents(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                                    LinkAtPath link) {
    const bool replaceLink = link == LinkAtPath::kReplaceLink && isLink(path);
    const auto target = replaceLink ? path : linkedPath(path);
    std::optional<struct stat> replaced;
    if (!replaceLink) {
        if (auto error = checkReplaceable(target, replaced)) return error;
    }
    TemporaryFile temporary;
    if (auto error = temporary.create(target)) return error;
    if (auto error = writeAll(temporary.descriptor(), bytes)) return error;
    return temporary.moveOver(target, replaced, replaced.has_value() || replaceLink);
}

std::error_code replaceFileUsing(const std::filesystem::path& path,
                                 const std::function<bool(const std::filesystem::path& temporary)>& write) {
    const auto target = linkedPath(path);
    std::optional<struct stat> replaced;
    if (auto error = checkReplaceable(target, replaced)) return error;
    TemporaryFile temporary;
    if (auto error = temporary.create(target)) return error;
    if (auto error = temporary.closeDescriptor()) return error;
    if (!write(temporary.path())) return errnoCode(EIO);
    if (auto error = temporary.reopen()) return error;
    return temporary.moveOver(target, replaced, replaced.has_value());
}

}  // namespace gw::platform
