// Preset files: exact text, round trips, hostile input and safe replacement.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "EngineTestSupport.hpp"
#include "glyphwright/testing/temporary_folder.hpp"

namespace gw::engine::test {
namespace {

namespace fs = std::filesystem;

class EnginePresetFile : public ::testing::Test {
protected:
    // Stops the test before anything is written if the temporary folder has no path.
    void SetUp() override { ASSERT_FALSE(folder_.empty()); }
    // Frees only the groups from the most recent Load, because each Load frees the previous set
    // itself.
    void TearDown() override {
        for (IMResourceGroup* group : loaded_) IMRemoveResourceGroup(group);
    }

    // Binary mode writes the text byte for byte, including embedded NUL bytes and a missing final
    // newline. The temporary stream is flushed and closed at the end of the statement.
    void Write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
    std::string Read() const { return ::gw::testing::ReadFileText(path_); }
    // Loads path_ into loaded_ (freed at the end of the test).
    int32_t Load(int32_t capacity = 128) {
        // Frees the previous load's groups so several Load calls in one test do not leak; loaded_
        // is reassigned below.
        for (IMResourceGroup* group : loaded_) IMRemoveResourceGroup(group);
        // Holds capacity + 1 null entries, so the buffer has at least one element and a usable
        // data() pointer even when capacity is 0.
        std::vector<IMResourceGroup*> groups(capacity + 1, nullptr);
        // Reset so that a count IMLoad never writes shows up as -1 rather than as the previous
        // load's value.
        count_ = -1;
        const int32_t result = IMLoad(path_.c_str(), step_, groups.data(), capacity, &count_);
        // Keeps only the first count_ entries. The max with 0 turns a count of -1 into an empty
        // range instead of a reversed one.
        loaded_.assign(groups.begin(), groups.begin() + std::max(count_, 0));
        return result;
    }

