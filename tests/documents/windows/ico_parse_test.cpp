// Header, directory, entry bounds and DIB layout checks on hostile input.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "glyphwright/documents/windows/IcoParse.hpp"
#include "ico_bytes_by_hand.hpp"

namespace gw::documents {

namespace {

// Writes reserved, type and count, then pads with zeros to totalSize, so any directory entries are
// all zero.
std::vector<uint8_t> IconFile(uint16_t reserved, uint16_t type, uint16_t count, size_t totalSize) {
    std::vector<uint8_t> file;
    gw::icotest::PutLe16(file, reserved);
    gw::icotest::PutLe16(file, type);
    gw::icotest::PutLe16(file, count);
    file.resize(totalSize, 0);
    return file;
}

TEST(IcoDirectory, HeaderChecksAndDirectoryBounds) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        int32_t result;
        size_t entries;
    };
    // A file must be at least 24 bytes and must hold its whole directory of 6 + 16 * count bytes.
    // Two entries need 38 bytes, so 37 fails, and 22 bytes hold one entry yet are still below 24.
    // The entries vector starts with 3 elements and ends with exactly the parsed count, or none on
    // an error.
    const Case cases[] = {
        {"empty", {}, kIcoErrTooShort, 0},
        {"20 bytes", IconFile(0, 1, 0, 20), kIcoErrTooShort, 0},
        {"cursor", IconFile(0, 2, 1, 64), kIcoErrNotIcon, 0},
        {"reserved set", IconFile(1, 1, 1, 64), kIcoErrNotIcon, 0},
        {"no images", IconFile(0, 1, 0, 24), 0, 0},
        {"one entry fits", IconFile(0, 1, 1, 22), kIcoErrTooShort, 0},  // below 24 bytes
        {"one entry in 24", IconFile(0, 1, 1, 24), 0, 1},
        {"directory past end", IconFile(0, 1, 2, 37), kIcoErrTooShort, 0},
        {"directory exactly fits", IconFile(0, 1, 2, 38), 0, 2},
        {"huge count", IconFile(0, 1, 0xffff, 1000), kIcoErrTooShort, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<IcoDirectoryEntry> entries(3);
        EXPECT_EQ(ParseDirectory(c.file, entries), c.result);
        EXPECT_EQ(entries.size(), c.entries);
    }
}

TEST(IcoDirectory, EntryDataMustLieWithinTheFile) {
    const std::vector<uint8_t> file(100, 0);
    struct Case {
        uint32_t offset, size;
        bool inside;
    };
    // Data must satisfy offset + size <= 100 without wrapping. 100 + 0 is an empty span at the
    // end, while 0xffffffff + 2, which would wrap to 1 in 32 bits, is rejected.
    const Case cases[] = {
        {0, 100, true},         {99, 1, true},          {100, 0, true},
        {100, 1, false},        {101, 0, false},        {60, 41, false},
        {0xffffffff, 2, false}, {2, 0xffffffff, false}, {0xffffffff, 0xffffffff, false},
    };
    for (const Case& c : cases) {
        IcoDirectoryEntry entry;
        entry.dataOffset = c.offset;
        entry.dataSize = c.size;
        const auto data = IcoEntryData(file, entry);
        EXPECT_EQ(data.has_value(), c.inside) << c.offset << " + " << c.size;
        if (data) {
            EXPECT_EQ(data->size(), c.size);
        }
    }
}

// The first 24 bytes of a PNG: the signature, IHDR length 13, the chunk type, then big-endian
// width and height, without the rest of the chunk or its CRC.
std::vector<uint8_t> PngStart(uint32_t width, uint32_t height) {
    std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (uint32_t v : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(v >> shift));
    }
    return bytes;
}

TEST(IcoDirectory, PngEntriesAreRecognisedByTheirSignature) {
    const std::vector<uint8_t> png = PngStart(256, 256);
    // The first four signature bytes only, as a damaged or hostile entry has them.
    const std::vector<uint8_t> shortSignature = {0x89, 'P', 'N', 'G', 0, 0, 0, 0};
    IcoDirectoryEntry zero;
    IcoDirectoryEntry sized;
    sized.width = 32;
    sized.height = 32;
    // A full signature counts whatever sizes the directory gives. Only a zero-size directory
    // accepts the first four bytes alone, and fewer than four bytes, or bytes beginning 40, 0, 0,
    // 0, never count.
    EXPECT_TRUE(IsPngEntry(zero, png));
    EXPECT_TRUE(IsPngEntry(sized, png));  // PNG at a size below 256
    EXPECT_TRUE(IsPngEntry(zero, shortSignature));
    EXPECT_FALSE(IsPngEntry(sized, shortSignature));
    EXPECT_FALSE(IsPngEntry(sized, std::span(png).first(7)));
    EXPECT_FALSE(IsPngEntry(zero, std::span(png).first(3)));
    EXPECT_FALSE(IsPngEntry(zero, std::vector<uint8_t>{40, 0, 0, 0}));

    // Width and height are read big-endian from IHDR, here past 16 bits. A stream of 23 bytes, or
    // one whose first chunk is not IHDR, gives no size.
    const auto size = ReadPngSize(PngStart(70000, 3));
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 70000u);
    EXPECT_EQ(size->height, 3u);
    EXPECT_FALSE(ReadPngSize(std::span(png).first(23)));
    std::vector<uint8_t> otherChunk = png;
    otherChunk[12] = 'X';
    EXPECT_FALSE(ReadPngSize(otherChunk));
}

