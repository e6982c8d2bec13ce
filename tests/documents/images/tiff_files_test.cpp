// The TIFF files of a save, read directory by directory: a group's own file
// keeps the tags and layout it has always had, the pages of the multi-page
// file are the very strips of the groups' files, and one save encodes each
// slot's image once for both.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "glyphwright/documents/SaveContext.hpp"
#include "glyphwright/documents/images/ImageWriters.hpp"
#include "glyphwright/testing/temporary_folder.hpp"
#include "writer_environment.hpp"

namespace gw::documents {

namespace {

// One directory entry as read back from the file. Equality compares type, count, values and text
// together, so an expected entry has to match the count too and leave whichever of values or text
// its type does not use empty.
struct TiffEntry {
    uint16_t type = 0;
    uint32_t count = 0;
    std::vector<uint32_t> values;  // shorts and longs; a rational as numerator, denominator
    std::string text;              // ASCII with its terminating zero
    bool operator==(const TiffEntry&) const = default;
};

// One image file directory: the offset it starts at, its entries keyed by tag, and the bytes of
// all its strips joined in offset order.
struct TiffDirectory {
    uint32_t offset = 0;
    std::map<uint16_t, TiffEntry> entries;
    std::vector<uint8_t> strips;  // every strip's bytes in order
};

// The directories of a little-endian classic TIFF, failing the test on any
// offset outside the file.
std::vector<TiffDirectory> ReadDirectories(const std::vector<uint8_t>& bytes) {
    // Reads little-endian and throws out_of_range past the end of the file. The catch below turns
    // that into a test failure. u32 is built from two u16 reads, so each half is bounds-checked.
    const auto u16 = [&](uint64_t at) -> uint32_t {
        if (at + 2 > bytes.size()) throw std::out_of_range("u16");
        return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8;
    };
    const auto u32 = [&](uint64_t at) { return u16(at) | u16(at + 2) << 16; };
    std::vector<TiffDirectory> directories;
    // Only the "II" byte order and the magic number 42 are accepted. A file shorter than the
    // 8-byte header fails here before any offset is read.
    if (bytes.size() < 8 || bytes[0] != 'I' || bytes[1] != 'I' || u16(2) != 42) {
        ADD_FAILURE() << "not a little-endian TIFF";
        return directories;
    }
    try {
        // Follows the chain of next-directory offsets, starting from the one at byte 4 of the
        // header. It stops at a zero offset or after 100 directories, so a chain that loops back
        // cannot run forever.
        for (uint32_t offset = u32(4); offset != 0 && directories.size() < 100;) {
            TiffDirectory& directory = directories.emplace_back();
            directory.offset = offset;
            const uint32_t count = u16(offset);
            for (uint32_t i = 0; i < count; ++i) {
                // Each 12-byte entry follows the directory's 2-byte count and holds the tag, type,
                // count, and either the value or an offset to it.
                const uint64_t at = offset + 2 + 12 * uint64_t{i};
                TiffEntry entry;
                entry.type = static_cast<uint16_t>(u16(at + 2));
                entry.count = u32(at + 4);
                // Bytes per value by TIFF type code: SHORT (3) is 2, RATIONAL (5) is 8, ASCII (2)
                // is 1, and any other type is read as 4.
                const uint32_t size = entry.type == 3 ? 2 : entry.type == 5 ? 8 : entry.type == 2 ? 1 : 4;
                // Values that fit in 4 bytes sit in the entry itself, otherwise the entry holds
                // their offset. For example, tag 259 with one short is read inline, while tag 258
                // with four shorts (8 bytes) is read from elsewhere.
                const uint64_t data = uint64_t{size} * entry.count <= 4 ? at + 8 : u32(at + 8);
                if (entry.type == 2) {
                    if (data + entry.count > bytes.size()) throw std::out_of_range("text");
                    entry.text.assign(bytes.begin() + static_cast<long>(data),
                                      bytes.begin() + static_cast<long>(data + entry.count));
                } else {
                    // A rational yields two longs, numerator then denominator. Shorts are read 2
                    // bytes apart and every other non-ASCII type 4 bytes apart.
                    for (uint32_t k = 0; k < entry.count * (entry.type == 5 ? 2 : 1); ++k)
                        entry.values.push_back(entry.type == 3 ? u16(data + 2 * k) : u32(data + 4 * k));
                }
                // A tag that appears twice in one directory keeps only its last entry.
                directory.entries[static_cast<uint16_t>(u16(at))] = entry;
            }
            // map::at throws out_of_range for a directory without StripOffsets (273) or
            // StripByteCounts (279), which the catch reports as a bad TIFF.
            const auto& offsets = directory.entries.at(273).values;
            const auto& sizes = directory.entries.at(279).values;
            if (offsets.size() != sizes.size()) throw std::out_of_range("strip counts differ");
            for (size_t s = 0; s < offsets.size(); ++s) {
                // The bounds check is done in 64 bits so that offset plus size cannot wrap around.
                if (uint64_t{offsets[s]} + sizes[s] > bytes.size()) throw std::out_of_range("strip");
                directory.strips.insert(directory.strips.end(), bytes.begin() + offsets[s],
                                        bytes.begin() + offsets[s] + sizes[s]);
            }
            // The next directory's offset is stored right after the last entry.
            offset = u32(offset + 2 + 12 * uint64_t{count});
        }
    } catch (const std::exception& error) {
        ADD_FAILURE() << "bad TIFF: " << error.what();
    }
    return directories;
}

// Builders for expected entries, using the same type codes ReadDirectories decodes. Rational
// always has denominator 1, so a whole number of pixels per inch.
TiffEntry Shorts(std::vector<uint32_t> values) { return {3, static_cast<uint32_t>(values.size()), values, ""}; }
TiffEntry Long(uint32_t value) { return {4, 1, {value}, ""}; }
TiffEntry Rational(uint32_t value) { return {5, 1, {value, 1}, ""}; }

// The tags of every image but its strips' places and sizes.
std::map<uint16_t, TiffEntry> ExpectedTags(uint32_t width, uint32_t height, uint32_t rowsPerStrip,
                                           uint32_t pixelsPerInch) {
    // Seventeen tags whose values do not depend on where the strips land. The multi-page test
    // overrides 254 and adds 285 (page name) and 297 (page number).
    return {{254, Long(0)},
            {256, Shorts({width})},
            {257, Shorts({height})},
            {258, Shorts({8, 8, 8, 8})},
            {259, Shorts({5})},  // LZW
            {262, Shorts({2})},  // RGB
            {266, Shorts({1})},
            {274, Shorts({1})},
            {277, Shorts({4})},
            {278, Shorts({rowsPerStrip})},
            {282, Rational(pixelsPerInch)},
            {283, Rational(pixelsPerInch)},
            {284, Shorts({1})},
            {296, Shorts({2})},  // inch
            {317, Shorts({2})},  // horizontal predictor
            {338, Shorts({2})},  // unassociated alpha
            {339, Shorts({1, 1, 1, 1})}};
}

// Drops the strip offsets and byte counts, since their values depend on the file's layout. The
// tests check those separately.
std::map<uint16_t, TiffEntry> WithoutStrips(std::map<uint16_t, TiffEntry> entries) {
    entries.erase(273);
    entries.erase(279);
    return entries;
}

// Each test gets a fresh folder and a WriterEnvironment whose setting changes are reverted when
// the test ends.
class TiffFiles : public ::testing::Test {
protected:
    std::vector<uint8_t> Read(const std::string& name) const {
        return gw::testing::ReadFileBytes(folder.path() / name);
    }
    std::string At(const std::string& name) const { return (folder.path() / name).string(); }

