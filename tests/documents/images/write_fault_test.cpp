// Writes that fail part-way (a file size limit turns the write into EFBIG, as
// a full disk turns it into ENOSPC): every writer reports its error, leaves
// the file it would have replaced byte for byte as it was, and leaves no
// temporary file. The same writers under no limit publish whole files.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "glyphwright/documents/mac/MacErrors.hpp"
#include "glyphwright/documents/images/ImageWriters.hpp"
#include "glyphwright/documents/mac/MacICNS.hpp"
#include "glyphwright/documents/mac/MacResource.hpp"
#include "glyphwright/documents/windows/WinICO.hpp"
#include "glyphwright/platform/mac/os_errors.hpp"
#include "glyphwright/testing/file_size_limit.hpp"
#include "glyphwright/testing/temporary_folder.hpp"
#include "writer_environment.hpp"

namespace {

namespace fs = std::filesystem;
using gw::documents::kIcoErrWrite;
using gw::documents::kImageErrSave;
using gw::documents::kMacErrCloseRes;
using gw::documents::kMacErrCreateRes;
using gw::documents::WriteBMP;
using gw::documents::WriteGIF;
using gw::documents::WriteMacFolder;
using gw::documents::WriteMacICNS;
using gw::documents::WriteMacICNSMultiple;
using gw::documents::WriteMacResource;
using gw::documents::WritePNG;
using gw::documents::WriteTIFF;
using gw::documents::WriteTIFFMultiple;
using gw::documents::WriteWinICO;
using gw::documents::WriteWinICOMultiple;
using gw::testing::ReadFileBytes;
using gw::testing::TemporaryFolder;

// Far below what any writer produces for the document, far above nothing.
constexpr std::uint64_t kLimitBytes = 100;

struct FaultCase {
    const char* name;
    // The writer's call in the folder.
    std::function<int32_t(const fs::path& folder, const BQResourceContentArray&)> write;
    // The files that exist before and must stay as they were; the first is
    // the one the writer replaces when it succeeds.
    std::vector<std::string> kept;
    int32_t expected;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

std::string At(const fs::path& folder, const char* name) { return (folder / name).string(); }

const FaultCase kCases[] = {
    {"Bmp", [](auto& f, auto& d) { return WriteBMP(At(f, "icon_%dx%d.bmp"), d); }, {"icon_64x64.bmp"}, kImageErrSave},
    {"Gif", [](auto& f, auto& d) { return WriteGIF(At(f, "icon_%dx%d.gif"), d); }, {"icon_64x64.gif"}, kImageErrSave},
    {"Png", [](auto& f, auto& d) { return WritePNG(At(f, "icon_%dx%d.png"), d); }, {"icon_64x64.png"}, kImageErrSave},
    {"TiffPerGroup",
     [](auto& f, auto& d) { return WriteTIFFMultiple(At(f, "icon_%dx%d.tif"), d); },
     {"icon_64x64.tif"},
     kImageErrSave},
    {"MultiPageTiff",
     [](auto& f, auto& d) { return WriteTIFF(At(f, "sample.tiff"), d); },
     {"sample.tiff"},
     kImageErrSave},
    {"Icns",
     [](auto& f, auto& d) { return WriteMacICNS(At(f, "sample.icns"), d); },
     {"sample.icns"},
     gw::platform::mac::ioErr},
    {"IcnsPerGroup",
     [](auto& f, auto& d) { return WriteMacICNSMultiple(At(f, "icon_%@%dx%d.icns"), d); },
     {"icon_32x32.icns"},
     gw::platform::mac::ioErr},
    {"Ico", [](auto& f, auto& d) { return WriteWinICO(At(f, "sample.ico"), d); }, {"sample.ico"}, kIcoErrWrite},
    {"IcoPerGroup",
     [](auto& f, auto& d) { return WriteWinICOMultiple(At(f, "icon_%dx%d.ico"), d); },
     {"icon_64x64.ico"},
     kIcoErrWrite},
    // A resource file keeps its data fork; its fork and Finder information
    // live in the sidecar, which is what a failed write must not damage.
    {"ResourceFile",
     [](auto& f, auto& d) { return WriteMacResource(At(f, "sample.rsrc"), d); },
     {"._sample.rsrc", "sample.rsrc"},
     kMacErrCloseRes},
    {"FolderIcon",
     [](auto& f, auto& d) { return WriteMacFolder(At(f, "Sample Folder"), d); },
     {"Sample Folder/._Icon\r", "Sample Folder/Icon\r"},
     kMacErrCloseRes},
};

class WriteFaultTest : public ::testing::TestWithParam<FaultCase> {
protected:
    void SetUp() override {
        document = {gw::testing::MakeContent(32, 32, {2, 3}), gw::testing::MakeContent(64, 64, {2, 3})};
        fs::create_directory(folder / "Sample Folder");
        // Old files: a first save, then made distinct so that any rewrite shows.
        ASSERT_EQ(GetParam().write(folder.path(), document), 0);
        for (const std::string& name : GetParam().kept) {
            ASSERT_TRUE(fs::exists(folder / name)) << name;
            old.push_back(ReadFileBytes(folder / name));
            old.back().push_back(0x5A);
            folder.write(name, old.back());
        }
    }

