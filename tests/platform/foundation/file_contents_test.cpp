// Whole files read into memory under a size cap: the readers of icon files,
// sidecars and the viewer all go through these.
#include "glyphwright/platform/file_contents.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "glyphwright/testing/temporary_folder.hpp"

namespace {

using gw::platform::readFileBytes;
using gw::platform::readFileContents;

TEST(FileContents, WholeFilesUpToTheCapAndNothingElse) {
    gw::testing::TemporaryFolder folder("gw-file-contents");
    const auto four = folder.write("four", std::string("\x00\x01\xfe\xff", 4));
    const auto empty = folder.write("empty", "");
    std::filesystem::create_directory(folder.path() / "folder");

    struct Case {
        std::filesystem::path path;
        std::uintmax_t cap;
        bool read;
    };
    const Case cases[] = {
        {four, 4, true},   // exactly the cap
        {four, 3, false},  // one byte over
        {empty, 0, true}, {folder.path() / "missing", 100, false}, {folder.path() / "folder", 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.filename().string() + " cap " + std::to_string(c.cap));
        const auto bytes = readFileBytes(c.path, c.cap);
        const auto text = readFileContents(c.path, c.cap);
        EXPECT_EQ(bytes.has_value(), c.read);
        EXPECT_EQ(text.has_value(), c.read);
    }
    EXPECT_EQ(readFileBytes(four, 4), (std::vector<std::uint8_t>{0x00, 0x01, 0xfe, 0xff}));
    EXPECT_EQ(readFileBytes(empty, 0), std::vector<std::uint8_t>{});
}

}  // namespace
