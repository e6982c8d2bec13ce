// WriteWinICO, WriteWinICOMultiple and ReadWinICO on documents: file names,
// settings, eligible images, failures and merging back.
#include <gtest/gtest.h>

#include <fstream>

#include "engine_groups.hpp"
#include "glyphwright/documents/windows/WinICO.hpp"
#include "glyphwright/engine/IconEngine.h"
#include "ico_bytes_by_hand.hpp"
#include "independent_decoder.hpp"
#include "writer_environment.hpp"

namespace {

using gw::documents::CompressedTwinPath;
using gw::documents::kIcoErrNoData;
using gw::documents::kIcoErrNotIcon;
using gw::documents::kIcoErrTooShort;
using gw::documents::kIcoErrWrite;
using gw::documents::ReadWinICO;
using gw::documents::WriteData;
using gw::documents::WriteWinICO;
using gw::documents::WriteWinICOMultiple;
using gw::icotest::DirectoryEntryAt;
using gw::testing::MakeContent;

// Each test gets its own temporary folder and writer environment, and SetUp sets
// WindowsAlphaThreshold to 0.5 before any write runs.
class WinIco : public ::testing::Test {
protected:
    void SetUp() override { environment.Set("WindowsAlphaThreshold", gw::platform::Value(0.5f)); }
    // In, Exists and Bytes all resolve names inside the test's folder, so tests refer to files by
    // their bare names.
    std::string In(const std::string& name) const { return (folder.path() / name).string(); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(folder.path() / name); }
    std::vector<uint8_t> Bytes(const std::string& name) const {
        return gw::testing::ReadFileBytes(folder.path() / name);
    }

    gw::testing::TemporaryFolder folder;
    gw::testing::WriterEnvironment environment;
};

// Reads the little-endian 16-bit image count at offset 4 of the ICO header; anything shorter than
// the 6-byte header counts as 0.
uint16_t ImageCount(const std::vector<uint8_t>& file) {
    return file.size() >= 6 ? gw::icotest::Le16(file.data() + 4) : 0;
}

// CompressedTwinPath puts "_comp" before the last extension of the file name, or appends it when
// there is none: a dot in a folder name ("/a.b/file") is not an extension, and of two extensions
// ("x.tar.ico") only the last counts.
TEST_F(WinIco, CompressedTwinNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"/a/icons.ico", "/a/icons_comp.ico"},     {"/a/name_%dx%d.ico", "/a/name_%dx%d_comp.ico"},
        {"/a/noextension", "/a/noextension_comp"}, {"/a.b/file", "/a.b/file_comp"},
        {"/a/x.tar.ico", "/a/x.tar_comp.ico"},
    };
    for (auto [path, twin] : cases) EXPECT_EQ(CompressedTwinPath(path), twin);
}

