#include "glyphwright/platform/file_replace.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <random>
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

// Nothing at the path (a new file, false), or a plain file that could be
// written in place (true, its status in `replaced`). Anything else is an error.
std::error_code checkReplaceable(const std::filesystem::path& path, bool& exists, struct stat& replaced) {
    exists = false;
    if (::stat(path.c_str(), &replaced) != 0) return errno == ENOENT ? std::error_code{} : lastError();
    if (S_ISDIR(replaced.st_mode)) return errnoCode(EISDIR);
    if (!S_ISREG(replaced.st_mode)) return errnoCode(EINVAL);
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return lastError();
    ::close(descriptor);
    exists = true;
    return {};
}

}  // namespace

FileReplacement::FileReplacement(std::filesystem::path path, LinkAtPath link) : path_(std::move(path)), link_(link) {}

FileReplacement::~FileReplacement() { discard(); }

void FileReplacement::discard() {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

std::error_code FileReplacement::fail(std::error_code error) {
    discard();
    failure_ = error;
    return error;
}

std::error_code FileReplacement::open() {
    if (failure_) return failure_;
    if (descriptor_ >= 0) return {};
    if (published_) return errnoCode(EBADF);  // one replacement publishes once
    const bool replaceLink = link_ == LinkAtPath::kReplaceLink && isLink(path_);
    target_ = replaceLink ? path_ : linkedPath(path_);
    if (!replaceLink) {
        struct stat replaced {};
        bool exists = false;
        if (auto error = checkReplaceable(target_, exists, replaced)) return fail(error);
        if (exists) {
            hasOldFile_ = true;
            oldOwner_ = replaced.st_uid;
            oldGroup_ = replaced.st_gid;
            oldMode_ = replaced.st_mode & 07777;
        }
    }
    // Created exclusively under an unpredictable name, so nothing planted in
    // the folder is followed or overwritten; the umask applies to its mode.
    const auto folder = target_.has_parent_path() ? target_.parent_path() : std::filesystem::path(".");
    const std::string stem = "." + target_.filename().string().substr(0, kNameBytesInTemporaryName) + ".gw-";
    // One device per thread: opening it costs more than the names it draws.
    thread_local std::random_device random;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string candidate = (folder / (stem + randomSuffix(random))).string();
        descriptor_ = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor_ >= 0) {
            temporary_ = std::move(candidate);
            return {};
        }
        if (errno != EEXIST) return fail(lastError());
    }
    return fail(errnoCode(EEXIST));
}

std::error_code FileReplacement::append(std::span<const std::uint8_t> bytes) {
    if (auto error = open()) return error;
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t result = ::write(descriptor_, bytes.data() + written, bytes.size() - written);
        if (result < 0) {
            if (errno == EINTR) continue;
            return fail(lastError());
        }
        written += static_cast<std::size_t>(result);
    }
    return {};
}

std::error_code FileReplacement::publish() {
    if (published_) return {};
    if (auto error = open()) return error;
    if (hasOldFile_) {
        // Root may hand the file back to its owner; anyone else keeps it,
        // with the old permissions.
        [[maybe_unused]] const int handedBack = ::fchown(descriptor_, oldOwner_, oldGroup_);
        if (::fchmod(descriptor_, oldMode_) != 0) return fail(lastError());
    }
    // The data must be on the disk before the rename makes it the file: a
    // full disk or a failing device may only show here, and a crash right
    // after the save must not leave an empty file in place of both.
    while (::fsync(descriptor_) != 0) {
        if (errno != EINTR) return fail(lastError());
    }
    const int closed = ::close(descriptor_);
    descriptor_ = -1;
    if (closed != 0) return fail(lastError());
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) return fail(lastError());
    temporary_.clear();
    published_ = true;
    return {};
}

std::error_code replaceFileContents(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                                    LinkAtPath link) {
    FileReplacement replacement(path, link);
    if (auto error = replacement.append(bytes)) return error;
    return replacement.publish();
}

}  // namespace gw::platform
