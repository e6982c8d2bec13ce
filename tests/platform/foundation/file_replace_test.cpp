/*
 * Tests replaceFileContents and FileReplacement through a table of cases. Each case lays out a
 * temporary folder, writes kNew in one of five ways, then checks the error number and what the
 * folder holds. A replacement must leave either all of the new contents or the untouched old file,
 * and no ".gw-" temporary file. It keeps an existing file's mode and owner and writes through
 * symbolic links unless asked to replace the link. It refuses folders, pipes and targets it may
 * not write. The fixture sets umask 027 around each case so new-file modes are predictable.
 */
#include "glyphwright/platform/file_replace.hpp"

#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "glyphwright/testing/file_size_limit.hpp"
#include "glyphwright/testing/temporary_folder.hpp"

namespace gw::platform {
namespace {

namespace fs = std::filesystem;
using gw::testing::ReadFileText;
using gw::testing::TemporaryFolder;

// Longer than kNew, so a write that overwrote in place without truncating would leave a visible
// tail of old text.
constexpr const char* kOld = "old contents, longer than the new";
constexpr const char* kNew = "new contents";
// Masks group write and all bits for others, so a new file's 0666 becomes 0640.
constexpr mode_t kUmask = 027;

enum class Writer {
    kBytes,               // replaceFileContents
    kBytesReplacingLink,  // replaceFileContents with LinkAtPath::kReplaceLink
    kInSteps,             // FileReplacement: open, kNew in two appends, publish
    kAbandoned,           // FileReplacement: open, half of kNew, never published
    // Four bytes are fewer than kNew's twelve, so the write stops partway with EFBIG.
    kCutShort,            // replaceFileContents under a file size limit of 4 bytes
};

struct ReplaceCase {
    const char* name;
    // Lays out the folder; returns the target.
    std::function<fs::path(const TemporaryFolder&)> arrange;
    Writer writer;
    // Zero for success, otherwise the errno value the writer's error_code must hold.
    int expectedErrno;
    // Checks what the folder holds afterwards.
    std::function<void(const TemporaryFolder&, const fs::path& target)> check;
    // Root may write any file, so refusals of read-only files run as an
    // ordinary user.
    bool asOrdinaryUser = false;
};

// Lets gtest print a case by its name.
void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }

mode_t ModeOf(const fs::path& path) {
    struct stat status {};
    // Keeps permission, setuid, setgid and sticky bits; 0 when stat fails.
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Writes kOld under name, then sets the mode; chmod's result is not checked.
fs::path OldFile(const TemporaryFolder& folder, const std::string& name, mode_t mode) {
    const auto file = folder.write(name, kOld);
    ::chmod(file.c_str(), mode);
    return file;
}

// Returns an empty error_code on success, or the first error any step gives.
std::error_code Replace(const fs::path& target, Writer writer) {
    const std::string text = kNew;
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    switch (writer) {
        case Writer::kBytes:
            return replaceFileContents(target, bytes);
        case Writer::kBytesReplacingLink:
            return replaceFileContents(target, bytes, LinkAtPath::kReplaceLink);
        case Writer::kInSteps: {
            FileReplacement replacement(target);
            if (auto error = replacement.open()) return error;
            // Open means a temporary file of its own beside the file it replaces.
            for (const auto& entry : fs::directory_iterator(fs::weakly_canonical(target).parent_path())) {
                if (entry.path().filename().string().find(".gw-") != std::string::npos) {
                    EXPECT_EQ(fs::file_size(entry.path()), 0u);
                }
            }
            if (auto error = replacement.append(bytes.first(4))) return error;
            if (auto error = replacement.append(bytes.subspan(4))) return error;
            return replacement.publish();
        }
        case Writer::kAbandoned: {
            FileReplacement replacement(target);
            // The replacement is destroyed without publish, so the checks expect the old file, or
            // no file at all.
            return replacement.append(bytes.first(4));
        }
        case Writer::kCutShort: {
            const gw::testing::ScopedFileSizeLimit limit(4);
            // When no limit can be set, ENOTSUP differs from the expected EFBIG, so the case fails
            // instead of passing unchecked.
            if (!limit.active()) return std::make_error_code(std::errc::not_supported);
            return replaceFileContents(target, bytes);
        }
    }
    return {};
}

// Runs the replacement as the user "nobody" when the tests run as root; the
// errno comes back as the exit status. None when that user cannot be taken
// on or cannot reach the folder.
std::optional<std::error_code> ReplaceAsOrdinaryUser(const fs::path& folder, const fs::path& target, Writer writer) {
    // A process that is not root already lacks root's rights, so the replacement runs in place.
    if (::geteuid() != 0) return Replace(target, writer);
    constexpr uid_t kNobody = 65534;
    // Hands the folder's contents, then the folder itself, to that user so the child can work
    // there; lchown changes links, not what they point to.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) ::lchown(entry.path().c_str(), kNobody, kNobody);
    if (::chown(folder.c_str(), kNobody, kNobody) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        // Groups must be dropped before setuid, since afterwards the process may no longer change
        // them. Exit 255 reports that the switch failed.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(255);
        // Exit 254 reports that the folder cannot be entered as that user.
        if (::access(folder.c_str(), X_OK) != 0) ::_exit(254);
        ::_exit(Replace(target, writer).value());
    }
    int status = 0;
    // Exits 254 and 255 mean setup failed and give none, so the case is skipped. Any lower exit is
    // the errno, which therefore must fit below 254.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) >= 254) {
        return std::nullopt;
    }
    return std::error_code(WEXITSTATUS(status), std::generic_category());
}

class FileReplaceTest : public ::testing::TestWithParam<ReplaceCase> {
protected:
    // umask returns the mask it replaces, kept so TearDown restores it for later tests.
    void SetUp() override { previousUmask_ = ::umask(kUmask); }
    void TearDown() override { ::umask(previousUmask_); }

private:
    mode_t previousUmask_ = 0;
};

TEST_P(FileReplaceTest, ReplacesWholeOrLeavesTheOldFile) {
    const ReplaceCase& c = GetParam();
    TemporaryFolder folder("gw-replace");
    ASSERT_FALSE(folder.path().empty());
    const fs::path target = c.arrange(folder);
    std::error_code error;
    if (c.asOrdinaryUser) {
        const auto result = ReplaceAsOrdinaryUser(folder.path(), target, c.writer);
        if (!result) GTEST_SKIP() << "cannot run as an ordinary user here";
        error = *result;
    } else {
        error = Replace(target, c.writer);
    }
    // Success expects 0, so both error and expectedErrno compare by raw value.
    EXPECT_EQ(error.value(), c.expectedErrno) << error.message();
    c.check(folder, target);
    // Runs after every case, failed or not: no temporary may remain anywhere below the folder.
    for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
        EXPECT_EQ(entry.path().filename().string().find(".gw-"), std::string::npos)
            << "temporary file left: " << entry.path();
    }
}