TEST_F(WinIco, SaveBothWritesTheCompressedTwinToo) {
    environment.Set("WindowsCompressPNG", gw::platform::Value(true));
    environment.Set("WindowsSaveBoth", gw::platform::Value(true));
    // Two groups with images below 256 x 256 that both files hold alike.
    const BQResourceContentArray document = {MakeContent(256, 256, {2, 3}), MakeContent(32, 32, {0, 3}),
                                             MakeContent(16, 16, {2})};
    // The single write gives name.ico and its twin; the per-size write gives one file per size,
    // with twins only where the two kinds differ.
    ASSERT_EQ(WriteWinICO(In("name.ico"), document), 0);
    ASSERT_EQ(WriteWinICOMultiple(In("name_%dx%d.ico"), document), 0);
    for (const char* name :
         {"name.ico", "name_comp.ico", "name_256x256.ico", "name_256x256_comp.ico", "name_32x32.ico"}) {
        EXPECT_TRUE(Exists(name)) << name;
    }
    // The 32 x 32 group's images are the same in both kinds, so no twin is written for it.
    EXPECT_FALSE(Exists("name_32x32_comp.ico"));
    // The twin holds PNG images for the 256 x 256 group, the plain file DIB images.
    const std::vector<uint8_t> plain = Bytes("name.ico");
    const std::vector<uint8_t> compressed = Bytes("name_comp.ico");
    // Five images: the 256 group at depths 2 and 3, the 32 group at 0 and 3, and the 16 group at
    // 2, so 2 + 2 + 1.
    ASSERT_EQ(ImageCount(plain), 5);
    ASSERT_EQ(ImageCount(compressed), 5);
    EXPECT_LT(compressed.size(), plain.size());
    const auto eightBitImage = DirectoryEntryAt(compressed, 1);
    // 0x89 is the first byte of the PNG signature, while 40 in the plain file is the size of a
    // BITMAPINFOHEADER, which starts a DIB image.
    EXPECT_EQ(compressed[eightBitImage.dataOffset], 0x89);
    EXPECT_EQ(plain[DirectoryEntryAt(plain, 1).dataOffset], 40);

    // Each file of the pair is the file that the single write of its kind gives.
    environment.Set("WindowsSaveBoth", gw::platform::Value(false));
    ASSERT_EQ(WriteWinICO(In("alone_comp.ico"), document), 0);
    // With compression off, the same write gives the plain kind; the "_comp" in the earlier name
    // is only a name.
    environment.Set("WindowsCompressPNG", gw::platform::Value(false));
    ASSERT_EQ(WriteWinICO(In("alone.ico"), document), 0);
    EXPECT_EQ(compressed, Bytes("alone_comp.ico"));
    EXPECT_EQ(plain, Bytes("alone.ico"));
}

TEST_F(WinIco, EligibleImagesAndLargeGroups) {
    // Built images only: a slot with pixels but without a built image stays out.
    auto unbuilt = MakeContent(16, 16, {3});
    // FillSlot puts pixels in the 8-bit slot without building it, so this group offers only its
    // 32-bit image.
    gw::testing::FillSlot(unbuilt->groupId(), kIMDepth8Bit, gw::testing::Artwork(16, 16));
    // A fourth argument of 1 gives a group of state 1, whose images are never written: the
    // combined file holds 2 + 3 + 1 = 6.
    const BQResourceContentArray document = {MakeContent(512, 512, {0, 3}), MakeContent(48, 48, {0, 2, 3}),
                                             MakeContent(48, 48, {3}, 1), unbuilt};
    ASSERT_EQ(WriteWinICOMultiple(In("m_%dx%d.ico"), document), 0);
    // A size above 256 gets no per-size file, though the combined file still holds it.
    EXPECT_FALSE(Exists("m_512x512.ico"));
    EXPECT_EQ(ImageCount(Bytes("m_48x48.ico")), 3);  // only the normal 48 x 48 group
    EXPECT_EQ(ImageCount(Bytes("m_16x16.ico")), 1);

    ASSERT_EQ(WriteWinICO(In("all.ico"), document), 0);
    const std::vector<uint8_t> all = Bytes("all.ico");
    ASSERT_EQ(ImageCount(all), 6);
    const auto largest = DirectoryEntryAt(all, 0);  // 1-bit 512 x 512 sorts first
    // A width byte of 0 in a directory entry means 256 or more, so the real width, 512, is read
    // from the header width at offset 4 of the image data.
    EXPECT_EQ(largest.width, 0);
    EXPECT_EQ(gw::icotest::Le32(all.data() + largest.dataOffset + 4), 512u);

    // Ignoring resources drops both 512 x 512 images and the 48 x 48 1-bit image, leaving 3 of the
    // 6, and the loop checks that no 1-bit entry remains.
    environment.Set("FilesIgnoreResources", gw::platform::Value(true));
    ASSERT_EQ(WriteWinICO(In("some.ico"), document), 0);
    const std::vector<uint8_t> some = Bytes("some.ico");
    ASSERT_EQ(ImageCount(some), 3);  // 48 x 48 at 8 and 32 bits, 16 x 16 at 32 bits
    for (size_t i = 0; i < 3; ++i) EXPECT_NE(DirectoryEntryAt(some, i).bitCount, 1);
}