// Resizing to at least 16 bytes first keeps the written fields; the final resize then cuts to
// size, which truncates the header itself when size is below 16.
std::vector<uint8_t> DibData(int32_t width, int32_t headerHeight, uint16_t planes, uint16_t bitCount, size_t size) {
    std::vector<uint8_t> data;
    gw::icotest::PutLe32(data, 40);
    gw::icotest::PutLe32(data, static_cast<uint32_t>(width));
    gw::icotest::PutLe32(data, static_cast<uint32_t>(headerHeight));
    gw::icotest::PutLe16(data, planes);
    gw::icotest::PutLe16(data, bitCount);
    data.resize(std::max<size_t>(size, 16), 0);
    data.resize(size);
    return data;
}

TEST(IcoDib, LayoutLimits) {
    struct Case {
        const char* name;
        int32_t width, headerHeight;
        uint16_t planes, bitCount;
        size_t size;
        DibStatus status;
    };
    // Exact sizes: 40 + palette + rows (+ mask rows except at 32 bits).
    const size_t oneBit16 = 40 + 8 + 16 * 4 + 16 * 4;
    const size_t eightBit3 = 40 + 1024 + 3 * 4 + 3 * 4;
    const size_t twentyFour2 = 40 + 2 * 8 + 2 * 4;
    const size_t thirtyTwo48 = 40 + 48 * 192;
    // The misread-PNG case uses bytes 4 to 11 of a PNG stream read as little-endian: the
    // signature's last four bytes as width and the IHDR length 13 as height. It reports kTooLarge
    // rather than the invalid depth an ordinary 16-bit header gets. Planes multiply bits, so 2 * 4
    // acts as 8 bits and 0xffff * 0xffff is invalid, and width 4097 is already too large.
    const Case cases[] = {
        {"1 bit exact", 16, 32, 1, 1, oneBit16, DibStatus::kOk},
        {"1 bit one byte short", 16, 32, 1, 1, oneBit16 - 1, DibStatus::kOutsideLimits},
        {"8 bit exact", 3, 6, 1, 8, eightBit3, DibStatus::kOk},
        {"planes times bits", 3, 6, 2, 4, eightBit3, DibStatus::kOk},
        {"24 bit needs its mask", 2, 4, 1, 24, twentyFour2 - 1, DibStatus::kOutsideLimits},
        {"24 bit exact", 2, 4, 1, 24, twentyFour2, DibStatus::kOk},
        {"32 bit without mask", 48, 96, 1, 32, thirtyTwo48, DibStatus::kOk},
        {"32 bit short", 48, 96, 1, 32, thirtyTwo48 - 1, DibStatus::kOutsideLimits},
        {"16 bit before any size", 16, 32, 1, 16, 40, DibStatus::kInvalidDepth},
        {"16 bit of a misread PNG", 0x0a1a0a0d, 13, 1, 16, 40, DibStatus::kTooLarge},
        {"0 bit", 16, 32, 1, 0, oneBit16, DibStatus::kInvalidDepth},
        {"planes overflow a word", 16, 32, 0xffff, 0xffff, oneBit16, DibStatus::kInvalidDepth},
        {"zero width", 0, 32, 1, 1, oneBit16, DibStatus::kNoPixels},
        {"negative width", -16, 32, 1, 1, oneBit16, DibStatus::kNoPixels},
        {"height 1 halves to 0", 16, 1, 1, 1, oneBit16, DibStatus::kNoPixels},
        {"top-down height", 16, -32, 1, 1, oneBit16, DibStatus::kNoPixels},
        {"huge sides", 0x7fffffff, 0x7ffffffe, 1, 32, 40, DibStatus::kTooLarge},
        {"just above the cap", 4097, 2, 1, 1, 100000, DibStatus::kTooLarge},
        {"header only", 16, 32, 1, 1, 39, DibStatus::kOutsideLimits},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> data = DibData(c.width, c.headerHeight, c.planes, c.bitCount, c.size);
        DibHeader header;
        if (data.size() >= 40) {
            // Data of 40 bytes or more must parse. Shorter data must fail to parse, and the header
            // is then built by hand with the height halved and planes times bit count as the
            // depth.
            header = *ReadDibHeader(data);
        } else {
            EXPECT_FALSE(ReadDibHeader(data));
            header = DibHeader{c.width, c.headerHeight / 2, int64_t{c.planes} * c.bitCount};
        }
        DibLayout layout;
        EXPECT_EQ(LayoutDib(data, header, layout), c.status);
        // Span checks apply only to accepted layouts.
        if (c.status != DibStatus::kOk) continue;
        // Every span lies in the data and the rows end where the limits say.
        const uint8_t* end = data.data() + data.size();
        // The palette starts right after the 40-byte header, and the colour rows start right after
        // the palette, colour stride times height bytes long.
        EXPECT_EQ(layout.palette.data(), data.data() + 40);
        EXPECT_EQ(layout.colorRows.data(), layout.palette.data() + layout.palette.size());
        EXPECT_EQ(layout.colorRows.size(), layout.colorStride * static_cast<size_t>(layout.height));
        // At 32 bits no mask rows are laid out and the colour rows reach the end of the data; at
        // other depths the mask rows reach it.
        if (layout.bitCount == 32) {
            EXPECT_TRUE(layout.maskRows.empty());
            EXPECT_EQ(layout.colorRows.data() + layout.colorRows.size(), end);
        } else {
            EXPECT_EQ(layout.maskRows.data() + layout.maskRows.size(), end);
        }
    }
}

}  // namespace

}  // namespace gw::documents