// With umask 027 this is 0640.
const mode_t kNewFileMode = 0666 & ~kUmask;

void ExpectReplaced(const fs::path& file, mode_t mode) {
    EXPECT_EQ(ReadFileText(file), kNew);
    // Prints the actual mode in octal on failure, e.g. 640.
    EXPECT_EQ(ModeOf(file), mode) << std::oct << ModeOf(file);
}

void ExpectOld(const fs::path& file) { EXPECT_EQ(ReadFileText(file), kOld); }

const ReplaceCase kCases[] = {
    {"NewFileHasTheUsualMode", [](auto& f) { return f / "a 100% name.icns"; }, Writer::kBytes, 0,
     [](auto&, auto& target) { ExpectReplaced(target, kNewFileMode); }},
    {"NewFileInSteps", [](auto& f) { return f / "image.png"; }, Writer::kInSteps, 0,
     [](auto&, auto& target) { ExpectReplaced(target, kNewFileMode); }},
    {"KeepsPermissions", [](auto& f) { return OldFile(f, "old.icns", 0604); }, Writer::kBytes, 0,
     [](auto&, auto& target) { ExpectReplaced(target, 0604); }},
    {"StepsKeepPermissions", [](auto& f) { return OldFile(f, "old.png", 0604); }, Writer::kInSteps, 0,
     [](auto&, auto& target) { ExpectReplaced(target, 0604); }},
    {"KeepsTheOwner",
     [](auto& f) {
         // Root replacing another user's file hands it back to that user.
         const auto file = OldFile(f, "theirs.icns", 0644);
         // Only root can give the file to another user; otherwise it stays the test user's, as the
         // check expects.
         if (::geteuid() == 0 && ::chown(file.c_str(), 65534, 65534) != 0) ADD_FAILURE() << "chown";
         return file;
     },
     Writer::kBytes, 0,
     [](auto&, auto& target) {
         struct stat status {};
         ASSERT_EQ(::stat(target.c_str(), &status), 0);
         // Under root the owner must stay 65534 after the replacement, not become root.
         EXPECT_EQ(status.st_uid, ::geteuid() == 0 ? 65534u : ::geteuid());
         ExpectReplaced(target, 0644);
     }},
    {"WritesThroughALink",
     [](auto& f) {
         OldFile(f, "real.icns", 0604);
         // The relative link target is resolved against the link's own folder.
         fs::create_symlink("real.icns", f / "link.icns");
         return f / "link.icns";
     },
     Writer::kBytes, 0,
     [](auto& f, auto& target) {
         EXPECT_TRUE(fs::is_symlink(target));
         // The link is kept, and the file it names gets the new text with its 0604 mode.
         ExpectReplaced(f / "real.icns", 0604);
     }},
    {"StepsWriteThroughALinkChain",
     [](auto& f) {
         fs::create_directories(f / "elsewhere");
         OldFile(f, "elsewhere/real.png", 0604);
         fs::create_symlink("elsewhere/real.png", f / "first.png");
         fs::create_symlink("first.png", f / "second.png");
         // The chain runs second.png to first.png to elsewhere/real.png, and both links must
         // survive.
         return f / "second.png";
     },
     Writer::kInSteps, 0,
     [](auto& f, auto& target) {
         EXPECT_TRUE(fs::is_symlink(target));
         EXPECT_TRUE(fs::is_symlink(f / "first.png"));
         ExpectReplaced(f / "elsewhere/real.png", 0604);
     }},
    {"DanglingLinkIsReplacedItself",
     [](auto& f) {
         // The link names nothing, so there is no file to write through.
         fs::create_symlink("nowhere/missing.icns", f / "dangling.icns");
         return f / "dangling.icns";
     },
     Writer::kBytes, 0,
     [](auto&, auto& target) {
         // symlink_status does not follow links, so this shows the link itself became a regular
         // file.
         EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
         ExpectReplaced(target, kNewFileMode);
     }},
    {"LinkIsReplacedWhenAsked",
     [](auto& f) {
         OldFile(f, "real", 0604);
         fs::create_symlink("real", f / "._sidecar");
         return f / "._sidecar";
     },
     Writer::kBytesReplacingLink, 0,
     [](auto& f, auto& target) {
         EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
         ExpectReplaced(target, kNewFileMode);
         // Replacing the link must leave the file it named holding kOld.
         ExpectOld(f / "real");
     }},
    {"LongNameLeavesRoomForTheTemporaryName", [](auto& f) { return OldFile(f, std::string(250, 'n'), 0644); },
     Writer::kBytes, 0, [](auto&, auto& target) { ExpectReplaced(target, 0644); }},
    {"FolderIsRefused",
     [](auto& f) {
         // The folder is not empty, so it cannot be swapped for a file.
         fs::create_directories(f / "a folder.icns" / "inside");
         return f / "a folder.icns";
     },
     Writer::kBytes, EISDIR, [](auto&, auto& target) { EXPECT_TRUE(fs::exists(target / "inside")); }},
    {"PipeIsRefused",
     [](auto& f) {
         ::mkfifo((f / "pipe.png").c_str(), 0644);
         // A pipe written in steps is refused with EINVAL and stays a pipe.
         return f / "pipe.png";
     },
     Writer::kInSteps, EINVAL, [](auto&, auto& target) { EXPECT_TRUE(fs::is_fifo(target)); }},
    {"MissingFolder", [](auto& f) { return f / "missing" / "x.icns"; }, Writer::kBytes, ENOENT,
     [](auto& f, auto&) { EXPECT_FALSE(fs::exists(f / "missing")); }},
    {"FolderThatIsAFile", [](auto& f) { return OldFile(f, "file", 0644) / "x.icns"; }, Writer::kBytes, ENOTDIR,
     [](auto& f, auto&) { ExpectOld(f / "file"); }},
    {"AbandonedReplacementLeavesTheOldFileWhole", [](auto& f) { return OldFile(f, "keep.tif", 0644); },
     Writer::kAbandoned, 0, [](auto&, auto& target) { ExpectOld(target); }},
    {"AbandonedReplacementMakesNoNewFile", [](auto& f) { return f / "never.tif"; }, Writer::kAbandoned, 0,
     [](auto&, auto& target) { EXPECT_FALSE(fs::exists(target)); }},
    {"WriteCutShortLeavesTheOldFileWhole", [](auto& f) { return OldFile(f, "keep.icns", 0644); }, Writer::kCutShort,
     EFBIG, [](auto&, auto& target) { ExpectOld(target); }},
    {"WriteCutShortMakesNoNewFile", [](auto& f) { return f / "new.icns"; }, Writer::kCutShort, EFBIG,
     [](auto&, auto& target) { EXPECT_FALSE(fs::exists(target)); }},
    {"ReadOnlyFileIsRefused", [](auto& f) { return OldFile(f, "read-only.icns", 0444); }, Writer::kBytes, EACCES,
     [](auto&, auto& target) {
         ExpectOld(target);
         // The refusal also leaves the mode at 0444.
         EXPECT_EQ(ModeOf(target), 0444);
     },
     true},
    {"ReadOnlyFolderLeavesTheOldFile",
     [](auto& f) {
         fs::create_directories(f / "locked");
         const auto file = OldFile(f, "locked/keep.icns", 0644);
         // Owner read and search only: files inside can be read, but nothing can be created or
         // renamed there.
         fs::permissions(f / "locked", fs::perms::owner_read | fs::perms::owner_exec);
         return file;
     },
     Writer::kBytes, EACCES, [](auto&, auto& target) { ExpectOld(target); }, true},
};

// Each case's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(Cases, FileReplaceTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gw::platform