TEST_F(WinIco, NothingToWriteAndFailedWrites) {
    const BQResourceContentArray openDrop = {MakeContent(32, 32, {3}, 1)};
    // A document with only a state-1 group has nothing to write: the single write reports it, the
    // per-size write returns 0 with no files, and the folder stays empty.
    EXPECT_EQ(WriteWinICO(In("none.ico"), openDrop), kIcoErrNoData);
    EXPECT_EQ(WriteWinICOMultiple(In("none_%dx%d.ico"), openDrop), 0);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));

    const BQResourceContentArray document = {MakeContent(32, 32, {3})};
    // A missing parent folder fails both writers with kIcoErrWrite, while WriteData given no data
    // returns kIcoErrNoData whatever the path.
    EXPECT_EQ(WriteWinICO(In("missing/folder.ico"), document), kIcoErrWrite);
    EXPECT_EQ(WriteWinICOMultiple(In("missing/f_%dx%d.ico"), document), kIcoErrWrite);
    EXPECT_EQ(WriteData(std::nullopt, In("x.ico"), 0, 0), kIcoErrNoData);

    // A folder in the way of the file: reported, and the folder stays.
    std::filesystem::create_directories(folder.path() / "taken.ico" / "inside");
    EXPECT_EQ(WriteWinICO(In("taken.ico"), document), kIcoErrWrite);
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "taken.ico" / "inside"));
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before ReadWinICO opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST_F(WinIco, ReaderHeaderResults) {
    BQResourceContentArray document;
    bool changed = true;
    // A missing file and a 20-byte file both count as too short, and changed ends false even on
    // failure.
    EXPECT_EQ(ReadWinICO(In("missing.ico"), document, &changed), kIcoErrTooShort);
    EXPECT_FALSE(changed);
    WriteBytes(In("short.ico"), std::vector<uint8_t>(20, 0));
    EXPECT_EQ(ReadWinICO(In("short.ico"), document, &changed), kIcoErrTooShort);
    std::vector<uint8_t> cursor(24, 0);
    // Byte 2 holds the header's type; 2 marks a cursor, which is refused, while type 1 with a
    // count of 0 reads without error.
    cursor[2] = 2;
    WriteBytes(In("cursor.ico"), cursor);
    EXPECT_EQ(ReadWinICO(In("cursor.ico"), document, &changed), kIcoErrNotIcon);
    std::vector<uint8_t> empty(24, 0);
    empty[2] = 1;
    WriteBytes(In("empty.ico"), empty);
    // changed is reset to true so that the false after the read shows the reader writes it.
    changed = true;
    EXPECT_EQ(ReadWinICO(In("empty.ico"), document, &changed), 0);
    EXPECT_FALSE(changed);
    EXPECT_TRUE(document.empty());
}