    gw::testing::TemporaryFolder folder;
    gw::testing::WriterEnvironment environment;
};

// libtiff's default strip holds 8192 bytes: 8192 / (width x 4) rows, at least one.
TEST_F(TiffFiles, AGroupFileKeepsItsTagsAndLayout) {
    // Worked from the rule above: width 16 gives 8192/64 = 128 rows, so one strip for 16 rows.
    // Width 1000 gives 2 rows, so 5 rows make 3 strips. Width 2048 gives exactly 1 row. Width 3000
    // gives 8192/12000 = 0, raised to 1, so 2 strips.
    struct Case {
        int32_t width, height;
        uint32_t rowsPerStrip, strips;
    };
    const Case cases[] = {{16, 16, 128, 1}, {1000, 5, 2, 3}, {2048, 2, 1, 2}, {3000, 2, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const BQResourceContentArray document = {gw::testing::MakeContent(c.width, c.height, {3})};
        // The writer fills "%dx%d" with the group's width and height, which is the name read back
        // below.
        ASSERT_EQ(WriteTIFFMultiple(At("icon_%dx%d.tif"), document), 0);
        const std::vector<uint8_t> bytes =
            Read("icon_" + std::to_string(c.width) + "x" + std::to_string(c.height) + ".tif");
        const std::vector<TiffDirectory> directories = ReadDirectories(bytes);
        // A single group gives a single directory.
        ASSERT_EQ(directories.size(), 1u);
        const TiffDirectory& directory = directories[0];
        // A group's own file is written at 72 pixels per inch.
        EXPECT_EQ(WithoutStrips(directory.entries),
                  ExpectedTags(static_cast<uint32_t>(c.width), static_cast<uint32_t>(c.height), c.rowsPerStrip, 72));
        // The strips follow the header one after the other; the directory comes
        // next, on an even offset, and the tags' values after it.
        const std::vector<uint32_t>& offsets = directory.entries.at(273).values;
        const std::vector<uint32_t>& sizes = directory.entries.at(279).values;
        ASSERT_EQ(offsets.size(), c.strips);
        // The strip tags must be LONG (type 4) even where every value would fit in a short.
        ASSERT_EQ(directory.entries.at(273).type, 4);
        ASSERT_EQ(directory.entries.at(279).type, 4);
        // The first strip starts at 8, right after the header. Each later strip starts where the
        // one before it ends.
        uint32_t end = 8;
        for (size_t s = 0; s < offsets.size(); ++s) {
            EXPECT_EQ(offsets[s], end) << s;
            end += sizes[s];
        }
        // The directory is rounded up to an even offset, so strips ending at 1001 put it at 1002.
        EXPECT_EQ(directory.offset, end + end % 2);
        // Nineteen entries are the seventeen expected tags plus 273 and 279. The file must extend
        // past the directory and its next-offset field, because values too large for an entry
        // follow it.
        EXPECT_GT(bytes.size(), directory.offset + 2 + 19 * 12 + 4);
    }
}

TEST_F(TiffFiles, PagesOfTheMultiPageFileAreTheGroupFilesStrips) {
    const BQResourceContentArray document = {gw::testing::MakeContent(32, 32, {3}),
                                             gw::testing::MakeContent(16, 16, {3}, kIMStateOpenDrop),
                                             gw::testing::MakeContent(1024, 1024, {3})};
    // The environment reverts this setting when the test ends.
    environment.Set("FilesOptimizeResources", gw::platform::Value(false));
    // Both writes below happen while this one SaveContext is alive.
    const SaveContext save;
    ASSERT_EQ(WriteTIFFMultiple(At("icon_%dx%d.tif"), document), 0);
    ASSERT_EQ(WriteTIFF(At("icon.tiff"), document), 0);

    // One page per group, in the document's order, including the open/drop group.
    const std::vector<TiffDirectory> pages = ReadDirectories(Read("icon.tiff"));
    ASSERT_EQ(pages.size(), 3u);
    const std::vector<TiffDirectory> alone32 = ReadDirectories(Read("icon_32x32.tif"));
    const std::vector<TiffDirectory> alone1024 = ReadDirectories(Read("icon_1024x1024.tif"));
    ASSERT_EQ(alone32.size(), 1u);
    ASSERT_EQ(alone1024.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "icon_16x16.tif"));  // open/drop: a page only

    // Against the 16 x 16 base: 72 x 2 and 72 x 64 pixels per inch.
    const struct {
        // Rows per strip: 32 wide gives 8192/128 = 64, and 1024 wide gives 8192/4096 = 2. Pixels
        // per inch scale as 72 × size / 16.
        uint32_t size, rowsPerStrip, pixelsPerInch;
        const TiffDirectory* alone;
    } expected[] = {{32, 64, 144, &alone32[0]}, {16, 128, 72, nullptr}, {1024, 2, 4608, &alone1024[0]}};
    for (uint32_t page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        const auto& e = expected[page];
        std::map<uint16_t, TiffEntry> tags = ExpectedTags(e.size, e.size, e.rowsPerStrip, e.pixelsPerInch);
        // Each page is marked with subfile type 2. Its name is "Page N" plus a terminating zero,
        // so 7 characters. Its page number has a total of 0.
        tags[254] = Long(2);
        tags[285] = TiffEntry{2, 7, {}, std::string("Page ") + char('0' + page) + '\0'};
        tags[297] = Shorts({page, 0});
        EXPECT_EQ(WithoutStrips(pages[page].entries), tags);
        // The open/drop page has no group file to compare against.
        if (e.alone != nullptr) {
            // Equal byte counts and equal joined strips mean the page carries exactly the encoded
            // bytes of the group file.
            EXPECT_EQ(pages[page].entries.at(279), e.alone->entries.at(279));
            EXPECT_TRUE(pages[page].strips == e.alone->strips);
        }
    }
    // 1024 rows at 2 rows per strip make 512 strips.
    EXPECT_EQ(pages[2].entries.at(273).count, 512u);
}

// Each slot's image is encoded once per save and kept under the slot's state:
// the group files and the multi-page file, in either order and written again,
// add one result per 32-bit slot.
TEST_F(TiffFiles, ASaveEncodesEachSlotOnce) {
    // The three groups with slot 3 are kept once each. The 48 × 48 group, with only slot 2, adds
    // nothing to the count.
    const BQResourceContentArray document = {
        gw::testing::MakeContent(16, 16, {3}), gw::testing::MakeContent(32, 32, {3}),
        gw::testing::MakeContent(32, 32, {3}, kIMStateOpenDrop), gw::testing::MakeContent(48, 48, {2})};
    // Both orders are run, so neither writer depends on the other going first.
    for (const bool pagesFirst : {false, true}) {
        SCOPED_TRACE(pagesFirst);
        // A fresh SaveContext per order makes the counts start from zero.
        const SaveContext save;
        const auto writeGroups = [&] { return WriteTIFFMultiple(At("icon_%dx%d.tif"), document); };
        const auto writePages = [&] { return WriteTIFF(At("icon.tiff"), document); };
        ASSERT_EQ(pagesFirst ? writePages() : writeGroups(), 0);
        // The group files cover only the 16 and 32 normal groups, giving 2. The pages also cover
        // the open/drop group, giving 3.
        EXPECT_EQ(save.keptCount(), pagesFirst ? 3u : 2u);
        ASSERT_EQ(pagesFirst ? writeGroups() : writePages(), 0);
        // The second writer reuses what the first kept and adds only what is missing.
        EXPECT_EQ(save.keptCount(), 3u);
        // Writing both again within the same save adds nothing.
        ASSERT_EQ(writeGroups(), 0);
        ASSERT_EQ(writePages(), 0);
        EXPECT_EQ(save.keptCount(), 3u);
    }
}

}  // namespace

}  // namespace gw::documents
