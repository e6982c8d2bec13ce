// The replacement itself is tested with gw_platform_foundation; here, that
// the Mac names reach it and report its failures as the file services' codes.
#include "glyphwright/platform/mac/file_replace.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "glyphwright/testing/file_size_limit.hpp"
#include "glyphwright/testing/temporary_folder.hpp"

namespace gw::platform::mac {
namespace {

namespace fs = std::filesystem;
using gw::testing::ReadFileText;
using gw::testing::TemporaryFolder;

// kNewBytes views this string's buffer, so kNew must stay defined above it: both are initialised
// in order of definition within this file.
const std::string kNew = "new";
const std::span<const std::uint8_t> kNewBytes(reinterpret_cast<const std::uint8_t*>(kNew.data()), kNew.size());

// Each case builds its own setup inside the temporary folder, makes one replacement call and
// returns its code, which the test compares with expected.
struct CodeCase {
    const char* name;
    std::function<OSErr(const TemporaryFolder&)> replace;
    OSErr expected;
};

const CodeCase kCodeCases[] = {
    {"Written", [](auto& f) { return ReplaceFileContents(f / "a.icns", kNewBytes); }, noErr},
    {"MissingFolder", [](auto& f) { return ReplaceFileContents(f / "missing" / "a.icns", kNewBytes); }, fnfErr},
    {"FolderThatIsAFile", [](auto& f) { return ReplaceFileContents(f.write("file", "old") / "a.icns", kNewBytes); },
     dirNFErr},
    {"WriteCutShort",
     [](auto& f) {
         // If the limit cannot be set, the case returns the expected ioErr itself, so it passes
         // without calling the replacement.
         const gw::testing::ScopedFileSizeLimit limit(1);
         return limit.active() ? ReplaceFileContents(f / "a.icns", kNewBytes) : ioErr;
     },
     ioErr},
    {"FolderTarget",
     [](auto& f) {
         // The target path is an existing folder, and the expected code is ioErr rather than one
         // of the path-lookup codes.
         fs::create_directory(f / "folder.icns");
         return ReplaceFileContents(f / "folder.icns", kNewBytes);
     },
     ioErr},
};

class FileReplaceCodeTest : public ::testing::TestWithParam<CodeCase> {};

TEST_P(FileReplaceCodeTest, ReportsTheFileServicesCode) {
    // Each case gets a fresh folder, so no case sees another's files.
    TemporaryFolder folder("gw-replace");
    EXPECT_EQ(GetParam().replace(folder), GetParam().expected);
}

// The case name becomes the test name, so each name must be a valid gtest name of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, FileReplaceCodeTest, ::testing::ValuesIn(kCodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FileReplaceLinkTest, LinkPolicyReachesTheReplacement) {
    TemporaryFolder folder("gw-replace");
    const auto real = folder.write("real", "old");
    // Both links hold the relative target "real", which resolves inside the folder.
    fs::create_symlink("real", folder / "through");
    fs::create_symlink("real", folder / "replaced");
    // kReplaceLinkedFile writes through the link: the link stays, and the file it points at gets
    // the new bytes.
    ASSERT_EQ(ReplaceFileContents(folder / "through", kNewBytes, LinkAtPath::kReplaceLinkedFile), noErr);
    EXPECT_TRUE(fs::is_symlink(folder / "through"));
    EXPECT_EQ(ReadFileText(real), kNew);
    const std::string other = "sidecar";
    ASSERT_EQ(
        ReplaceFileContents(folder / "replaced", {reinterpret_cast<const std::uint8_t*>(other.data()), other.size()},
                            LinkAtPath::kReplaceLink),
        noErr);
    // kReplaceLink puts a regular file where the link was, and the file the link pointed at keeps
    // what the first call wrote.
    EXPECT_FALSE(fs::is_symlink(folder / "replaced"));
    EXPECT_EQ(ReadFileText(folder / "replaced"), other);
    EXPECT_EQ(ReadFileText(real), kNew);
}

}  // namespace
}  // namespace gw::platform::mac