TEST_F(WinIco, ReadingMergesIntoTheDocument) {
    // FilesUnknownType 1 lets the reader add a group for an image with no matching group; 2
    // ignores such images, as the end of the test shows.
    environment.Set("FilesUnknownType", gw::platform::Value(int64_t{1}));
    const BQResourceContentArray source = {MakeContent(64, 64, {2}), MakeContent(32, 32, {3})};
    ASSERT_EQ(WriteWinICO(In("in.ico"), source), 0);

    // A 32 x 32 group of state 1 does not take the image; a new one of state 0 does.
    BQResourceContentArray document = {MakeContent(32, 32, {3}, 1)};
    bool changed = false;
    ASSERT_EQ(ReadWinICO(In("in.ico"), document, &changed), 0);
    EXPECT_TRUE(changed);
    // The state-1 group, then a new 64 group and a new state-0 32 group, appended in the file's
    // order.
    ASSERT_EQ(document.size(), 3u);
    IMResourceGroup* added64 = document[1]->groupId();
    EXPECT_EQ(IMResourceGroupWidth(added64), 64);
    EXPECT_EQ(IMResourceGroupState(added64), 0);
    EXPECT_TRUE(IMResourceIsValid(added64, kIMDepth8Bit));
    EXPECT_FALSE(IMResourceIsValid(added64, kIMDepth32Bit));
    // The 8-bit image's palette reads back as the engine's Win8Bit table of 768 bytes, which is
    // 256 entries of 3 bytes.
    EXPECT_EQ(std::vector<uint8_t>(IMResourceColors(added64, 2), IMResourceColors(added64, 2) + 768),
              std::vector<uint8_t>(gw::engine::Win8Bit, gw::engine::Win8Bit + 768));
    EXPECT_EQ(IMResourceGroupState(document[2]->groupId()), 0);

    // Into an existing valid slot: pixels replaced, structure unchanged.
    const size_t size = static_cast<size_t>(IMResourceGroupPixelsSize(added64));
    // Marks the existing slot so the second read can be seen to replace its pixels; adding no
    // group leaves changed false.
    std::fill(IMResourcePixels(added64, 2), IMResourcePixels(added64, 2) + size, 0x5a);
    changed = true;
    ASSERT_EQ(ReadWinICO(In("in.ico"), document, &changed), 0);
    EXPECT_FALSE(changed);
    EXPECT_EQ(document.size(), 3u);
    EXPECT_NE(IMResourcePixels(added64, 2)[0], 0x5a);

    // With the setting at ignore, nothing new enters.
    environment.Set("FilesUnknownType", gw::platform::Value(int64_t{2}));
    BQResourceContentArray untouched;
    ASSERT_EQ(ReadWinICO(In("in.ico"), untouched, &changed), 0);
    EXPECT_TRUE(untouched.empty());
    EXPECT_FALSE(changed);
}

TEST_F(WinIco, CompressedPaletteImagesReadBackWithoutLosingTheSlot) {
    environment.Set("FilesUnknownType", gw::platform::Value(int64_t{1}));
    environment.Set("WindowsCompressPNG", gw::platform::Value(true));
    BQResourceContentArray document = {MakeContent(256, 256, {1, 2, 3})};
    IMResourceGroup* group = document[0]->groupId();
    std::vector<std::vector<uint8_t>> mapped(3);
    // The two palette slots are mapped from the artwork and kept by depth (mapped[0] stays
    // unused), so that after the PNG write and read both slots still have pixels equal to these
    // and the 32-bit pixels are unchanged.
    for (int32_t depth = 1; depth <= 2; ++depth) {
        mapped[static_cast<size_t>(depth)].resize(static_cast<size_t>(IMResourceGroupPixelsSize(group)));
        ASSERT_EQ(IMMapPixels(group, depth, mapped[static_cast<size_t>(depth)].data(), 127), 0);
    }
    const std::vector<uint8_t> original(IMResourcePixels(group, 3), IMResourcePixels(group, 3) + 256 * 256 * 4);
    ASSERT_EQ(WriteWinICO(In("png.ico"), document), 0);

    bool changed = true;
    ASSERT_EQ(ReadWinICO(In("png.ico"), document, &changed), 0);
    EXPECT_FALSE(changed);
    for (int32_t depth = 1; depth <= 2; ++depth) {
        SCOPED_TRACE(depth);
        const uint8_t* pixels = IMResourcePixels(group, depth);
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + 256 * 256 * 4), mapped[static_cast<size_t>(depth)]);
    }
    EXPECT_EQ(std::vector<uint8_t>(IMResourcePixels(group, 3), IMResourcePixels(group, 3) + original.size()), original);
}

}  // namespace
