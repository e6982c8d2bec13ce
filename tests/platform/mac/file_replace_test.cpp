#include "glyphwright/platform/mac/file_replace.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "temporary_folder.hpp"

namespace gw::mac {
namespace {

namespace fs = std::filesystem;

class FileReplaceTest : public ::testing::Test {
 protected:
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::size_t EntryCount() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder_), {})); }
  gw::mactest::TemporaryFolder temporary_{"gw-replace"};
  const fs::path& folder_ = temporary_.path();
};

TEST_F(FileReplaceTest, ReplacesContentsAndKeepsPermissions) {
  const auto file = folder_ / "a 100% name.icns";
  std::ofstream(file) << "old contents that are longer";
  ::chmod(file.c_str(), 0640);
  const std::string text = "new";
  ASSERT_EQ(ReplaceFileContents(file, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}), noErr);
  EXPECT_EQ(Read(file), "new");
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(EntryCount(), 1u) << "no temporary file is left";
}

TEST_F(FileReplaceTest, FailuresAreReportedAndLeaveTheOldFileWhole) {
  EXPECT_EQ(ReplaceFileContents(folder_ / "missing" / "x.icns", {}), fnfErr);

  const auto file = folder_ / "keep.icns";
  std::ofstream(file) << "old";
  EXPECT_EQ(ReplaceFileUsing(file, [](const fs::path&) { return false; }), ioErr);
  EXPECT_EQ(Read(file), "old");
  EXPECT_EQ(EntryCount(), 1u);

  if (::geteuid() != 0) {
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(ReplaceFileContents(file, {}), afpAccessDenied);
    EXPECT_EQ(Read(file), "old");
  }
}

TEST_F(FileReplaceTest, LinkedFileIsReplacedAndTheLinkKept) {
  const auto file = folder_ / "real.icns";
  const auto link = folder_ / "link.icns";
  std::ofstream(file) << "old";
  fs::create_symlink(file.filename(), link);
  const std::string text = "through the link";
  ASSERT_EQ(ReplaceFileContents(link, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}), noErr);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Read(file), text);
  ASSERT_EQ(ReplaceFileUsing(link,
                             [](const fs::path& temporary) {
                               std::ofstream(temporary) << "by a codec";
                               return true;
                             }),
            noErr);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Read(file), "by a codec");
  EXPECT_EQ(EntryCount(), 2u);

  // A dangling link is replaced itself.
  const auto dangling = folder_ / "dangling.icns";
  fs::create_symlink("nowhere/missing.icns", dangling);
  ASSERT_EQ(ReplaceFileContents(dangling, {}), noErr);
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dangling)));
}

TEST_F(FileReplaceTest, FilesThatCannotBeWrittenInPlaceAreNotReplaced) {
  const auto folderTarget = folder_ / "a folder.icns";
  fs::create_directories(folderTarget / "inside");
  EXPECT_NE(ReplaceFileContents(folderTarget, {}), noErr);
  EXPECT_TRUE(fs::exists(folderTarget / "inside"));
  if (::geteuid() != 0) {
    const auto readOnly = folder_ / "read-only.icns";
    std::ofstream(readOnly) << "old";
    fs::permissions(readOnly, fs::perms::owner_read);
    EXPECT_EQ(ReplaceFileContents(readOnly, {}), afpAccessDenied);
    EXPECT_EQ(Read(readOnly), "old");
  }
  EXPECT_EQ(EntryCount(), ::geteuid() != 0 ? 2u : 1u) << "no temporary file is left";
}

TEST_F(FileReplaceTest, WriterCallbackFillsTheTemporaryFile) {
  const auto file = folder_ / "image.png";
  ASSERT_EQ(ReplaceFileUsing(file,
                             [](const fs::path& temporary) {
                               std::ofstream(temporary) << "written";
                               return true;
                             }),
            noErr);
  EXPECT_EQ(Read(file), "written");
}

}  // namespace
}  // namespace gw::mac
