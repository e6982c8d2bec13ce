/*
 * Checks the resource file layer over a plain file system. Resource forks and Finder info live in
 * AppleDouble sidecars whose names prefix the file or folder name with "._", and files are
 * addressed through FSSpec values made of a directory id and a name. The tests create and open
 * forks, add, remove and discard resources, and read and set catalog and Finder info. They also
 * check that sidecars keep bytes the update does not touch, that links standing in their place are
 * replaced rather than followed, and that oversized sidecars are left alone. Each test works in
 * its own temporary folder.
 */
#include "glyphwright/platform/mac/resource_file.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "glyphwright/platform/mac/file_manager.hpp"
#include "glyphwright/testing/temporary_folder.hpp"

namespace gw::platform::mac {
namespace {

namespace fs = std::filesystem;

class ResourceFileTest : public ::testing::Test {
protected:
    // Reads a whole file as bytes; a file that cannot be opened gives an empty string.
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    FSSpec FileIn(const std::string& name) {
        FSSpec fileSpec;
        // The parent id comes from the fixture's folder, so every name is looked up there.
        fileSpec.parID = DirectoryIdForPath(folder_);
        fileSpec.name = name;
        return fileSpec;
    }
    gw::testing::TemporaryFolder temporary_{"gw-rsrc"};
    // Binds to the path held by temporary_, which must stay declared first so that it is built
    // before this reference is taken.
    const fs::path& folder_ = temporary_.path();
};

TEST_F(ResourceFileTest, CreateOpenAddCloseKeepsTheDataFork) {
    const auto file = folder_ / "notes.txt";
    std::ofstream(file) << "plain text";
    const FSSpec fileSpec = FileIn("notes.txt");
    ASSERT_EQ(FSpCreateResFile(fileSpec, FourCC("Glwr"), FourCC("RSRC"), 0), noErr);
    // A second create of the same file is refused with dupFNErr.
    EXPECT_EQ(FSpCreateResFile(fileSpec, FourCC("Glwr"), FourCC("RSRC"), 0), dupFNErr);

    OSErr error = noErr;
    auto resources = ResourceFile::Open(fileSpec, fsRdWrPerm, &error);
    ASSERT_TRUE(resources) << error;
    const std::vector<std::uint8_t> data = {1, 2, 3};
    ASSERT_EQ(resources->AddResource(FourCC("icns"), -16455, "name", data), noErr);
    // A second resource with the same type and id is refused.
    EXPECT_EQ(resources->AddResource(FourCC("icns"), -16455, "name", data), addResFailed);
    ASSERT_EQ(resources->Close(), noErr);

    // Adding resources leaves the data fork untouched; the fork is written to the ._notes.txt
    // sidecar.
    EXPECT_EQ(Read(file), "plain text");
    EXPECT_TRUE(fs::exists(folder_ / "._notes.txt"));
    auto reader = ResourceFile::Open(fileSpec, fsRdPerm, &error);
    ASSERT_TRUE(reader);
    ASSERT_NE(reader->Get1Resource(FourCC("icns"), -16455), nullptr);
    EXPECT_EQ(reader->Get1Resource(FourCC("icns"), -16455)->data, data);
    // A fork opened with fsRdPerm refuses both adds and removes.
    EXPECT_EQ(reader->AddResource(FourCC("ICN#"), 1, std::nullopt, data), addResFailed) << "read-only";
    EXPECT_EQ(reader->RemoveResource(FourCC("icns"), -16455), rmvResFailed) << "read-only";
}

TEST_F(ResourceFileTest, CreateMakesAMissingFileWithTypeAndCreator) {
    const FSSpec fileSpec = FileIn("new.rsrc");
    ASSERT_EQ(FSpCreateResFile(fileSpec, FourCC("Glwr"), FourCC("RSRC"), 0), noErr);
    // A missing file is created empty, and its type and creator can be read back through
    // FSpGetFInfo.
    EXPECT_EQ(fs::file_size(folder_ / "new.rsrc"), 0u);
    FInfo info;
    ASSERT_EQ(FSpGetFInfo(fileSpec, &info), noErr);
    EXPECT_EQ(info.fdType, FourCC("RSRC"));
    EXPECT_EQ(info.fdCreator, FourCC("Glwr"));
}

TEST_F(ResourceFileTest, OpenReportsMissingAndDamagedForks) {
    OSErr error = noErr;
    // The errors distinguish an absent file (fnfErr), a file with no fork (eofErr) and a fork
    // whose map cannot be read (mapReadErr).
    EXPECT_FALSE(ResourceFile::Open(FileIn("absent"), fsRdPerm, &error));
    EXPECT_EQ(error, fnfErr);
    std::ofstream(folder_ / "plain") << "x";
    EXPECT_FALSE(ResourceFile::Open(FileIn("plain"), fsRdPerm, &error));
    EXPECT_EQ(error, eofErr);
    const std::vector<std::uint8_t> garbage(40, 0xEE);
    // Forty bytes of filler written as the fork fail to parse as a resource map.
    ASSERT_EQ(WriteResourceFork(folder_ / "plain", garbage), noErr);
    EXPECT_FALSE(ResourceFile::Open(FileIn("plain"), fsRdPerm, &error));
    EXPECT_EQ(error, mapReadErr);

    // A folder has no resource fork to open or create.
    fs::create_directories(folder_ / "folder");
    EXPECT_FALSE(ResourceFile::Open(FileIn("folder"), fsRdPerm, &error));
    EXPECT_EQ(error, notAFileErr);
    EXPECT_EQ(FSpCreateResFile(FileIn("folder"), FourCC("Glwr"), FourCC("RSRC"), 0), notAFileErr);
    // The refused create leaves no sidecar behind.
    EXPECT_FALSE(fs::exists(folder_ / "._folder"));
}

TEST_F(ResourceFileTest, DiscardedChangesLeaveTheForkAsItWas) {
    std::ofstream(folder_ / "icon") << "";
    const FSSpec fileSpec = FileIn("icon");
    // Zero type and creator are accepted on an existing empty file.
    ASSERT_EQ(FSpCreateResFile(fileSpec, 0, 0, 0), noErr);
    OSErr error = noErr;
    {
        auto file = ResourceFile::Open(fileSpec, fsRdWrPerm, &error);
        ASSERT_EQ(file->AddResource(FourCC("icns"), -16455, std::nullopt, std::vector<std::uint8_t>{7}), noErr);
        ASSERT_EQ(file->Close(), noErr);
    }
    {
        auto file = ResourceFile::Open(fileSpec, fsRdWrPerm, &error);
        ASSERT_EQ(file->RemoveResource(FourCC("icns"), -16455), noErr);
        // Discarding drops the pending removal, so the resource is still present after Close.
        file->DiscardChanges();
        ASSERT_EQ(file->Close(), noErr);
    }
    auto file = ResourceFile::Open(fileSpec, fsRdPerm, &error);
    ASSERT_NE(file->Get1Resource(FourCC("icns"), -16455), nullptr);
    // A read-only open answers a data change with wPrErr.
    EXPECT_EQ(file->ChangeResourceData(FourCC("icns"), -16455, std::vector<std::uint8_t>{1}), wPrErr);
}

TEST_F(ResourceFileTest, FinderFlagsOfFilesAndFoldersLiveInTheParentsSidecars) {
    const auto inner = folder_ / "Icons";
    fs::create_directories(inner);
    std::ofstream(inner / "Icon\r") << "";
    CatInfo info;
    // The folder itself, asked for by its own id and an empty name.
    const std::int32_t innerId = DirectoryIdForPath(inner);
    // Asked for by its own id and an empty name, the folder reports its parent's id and its own
    // name, which together address its entry in the parent.
    ASSERT_EQ(PBGetCatInfoSync(kLocalVolume, innerId, "", &info), noErr);
    EXPECT_TRUE(info.isFolder);
    EXPECT_EQ(info.dirID, DirectoryIdForPath(folder_));
    EXPECT_EQ(info.name, "Icons");
    info.finderInfo.setFlags(kHasCustomIcon);
    // The folder's flags are stored in the parent's sidecar ._Icons.
    ASSERT_EQ(PBSetCatInfoSync(kLocalVolume, info.dirID, info.name, info), noErr);
    EXPECT_TRUE(fs::exists(folder_ / "._Icons"));

    ASSERT_EQ(PBGetCatInfoSync(kLocalVolume, innerId, "Icon\r", &info), noErr);
    EXPECT_FALSE(info.isFolder);
    info.finderInfo.setFlags(kIsInvisible);
    // A file's flags go to the sidecar beside it, inside the folder.
    ASSERT_EQ(PBSetCatInfoSync(kLocalVolume, innerId, "Icon\r", info), noErr);
    EXPECT_TRUE(fs::exists(inner / "._Icon\r"));

    FinderInfo folderInfo;
    ASSERT_EQ(GetFinderInfo(inner, &folderInfo), noErr);
    // Reading the folder's path returns only the flag set on the folder, not the one set on the
    // file inside it.
    EXPECT_EQ(folderInfo.flags(), kHasCustomIcon);
    // A missing name in a known folder gives fnfErr, while an id that names no directory gives
    // dirNFErr.
    EXPECT_EQ(PBGetCatInfoSync(kLocalVolume, innerId, "missing", &info), fnfErr);
    EXPECT_EQ(PBGetCatInfoSync(kLocalVolume, 0x7FFFFFF0, "", &info), dirNFErr);
}

TEST_F(ResourceFileTest, FinderInfoUpdateKeepsForeignSidecarBytes) {
    const auto file = folder_ / "doc";
    std::ofstream(file) << "";
    AppleDouble sidecar;
    std::vector<std::uint8_t> finder(40, 0);
    finder[35] = 0x5A;  // extended attributes after the 32 Finder bytes
    sidecar.Set(kAppleDoubleFinderInfo, finder);
    // An extra entry with its own bytes must come through the update unchanged.
    sidecar.Set(12, {4, 5, 6});
    const auto bytes = sidecar.Bytes();
    std::ofstream(SidecarPath(file), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    FinderInfo info;
    ASSERT_EQ(GetFinderInfo(file, &info), noErr);
    info.setFlags(kHasCustomIcon);
    ASSERT_EQ(SetFinderInfo(file, info), noErr);

    const auto text = Read(SidecarPath(file));
    auto back = AppleDouble::Parse(std::vector<std::uint8_t>(text.begin(), text.end()));
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->Find(kAppleDoubleFinderInfo)->data.size(), 40u);
    // Byte 35, past the 32 Finder bytes, is kept, and the custom icon flag lands in byte 8 as
    // 0x04.
    EXPECT_EQ(back->Find(kAppleDoubleFinderInfo)->data[35], 0x5A);
    EXPECT_EQ(back->Find(kAppleDoubleFinderInfo)->data[8], 0x04);
    EXPECT_EQ(back->Find(12)->data, (std::vector<std::uint8_t>{4, 5, 6}));
}

// A sidecar is a file of ours beside the user's: a link in its place is
// neither read nor written through, only replaced.
TEST_F(ResourceFileTest, LinkInPlaceOfASidecarIsReplacedNotFollowed) {
    const auto file = folder_ / "doc";
    std::ofstream(file) << "data";
    const auto elsewhere = folder_ / "elsewhere";
    std::ofstream(elsewhere) << "not to be touched";
    // The link is relative and names its target by file name within the same folder.
    fs::create_symlink(elsewhere.filename(), SidecarPath(file));

    FinderInfo info;
    ASSERT_EQ(GetFinderInfo(file, &info), noErr);
    // The link is not read through, so the flags start at zero.
    EXPECT_EQ(info.flags(), 0);
    info.setFlags(kHasCustomIcon);
    ASSERT_EQ(SetFinderInfo(file, info), noErr);
    EXPECT_EQ(Read(elsewhere), "not to be touched");
    // Setting the flags replaced the link with a regular sidecar, which now holds the flag.
    EXPECT_FALSE(fs::is_symlink(SidecarPath(file)));
    ASSERT_EQ(GetFinderInfo(file, &info), noErr);
    EXPECT_EQ(info.flags(), kHasCustomIcon);
}

TEST_F(ResourceFileTest, SidecarTooLargeToReadIsLeftAlone) {
    const auto file = folder_ / "big";
    std::ofstream(file) << "data";
    std::ofstream(SidecarPath(file)) << "";
    // The sparse file takes no disk space yet is one byte too large to read.
    fs::resize_file(SidecarPath(file), kMaxAppleDoubleBytes + 1);  // sparse
    FinderInfo info;
    // Reading the info, setting it and writing the fork all fail with ioErr, and the sidecar keeps
    // its size.
    EXPECT_EQ(GetFinderInfo(file, &info), ioErr);
    EXPECT_EQ(SetFinderInfo(file, info), ioErr);
    EXPECT_EQ(WriteResourceFork(file, std::vector<std::uint8_t>(300, 0)), ioErr);
    EXPECT_EQ(fs::file_size(SidecarPath(file)), kMaxAppleDoubleBytes + 1);
}

}  // namespace
}  // namespace gw::platform::mac