    // Declared first so it is built before folder_ and path_, which are initialised from it.
    const ::gw::testing::TemporaryFolder temporary_{"gw-preset"};
    const fs::path folder_ = temporary_.path();
    std::string path_ = (folder_ / "layout.gwp").string();
    std::vector<IMResourceGroup*> loaded_;
    // Starts at -1 so a test can tell whether IMLoad wrote a step.
    int32_t step_[2] = {-1, -1};
    int32_t count_ = -1;
};

// Group lines carry their index in the array, so the invalid record at index 1 leaves a gap and
// the small group is written as 2. Resource lines follow their group with a leading plus.
TEST_F(EnginePresetFile, WritesTheDocumentedText) {
    GroupPtr large = MakeGroup(32, 32, kIMStateNormal, "Large");
    // The 1-bit slot is a clone with its own offsets 99,99. The expected text gives it offset
    // [10,12], which are the 32-bit slot's offsets.
    ASSERT_EQ(IMAddResource(large.get(), kIMDepth1Bit, 1, 99, 99, kIMColorTypeMac), 0);
    ASSERT_EQ(IMAddResource(large.get(), kIMDepth32Bit, 0, 10, 12, kIMColorTypeMac), 0);
    GroupPtr small = MakeGroup(16, 16, kIMStateOpenDrop, "");
    IMResourceGroup removed{};  // a record that is not valid is skipped, its index kept
    IMResourceGroup* groups[] = {large.get(), &removed, small.get()};
    const int32_t step[2] = {40, 40};
    // The count of 3 includes the invalid record, which produces no line.
    ASSERT_EQ(IMSave(path_.c_str(), step, groups, 3), 0);
    EXPECT_EQ(Read(),
              "Glyphwright preset file version: 2\n"
              "g: step:40x40\n"
              "0: size:32x32 state:0 name:Large\n"
              "+ depth:0 clone:1 offset:[10,12] color:0\n"
              "+ depth:3 clone:0 offset:[10,12] color:0\n"
              "2: size:16x16 state:1 name:\n");
    // Only layout.gwp remains, so whatever IMSave wrote on the way has been removed or renamed
    // into place.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);  // no temporary left
}

TEST_F(EnginePresetFile, RoundTripKeepsGroupsAndSlots) {
    GroupPtr a = MakeGroup(128, 128, kIMStateNormal, " spaced name ");
    ASSERT_EQ(IMAddResource(a.get(), kIMDepth4Bit, 1, 3, 4, kIMColorTypeWindows), 0);  // clone of 8-bit
    ASSERT_EQ(IMAddResource(a.get(), kIMDepth8Bit, 0, -5, -7, kIMColorTypeAdaptive), 0);
    GroupPtr b = MakeGroup(INT32_MAX, -3, 42, "Odd\nName");          // values are not range-checked
    ASSERT_EQ(IMAddResource(b.get(), kIMDepth1Bit, 3, 0, 0, 9), 0);  // flag without deeper slot: saved as 0
    GroupPtr c = MakeGroup(16, 16, kIMStateOpenDrop, "");
    // The null entries write nothing, so the load below returns the three real groups packed
    // together as indices 0 to 2.
    IMResourceGroup* groups[] = {nullptr, a.get(), b.get(), nullptr, c.get()};
    // A negative step width is written and read back unchanged.
    const int32_t step[2] = {-8, 64};
    ASSERT_EQ(IMSave(path_.c_str(), step, groups, 5), 0);

    ASSERT_EQ(Load(), 0);
    ASSERT_EQ(count_, 3);
    EXPECT_EQ(step_[0], -8);
    EXPECT_EQ(step_[1], 64);
    struct Want {
        int32_t width, height, state;
        const char* name;
    };
    // The embedded newline comes back as a space, so it does not break the record into two lines.
    // Leading and trailing spaces in a name survive.
    const Want want[] = {{128, 128, 0, " spaced name "}, {INT32_MAX, -3, 42, "Odd Name"}, {16, 16, 1, ""}};
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(IMResourceGroupWidth(loaded_[i]), want[i].width);
        EXPECT_EQ(IMResourceGroupHeight(loaded_[i]), want[i].height);
        EXPECT_EQ(IMResourceGroupState(loaded_[i]), want[i].state);
        EXPECT_STREQ(IMResourceGroupName(loaded_[i]), want[i].name);
    }
    // The clone comes back with the cloned slot's offsets as its own.
    EXPECT_EQ(IMResourceIsClone(loaded_[0], kIMDepth4Bit), 1);
    // Reads the raw field: the clone holds -5, the 8-bit slot's offset, not the 3 it was added
    // with.
    EXPECT_EQ(loaded_[0]->resources[kIMDepth4Bit].offsetX, -5);
    EXPECT_EQ(IMResourceColorType(loaded_[0], kIMDepth4Bit), kIMColorTypeWindows);
    EXPECT_EQ(IMResourceOffsetY(loaded_[0], kIMDepth8Bit), -7);
    EXPECT_EQ(IMResourceColorType(loaded_[0], kIMDepth8Bit), kIMColorTypeAdaptive);
    // The 1-bit slot of the first group was never added, so it loads as invalid.
    EXPECT_EQ(IMResourceIsValid(loaded_[0], kIMDepth1Bit), 0);
    // The clone flag of 3 had no deeper slot and was saved as 0. Color 9 is kept although it
    // matches no named type.
    EXPECT_EQ(loaded_[1]->resources[kIMDepth1Bit].isClone, 0);
    EXPECT_EQ(IMResourceColorType(loaded_[1], kIMDepth1Bit), 9);
    // The third group was saved without any slots and loads with none of depths 0 to 3 valid.
    for (int32_t depth = 0; depth < 4; ++depth) EXPECT_EQ(IMResourceIsValid(loaded_[2], depth), 0);
}

TEST_F(EnginePresetFile, ReadsDamagedAndUnusualFiles) {
    // A valid version 2 header with a 40x48 step, shared by most cases.
    const std::string header = "Glyphwright preset file version: 2\ng: step:40x48\n";
    // One group named A with a valid depth 3 slot whose offsets are 1 and 2.
    const std::string group = "0: size:32x32 state:0 name:A\n+ depth:3 clone:0 offset:[1,2] color:0\n";
    struct Case {
        const char* name;
        std::string text;
        // stepWidth is the expected step_[0]. It is 100 when the step line is missing or damaged,
        // and -1 when the file is not read as a preset at all.
        int32_t result, count, stepWidth;
        std::function<void(const std::vector<IMResourceGroup*>&)> check;
    };
    const std::string longName(200, 'q');
    // An unknown header, version 3 or an empty file gives result 0, no groups and an untouched
    // step. A depth outside 0 to 3 or a repeated depth returns an error but keeps the groups read
    // before it. A malformed line, a partial line or a NUL byte ends the field or stops reading
    // without an error.
    const Case cases[] = {
        {"version 1 has no step line", "Glyphwright preset file version: 1\n" + group, 0, 1, 100, nullptr},
        {"missing step line", "Glyphwright preset file version: 2\n" + group, 0, 1, 100, nullptr},
        {"damaged step line resumes where it stopped", "Glyphwright preset file version: 2\ng: step:40\n" + group, 0, 1,
         100, nullptr},
        {"version 3", "Glyphwright preset file version: 3\ng: step:40x48\n" + group, 0, 0, -1, nullptr},
        {"no header", "Icon preset\n" + group, 0, 0, -1, nullptr},
        {"empty file", "", 0, 0, -1, nullptr},
        {"white space spans lines and empty lines are skipped",
         "Glyphwright\npreset   file\tversion:\n2\n\n\ng:step:\n40x48\n\n\n0:\nsize:32x32\n\tstate:1 name:B\n\n+ "
         "depth:\n3 "
         "clone:0\noffset:[ 1,\n 2]\ncolor:\n0\n\n\n",
         0, 1, 40,
         [](const std::vector<IMResourceGroup*>& g) {
             // Tokens may be split by newlines and tabs, yet the name still ends at its line end.
             EXPECT_STREQ(IMResourceGroupName(g[0]), "B");
             EXPECT_EQ(IMResourceOffsetY(g[0], 3), 2);
         }},
        {"long name is cut and the next line read", header + "0: size:1x1 state:0 name:" + longName + "\n" + group, 0,
         2, 40,
         [&](const std::vector<IMResourceGroup*>& g) {
             // The 200-character name is cut to 127 characters. The rest of that line is
             // discarded, so the next group line parses as the second group.
             EXPECT_EQ(std::string(IMResourceGroupName(g[0])), longName.substr(0, 127));
             EXPECT_EQ(IMResourceIsValid(g[1], 3), 1);
         }},
        {"empty name then another group", header + "0: size:8x8 state:0 name:\n" + group, 0, 2, 40,
         [](const std::vector<IMResourceGroup*>& g) {
             // An empty name does not swallow the following line.
             EXPECT_STREQ(IMResourceGroupName(g[0]), "");
             EXPECT_STREQ(IMResourceGroupName(g[1]), "A");
         }},
        {"name without line end at the end of the file", header + "0: size:8x8 state:0 name:  Last", 0, 1, 40,
         [](const std::vector<IMResourceGroup*>& g) { EXPECT_STREQ(IMResourceGroupName(g[0]), "  Last"); }},
        {"depth 4 is refused after the groups before it",
         header + group +
             "1: size:8x8 state:0 name:C\n+ depth:4 "
             "clone:0 offset:[0,0] color:0\n" +
             group,
         kIMErrInvalidResource, 2, 40, nullptr},
        {"negative depth", header + group + "+ depth:-1 clone:0 offset:[0,0] color:0\n", kIMErrInvalidResource, 1, 40,
         nullptr},
        {"repeated depth", header + group + "+ depth:3 clone:0 offset:[5,5] color:1\n", kIMErrResourceExists, 1, 40,
         [](const std::vector<IMResourceGroup*>& g) { EXPECT_EQ(IMResourceOffsetX(g[0], 3), 1); }},
        {"malformed group line ends reading", header + group + "1 size:8x8 state:0 name:C\n" + group, 0, 1, 40,
         nullptr},
        {"partial depth line ends reading", header + group + "+ depth:2 clone:0 offset:[5,5] colour:1\n" + group, 0, 1,
         40, [](const std::vector<IMResourceGroup*>& g) { EXPECT_EQ(IMResourceIsValid(g[0], 2), 0); }},
        {"huge numbers saturate", header + "0: size:99999999999x-99999999999 state:2147483648 name:H\n", 0, 1, 40,
         [](const std::vector<IMResourceGroup*>& g) {
             // Values beyond 32 bits clamp to INT32_MAX or INT32_MIN. The state 2147483648 is one
             // past INT32_MAX and is clamped to it.
             EXPECT_EQ(IMResourceGroupWidth(g[0]), INT32_MAX);
             EXPECT_EQ(IMResourceGroupHeight(g[0]), INT32_MIN);
             EXPECT_EQ(IMResourceGroupState(g[0]), INT32_MAX);
             // A group with these clamped dimensions reports a pixel size of 0.
             EXPECT_EQ(IMResourceGroupPixelsSize(g[0]), 0);
         }},
        {"NUL byte inside a name", header + std::string("0: size:8x8 state:0 name:ab") + '\0' + "cd\n" + group, 0, 2,
         40, [](const std::vector<IMResourceGroup*>& g) { EXPECT_STREQ(IMResourceGroupName(g[0]), "ab"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.text);
        // Reset per case so each case shows whether its own file set the step.
        step_[0] = step_[1] = -1;
        EXPECT_EQ(Load(), c.result);
        EXPECT_EQ(count_, c.count);
        EXPECT_EQ(step_[0], c.stepWidth);
        // Runs the check only when the count matched, so lambdas that index g[0] or g[1] never
        // read past loaded_.
        if (c.check && count_ == c.count) c.check(loaded_);
    }
}

// Five groups are on file. Reaching the capacity stops reading with result 0, not an error.
TEST_F(EnginePresetFile, StopsAtTheCapacity) {
    std::string text = "Glyphwright preset file version: 2\ng: step:1x1\n";
    for (int i = 0; i < 5; ++i) text += std::to_string(i) + ": size:8x8 state:0 name:G" + std::to_string(i) + "\n";
    Write(text);
    ASSERT_EQ(Load(3), 0);
    ASSERT_EQ(count_, 3);
    EXPECT_STREQ(IMResourceGroupName(loaded_[2]), "G2");
    // With capacity 0 nothing is read, although the buffer still has one entry.
    ASSERT_EQ(Load(0), 0);
    EXPECT_EQ(count_, 0);
}

TEST_F(EnginePresetFile, UnreadablePaths) {
    // A missing file sets the count to 0 but leaves the step untouched.
    EXPECT_EQ(IMLoad((folder_ / "missing.gwp").c_str(), step_, nullptr, 0, &count_), kIMErrFileOpen);
    EXPECT_EQ(count_, 0);
    EXPECT_EQ(step_[0], -1);
    // A directory and a null path are refused the same way as a missing file.
    EXPECT_EQ(IMLoad(folder_.c_str(), step_, nullptr, 0, &count_), kIMErrFileOpen);
    EXPECT_EQ(IMLoad(nullptr, step_, nullptr, 0, &count_), kIMErrFileOpen);
    const int32_t step[2] = {1, 1};
    // Fails both when the parent folder does not exist and when the target is a directory. The
    // directory is still there afterwards.
    EXPECT_EQ(IMSave((folder_ / "no" / "such.gwp").c_str(), step, nullptr, 0), kIMErrFileOpen);
    EXPECT_EQ(IMSave(folder_.c_str(), step, nullptr, 0), kIMErrFileOpen);
    EXPECT_TRUE(fs::is_directory(folder_));
}

TEST_F(EnginePresetFile, ReplacementKeepsPermissions) {
    Write("old\n");
    // Gives the file mode 0640: owner read and write, group read.
    fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const int32_t step[2] = {1, 1};
    ASSERT_EQ(IMSave(path_.c_str(), step, nullptr, 0), 0);
    // Masking with perms::all compares only the permission bits, ignoring any other mode bits.
    EXPECT_EQ(fs::status(path_).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Saving zero groups writes just the header and the step line.
    EXPECT_EQ(Read(), "Glyphwright preset file version: 2\ng: step:1x1\n");
}

TEST_F(EnginePresetFile, NamesAtTheLengthLimitCanBeReplaced) {
    // The file name is 251 characters plus the four of .gwp, which is 255 in all, the usual
    // per-name limit. The save still works and leaves no second file.
    path_ = (folder_ / (std::string(251, 'n') + ".gwp")).string();
    Write("old\n");
    const int32_t step[2] = {5, 6};
    ASSERT_EQ(IMSave(path_.c_str(), step, nullptr, 0), 0);
    EXPECT_EQ(Read(), "Glyphwright preset file version: 2\ng: step:5x6\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(EnginePresetFile, SavingThroughALinkReplacesTheLinkedFile) {
    fs::create_directory(folder_ / "store");
    const fs::path linked = folder_ / "store" / "real.gwp";
    std::ofstream(linked) << "old\n";
    // layout.gwp becomes a symbolic link into the store folder.
    fs::create_symlink(linked, path_);
    const int32_t step[2] = {3, 4};
    ASSERT_EQ(IMSave(path_.c_str(), step, nullptr, 0), 0);
    // The link itself is kept, and reading through it shows the new text. The store folder still
    // holds only real.gwp.
    EXPECT_TRUE(fs::is_symlink(path_));
    EXPECT_EQ(Read(), "Glyphwright preset file version: 2\ng: step:3x4\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_ / "store"), fs::directory_iterator()), 1);
}

// A target that cannot be opened for writing is refused as such and left alone, never replaced.
TEST_F(EnginePresetFile, UnwritableTargetIsNotReplaced) {
    const int32_t step[2] = {1, 1};
    if (geteuid() != 0) {  // permissions do not stop the superuser
        Write("read-only\n");
        // Owner read only, so opening for writing fails for anyone but the superuser.
        fs::permissions(path_, fs::perms::owner_read);
        EXPECT_EQ(IMSave(path_.c_str(), step, nullptr, 0), kIMErrFileOpen);
        EXPECT_EQ(Read(), "read-only\n");
    }
    // The file of a running program cannot be opened for writing by anyone.
    const fs::path program = folder_ / "busy";
    // The test needs a copy of a program it can run.
    if (!fs::exists("/bin/sleep")) GTEST_SKIP() << "no program to run";
    fs::copy_file("/bin/sleep", program);
    // The copy needs the owner execute bit to be run.
    fs::permissions(program, fs::perms::owner_all);
    const auto sizeBefore = fs::file_size(program);
    // Mutable arrays, because posix_spawn takes its arguments as pointers to non-const char.
    char name[] = "busy", seconds[] = "30";
    char* arguments[] = {name, seconds, nullptr};
    pid_t child = 0;
    // Spawning can fail, for example where the folder does not allow running programs, so the test
    // skips instead of failing.
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environ) != 0) {
        GTEST_SKIP() << "programs cannot run from " << folder_;
    }
    // The save is attempted while the child is running from this file.
    const int32_t result = IMSave(program.c_str(), step, nullptr, 0);
    // The child is killed and reaped before the checks, so it neither outlives a failure nor is
    // left as a zombie.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(result, kIMErrFileOpen);
    EXPECT_EQ(fs::file_size(program), sizeBefore);
    // Only the program and the read-only file may remain, so the refused save left nothing behind.
    for (const auto& entry : fs::directory_iterator(folder_)) {
        EXPECT_TRUE(entry.path() == program || entry.path() == path_) << "left behind: " << entry.path();
    }
}

TEST_F(EnginePresetFile, FailedWriteKeepsThePreviousFile) {
    Write("previous contents\n");
    // The 100-character name makes the output far longer than the 64-byte limit set below; the
    // header and step lines alone take 49 bytes.
    GroupPtr group = MakeGroup(32, 32, kIMStateNormal, std::string(100, 'x').c_str());
    IMResourceGroup* groups[] = {group.get()};
    const int32_t step[2] = {40, 40};

    // A file size limit makes the write fail part way.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. Ignoring it
    // makes the write fail instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    // Only the soft limit is lowered, so the saved limit can be restored afterwards.
    limited.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const int32_t result = IMSave(path_.c_str(), step, groups, 1);
    // Limits and the handler are restored right after the save, before any check, so later writes
    // in the test are not cut short.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    // The partial write is reported as kIMErrFileClose. The old contents are intact and no extra
    // file is left.
    EXPECT_EQ(result, kIMErrFileClose);
    EXPECT_EQ(Read(), "previous contents\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
    // With the limit lifted, the same save succeeds and reads back as one group.
    ASSERT_EQ(IMSave(path_.c_str(), step, groups, 1), 0);
    ASSERT_EQ(Load(), 0);
    EXPECT_EQ(count_, 1);
}

}  // namespace
}  // namespace gw::engine::test
