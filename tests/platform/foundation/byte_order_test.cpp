/*
 * Tests the byte-order helpers on the five bytes of kBytes. ReadUnsigned and the fixed-width
 * readers return a value only when the whole field lies inside the data. The Append writers add a
 * value's low bytes in the chosen order at the end, and the Put writers overwrite in place only
 * where the field fits.
 */
#include "glyphwright/platform/byte_order.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace gw::platform {
namespace {

const std::vector<std::uint8_t> kBytes = {0x12, 0x34, 0x56, 0x78, 0x9A};

// Each case reads width bytes at offset in one order, or expects nothing.
TEST(ByteOrder, ReadsFieldsInEitherOrderOnlyInsideTheData) {
    struct Case {
        std::uint64_t offset;
        std::size_t width;
        std::endian order;
        std::optional<std::uint64_t> value;
    };
    // Width 5 at offset 0 reads all of kBytes; widths 0 and 9 give nothing. Offset max - 1 plus
    // width 2 wraps to 0 in 64 bits, so the bounds test must not trust that sum.
    const Case cases[] = {
        {0, 2, std::endian::little, 0x3412},
        {0, 2, std::endian::big, 0x1234},
        {1, 4, std::endian::little, 0x9A785634},
        {1, 4, std::endian::big, 0x3456789A},
        {2, 3, std::endian::big, 0x56789A},
        {4, 1, std::endian::little, 0x9A},
        {0, 5, std::endian::big, 0x123456789A},
        {2, 4, std::endian::little, std::nullopt},  // one byte short
        {4, 2, std::endian::big, std::nullopt},
        {5, 1, std::endian::big, std::nullopt},                                              // offset at the end
        {6, 1, std::endian::big, std::nullopt},                                              // offset past the end
        {std::numeric_limits<std::uint64_t>::max() - 1, 2, std::endian::big, std::nullopt},  // offset + width wraps
        {0, 0, std::endian::big, std::nullopt},
        {0, 9, std::endian::big, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadUnsigned(kBytes, c.offset, c.width, c.order), c.value)
            << "offset " << c.offset << " width " << c.width;
    }
}

TEST(ByteOrder, FixedWidthReadersMatchTheirOrderAndStopAtTheEnd) {
    EXPECT_EQ(ReadU16LE(kBytes, 3), 0x9A78u);
    EXPECT_EQ(ReadU16BE(kBytes, 3), 0x789Au);
    EXPECT_EQ(ReadU32LE(kBytes, 0), 0x78563412u);
    EXPECT_EQ(ReadU32BE(kBytes, 0), 0x12345678u);
    // Offset 4 leaves one byte for a two-byte field, and offset 2 leaves three for a four-byte
    // one.
    EXPECT_FALSE(ReadU16LE(kBytes, 4));
    EXPECT_FALSE(ReadU16BE(kBytes, 4));
    EXPECT_FALSE(ReadU32LE(kBytes, 2));
    EXPECT_FALSE(ReadU32BE(kBytes, 2));
    // An empty span has nothing to read even at offset 0.
    EXPECT_FALSE(ReadU32BE({}, 0));
}

TEST(ByteOrder, WritersAppendTheLowBytesInTheirOrder) {
    // The leading 0xEE shows that writers append and never touch earlier bytes.
    std::vector<std::uint8_t> out = {0xEE};
    AppendU16LE(out, 0x1234);
    AppendU32LE(out, 0x89ABCDEF);
    AppendU16BE(out, 0x1234);
    AppendU32BE(out, 0x89ABCDEF);
    // Width 3 keeps only the low bytes 03 04 05 of 0x0102030405, written high first.
    AppendUnsigned(out, 0x0102030405, 3, std::endian::big);
    const std::vector<std::uint8_t> expected = {0xEE, 0x34, 0x12, 0xEF, 0xCD, 0xAB, 0x89, 0x12,
                                                0x34, 0x89, 0xAB, 0xCD, 0xEF, 0x03, 0x04, 0x05};
    EXPECT_EQ(out, expected);
}

TEST(ByteOrder, PutStoresInPlaceOnlyWhereTheFieldFits) {
    std::vector<std::uint8_t> out(6, 0xEE);
    EXPECT_TRUE(PutU32BE(out, 0, 0x01020304));
    EXPECT_TRUE(PutU16BE(out, 4, 0x0506));
    // Offset 5 leaves one byte and offset 7 lies past the end; both refusals write nothing, so the
    // last two bytes still read 05 06.
    EXPECT_FALSE(PutU16BE(out, 5, 0xAAAA));
    EXPECT_FALSE(PutU32BE(out, 7, 0xAAAAAAAA));
    EXPECT_EQ(out, (std::vector<std::uint8_t>{0x01, 0x02, 0x03, 0x04, 0x05, 0x06}));
}

}  // namespace
}  // namespace gw::platform
