/*
 * Checks how Windows icon files are read and written at the byte level: the 6-byte header, the
 * 16-byte directory entries, where an entry's image data sits, and the DIB header and row layout
 * inside that data. Each reader returns an empty optional when its input is short, malformed or
 * has sizes that overflow. The tests set these refusals beside worked examples of valid input.
 */
#include "glyphwright/platform/ico_layout.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace gw::platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Header for two images, then one whole entry: 48 x 32, 2 colours, 1 plane,
// 8 bits, 0x01020304 bytes at offset 0x00000016.
const Bytes kTwoEntriesOneWritten = {0,  0,  1, 0, 2, 0,  //
                                     48, 32, 2, 0, 1, 0, 8, 0, 0x04, 0x03, 0x02, 0x01, 0x16, 0, 0, 0};

// The count is little-endian at bytes 4 and 5, so 0x34, 0x12 reads as 0x1234. A count is returned
// only when the reserved word is 0 and the type word is 1. A cursor type, a type that is 1 only
// when read big-endian, or a file cut short all give no count.
TEST(IcoLayout, HeaderNamesTheImageCountOnlyForIconFiles) {
    struct Case {
        Bytes file;
        std::optional<std::uint16_t> count;
    };
    const Case cases[] = {
        {{0, 0, 1, 0, 0x34, 0x12}, 0x1234}, {{0, 0, 1, 0, 0, 0}, 0},
        {{1, 0, 1, 0, 1, 0}, std::nullopt},  // reserved word not 0
        {{0, 0, 2, 0, 1, 0}, std::nullopt},  // cursor type
        {{0, 0, 0, 1, 1, 0}, std::nullopt},  // type read big-endian would be 1
        {{0, 0, 1, 0, 1}, std::nullopt},     // count cut short
    };
    for (const Case& c : cases) EXPECT_EQ(IcoImageCount(c.file), c.count);
}

// Entries start after the 6-byte header and take 16 bytes each. Entry 1 would need bytes 22 to 37
// of a 22-byte file, so it is refused. The file cut by one byte and an index whose byte offset
// cannot fit in 64 bits are refused as well.
TEST(IcoLayout, DirectoryEntriesAreReadOnlyWhenWhole) {
    const auto entry = ReadIcoDirectoryEntry(kTwoEntriesOneWritten, 0);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->width, 48);
    EXPECT_EQ(entry->height, 32);
    EXPECT_EQ(entry->colorCount, 2);
    EXPECT_EQ(entry->planes, 1);
    EXPECT_EQ(entry->bitCount, 8);
    EXPECT_EQ(entry->dataSize, 0x01020304u);
    EXPECT_EQ(entry->dataOffset, 0x16u);
    EXPECT_FALSE(ReadIcoDirectoryEntry(kTwoEntriesOneWritten, 1));
    EXPECT_FALSE(ReadIcoDirectoryEntry(Bytes(kTwoEntriesOneWritten.begin(), kTwoEntriesOneWritten.end() - 1), 0));
    EXPECT_FALSE(ReadIcoDirectoryEntry(kTwoEntriesOneWritten, std::numeric_limits<std::uint64_t>::max() / 8));

    // Writing the header with a count of 2, then the entry just read, must rebuild the fixture
    // byte for byte.
    Bytes written;
    AppendIcoFileHeader(written, 2);
    AppendIcoDirectoryEntry(written, *entry);
    EXPECT_EQ(written, kTwoEntriesOneWritten);
}

// An offset of 22 plus a size of 8 ends exactly at the 30-byte end, so the entry is accepted. The
// span points into the file itself rather than into a copy. A size of 9 ends one byte past the
// end, and two 0xFFFFFFFF fields must not wrap round to a small end.
TEST(IcoLayout, EntryDataMustEndWithinTheFile) {
    const Bytes file(30, 0);
    IcoDirectoryEntry entry;
    entry.dataOffset = 22;
    entry.dataSize = 8;
    ASSERT_TRUE(IcoEntryData(file, entry));
    EXPECT_EQ(IcoEntryData(file, entry)->data(), file.data() + 22);
    entry.dataSize = 9;
    EXPECT_FALSE(IcoEntryData(file, entry));
    entry.dataOffset = 0xFFFFFFFF;
    entry.dataSize = 0xFFFFFFFF;
    EXPECT_FALSE(IcoEntryData(file, entry));
}

// The DIB height counts both the colour rows and the mask rows, so 65534 halves to 32767. The bit
// count is planes times bits, 2 x 4 = 8. A header of only 39 bytes is refused.
TEST(IcoLayout, DibHeaderGivesHalfTheHeightAndPlanesTimesBits) {
    Bytes header(40, 0);
    header[4] = 5;                       // width 5
    header[8] = 0xFE, header[9] = 0xFF;  // height 65534 (two halves)
    header[12] = 2, header[14] = 4;      // 2 planes x 4 bits
    const auto read = ReadDibHeader(header);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->width, 5);
    EXPECT_EQ(read->height, 32767);
    EXPECT_EQ(read->bitCount, 8);
    header.pop_back();
    EXPECT_FALSE(ReadDibHeader(header));
}

// For width 33 at 4 bits: 16 palette entries of 4 bytes put the colours at 40 + 64 = 104. A row is
// 132 bits, 17 bytes, padded to 20. Two rows end at 144. The 1-bit mask row is 33 bits, 5 bytes,
// padded to 8, so two mask rows end at 160. A zero or negative dimension gives no layout, and so
// does a size whose byte count cannot fit in 64 bits.
TEST(IcoLayout, RowsFollowThePaletteAndArePaddedToFourBytes) {
    struct Case {
        DibHeader header;
        std::optional<DibRows> rows;  // entries, colour start and stride, mask start and stride, end
    };
    const Case cases[] = {
        {{3, 2, 1}, DibRows{2, 48, 4, 56, 4, 64}},
        {{33, 2, 4}, DibRows{16, 104, 20, 144, 8, 160}},
        {{1, 1, 8}, DibRows{256, 1064, 4, 1068, 4, 1072}},
        {{5, 3, 24}, DibRows{0, 40, 16, 88, 4, 100}},
        {{32, 32, 32}, DibRows{0, 40, 128, 4136, 4, 4264}},
        {{2, 1, 0}, DibRows{0, 40, 0, 40, 4, 44}},  // depth 0: no colour rows
        {{0, 1, 1}, std::nullopt},
        {{1, 0, 1}, std::nullopt},
        {{1, -1, 1}, std::nullopt},
        {{INT32_MAX, INT32_MAX, INT64_C(0xFFFE0001)}, std::nullopt},  // past 64 bits
    };
    for (const Case& c : cases) {
        const auto rows = LayoutDibRows(c.header);
        // ASSERT stops at the first case whose accept-or-refuse result is wrong, so the field
        // checks below never read an empty optional.
        ASSERT_EQ(rows.has_value(), c.rows.has_value()) << c.header.width << " x " << c.header.height;
        if (!rows) continue;
        EXPECT_EQ(rows->paletteEntries, c.rows->paletteEntries);
        EXPECT_EQ(rows->colorStart, c.rows->colorStart);
        EXPECT_EQ(rows->colorStride, c.rows->colorStride);
        EXPECT_EQ(rows->maskStart, c.rows->maskStart);
        EXPECT_EQ(rows->maskStride, c.rows->maskStride);
        EXPECT_EQ(rows->maskEnd, c.rows->maskEnd) << c.header.width << " x " << c.header.height;
    }
}

}  // namespace
}  // namespace gw::platform