    std::vector<std::string> TemporaryFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
            const std::string name = entry.path().filename().string();
            if (name.find(".gw-") != std::string::npos || name.find("spool") != std::string::npos ||
                name.find("cache") != std::string::npos) {
                names.push_back(name);
            }
        }
        return names;
    }

    TemporaryFolder folder{"gw-write-fault"};
    gw::testing::WriterEnvironment environment;
    BQResourceContentArray document;
    std::vector<std::vector<std::uint8_t>> old;
};

TEST_P(WriteFaultTest, FailedWriteIsReportedAndTheOldFileStaysWhole) {
    const FaultCase& c = GetParam();
    int32_t result = 0;
    {
        const gw::testing::ScopedFileSizeLimit limit(kLimitBytes);
        if (!limit.active()) GTEST_SKIP() << "cannot limit file sizes here";
        result = c.write(folder.path(), document);
    }
    EXPECT_EQ(result, c.expected);
    for (std::size_t i = 0; i < c.kept.size(); ++i) {
        EXPECT_EQ(ReadFileBytes(folder / c.kept[i]), old[i]) << c.kept[i];
    }
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});

    // Without the limit the same call succeeds and replaces the files.
    ASSERT_EQ(c.write(folder.path(), document), 0);
    EXPECT_NE(ReadFileBytes(folder / c.kept[0]), old[0]);
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Writers, WriteFaultTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The first save into a folder, on a disk too full for it: the folder keeps
// exactly what it held (here an empty "Sample Folder"), so no file of the
// failed write (no empty resource file, no sidecar) stays behind.
TEST(WriteFaultFirstSave, FailedWriteWithoutEarlierFilesLeavesNothingNew) {
    gw::testing::WriterEnvironment environment;
    const BQResourceContentArray document = {gw::testing::MakeContent(32, 32, {2, 3}),
                                             gw::testing::MakeContent(64, 64, {2, 3})};
    for (const FaultCase& c : kCases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder("gw-write-fault");
        fs::create_directory(folder / "Sample Folder");
        int32_t result = 0;
        {
            const gw::testing::ScopedFileSizeLimit limit(kLimitBytes);
            if (!limit.active()) GTEST_SKIP() << "cannot limit file sizes here";
            result = c.write(folder.path(), document);
        }
        EXPECT_NE(result, 0);
        std::vector<std::string> entries;
        for (const auto& entry : fs::recursive_directory_iterator(folder.path()))
            entries.push_back(fs::relative(entry.path(), folder.path()).string());
        EXPECT_EQ(entries, std::vector<std::string>{"Sample Folder"});
    }
}

TEST(WriteFaultFolderIcon, FolderMadeForTheIconIsRemovedWhenTheIconCannotBeWritten) {
    TemporaryFolder folder("gw-write-fault");
    gw::testing::WriterEnvironment environment;
    const BQResourceContentArray document = {gw::testing::MakeContent(32, 32, {3})};
    const fs::path made = folder / "Sample Folder";
    {
        const gw::testing::ScopedFileSizeLimit limit(kLimitBytes);
        if (!limit.active()) GTEST_SKIP() << "cannot limit file sizes here";
        EXPECT_EQ(WriteMacFolder(made.string(), document), kMacErrCreateRes);  // the new fork cannot be written
    }
    EXPECT_FALSE(fs::exists(made));
    EXPECT_TRUE(fs::is_empty(folder.path()));
    ASSERT_EQ(WriteMacFolder(made.string(), document), 0);
    EXPECT_TRUE(fs::exists(made / "Icon\r"));
}

}  // namespace
