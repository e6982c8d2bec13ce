/*
 * Checks that ConvertPathToFSSpec resolves an existing path to a spec with matching name and path,
 * and that it reports a missing file, an empty path and a create inside missing folders as
 * distinct errors. When it creates a new file, the file is empty and carries the given type and
 * creator. An existing file is left untouched even with the create flag. ReplaceFileContents must
 * fail in a missing folder or over a directory, leaving the directory in place, and write the
 * bytes otherwise. Each test works in its own temporary folder.
 */
#include "glyphwright/documents/mac/ConvertPathToFSSpec.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "glyphwright/documents/mac/MacErrors.hpp"
#include "glyphwright/platform/mac/file_replace.hpp"
#include "glyphwright/testing/temporary_folder.hpp"

namespace gw::documents {
namespace {

namespace fs = std::filesystem;

class ConvertPathTest : public ::testing::Test {
protected:
    gw::testing::TemporaryFolder temporary_{"gw-fsspec"};
    // Declared after temporary_ so it binds to the folder's path once that member is built;
    // swapping the two would bind it to an object not yet constructed.
    const fs::path& folder_ = temporary_.path();
};

TEST_F(ConvertPathTest, ExistingMissingAndCreatedFiles) {
    std::ofstream(folder_ / "there") << "data";
    gw::platform::mac::FSSpec fileSpec;
    ASSERT_EQ(ConvertPathToFSSpec((folder_ / "there").string(), false, nullptr, &fileSpec), 0);
    EXPECT_EQ(fileSpec.name, "there");
    EXPECT_EQ(gw::platform::mac::PathOfFSSpec(fileSpec), folder_ / "there");

    EXPECT_EQ(ConvertPathToFSSpec((folder_ / "absent").string(), false, nullptr, &fileSpec), kMacErrNoFile);
    EXPECT_FALSE(fs::exists(folder_ / "absent"));
    EXPECT_EQ(ConvertPathToFSSpec("", true, nullptr, &fileSpec), kMacErrURL);
    EXPECT_EQ(ConvertPathToFSSpec((folder_ / "no" / "such" / "x").string(), true, nullptr, &fileSpec),
              kMacErrCreateFile);

    const BQFileAttributes attributes{0x52535243u /* RSRC */, 0x476C7772u /* Glwr */};
    ASSERT_EQ(ConvertPathToFSSpec((folder_ / "new").string(), true, &attributes, &fileSpec), 0);
    // A created file starts with no bytes; only its type and creator come from attributes.
    EXPECT_EQ(fs::file_size(folder_ / "new"), 0u);
    gw::platform::mac::FInfo info;
    ASSERT_EQ(gw::platform::mac::FSpGetFInfo(fileSpec, &info), gw::platform::mac::noErr);
    EXPECT_EQ(info.fdType, 0x52535243u);
    EXPECT_EQ(info.fdCreator, 0x476C7772u);
}

TEST_F(ConvertPathTest, ExistingFileKeepsItsContentsWithTheCreateFlag) {
    std::ofstream(folder_ / "text") << "keep me";
    gw::platform::mac::FSSpec fileSpec;
    const BQFileAttributes attributes{0x52535243u, 0x476C7772u};
    ASSERT_EQ(ConvertPathToFSSpec((folder_ / "text").string(), true, &attributes, &fileSpec), 0);
    // 7 is the length of "keep me": the create flag must not truncate or rewrite an existing file.
    EXPECT_EQ(fs::file_size(folder_ / "text"), 7u);
    EXPECT_FALSE(fs::exists(folder_ / "._text")) << "attributes apply to new files only";
}

TEST_F(ConvertPathTest, FailedReplacementIsReported) {
    const std::vector<std::uint8_t> bytes = {1, 2, 3};
    EXPECT_NE(gw::platform::mac::ReplaceFileContents(folder_ / "missing" / "file", bytes), 0);
    fs::create_directories(folder_ / "taken" / "child");
    EXPECT_NE(gw::platform::mac::ReplaceFileContents(folder_ / "taken", bytes), 0);
    EXPECT_TRUE(fs::is_directory(folder_ / "taken" / "child"));
    EXPECT_EQ(gw::platform::mac::ReplaceFileContents(folder_ / "fine", bytes), 0);
    EXPECT_EQ(fs::file_size(folder_ / "fine"), 3u);
}

}  // namespace
}  // namespace gw::documents
