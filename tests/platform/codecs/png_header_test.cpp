/*
 * Tests that ReadPngHeader reads the chunk length, width, height and colour type straight from the
 * first bytes of a PNG, with no decoding. It refuses input whose signature or first chunk type is
 * wrong, or that ends before the height. HasPngSignature needs all eight signature bytes. kStart
 * is the shared 26-byte sample, and Changed makes one-byte variants of it.
 */
#include "glyphwright/platform/codecs/png_header.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace gw::platform::codecs {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Signature, IHDR of length 13: 0x00010203 x 0x000000FF, depth 8, colour type 6.
const Bytes kStart = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0,    13, 'I',
                      'H',  'D', 'R', 0,   1,    2,    3,    0,    0, 0, 0xFF, 8,  6};

// Returns a copy of kStart with the byte at index at set to value; at must be below 26.
Bytes Changed(std::size_t at, std::uint8_t value) {
    Bytes bytes = kStart;
    bytes[at] = value;
    return bytes;
}

TEST(PngHeader, ReadsTheHeaderChunkWithoutDecoding) {
    const auto header = ReadPngHeader(kStart);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->chunkLength, 13u);
    EXPECT_EQ(header->width, 0x00010203u);
    EXPECT_EQ(header->height, 0xFFu);
    EXPECT_EQ(header->colorType, 6);

    // Twenty-five bytes still hold width and height, so the header reads, but the colour type at
    // index 25 comes back empty.
    const Bytes withoutColorType(kStart.begin(), kStart.end() - 1);
    ASSERT_TRUE(ReadPngHeader(withoutColorType));
    EXPECT_FALSE(ReadPngHeader(withoutColorType)->colorType);
    // Index 11 is the low byte of the big-endian length, so the reader reports 12 as found instead
    // of refusing anything but 13.
    EXPECT_EQ(ReadPngHeader(Changed(11, 12))->chunkLength, 12u) << "the length is the caller's to judge";
}

TEST(PngHeader, RefusesAnythingButASignatureAndAHeaderChunk) {
    // Indices 12 and 15 are the first and last letters of the chunk type; 23 bytes stop one short
    // of the height's last byte at index 23.
    const Bytes cases[] = {
        Bytes(kStart.begin(), kStart.begin() + 23),  // height cut short
        Changed(0, 0x88),                            // signature
        Changed(7, 0x0B),                            // last signature byte
        Changed(12, 'i'),                            // another chunk first
        Changed(15, 'X'),
        {},
    };
    for (const Bytes& bytes : cases) EXPECT_FALSE(ReadPngHeader(bytes)) << bytes.size();
    EXPECT_TRUE(HasPngSignature(Bytes(kStart.begin(), kStart.begin() + 8)));
    EXPECT_FALSE(HasPngSignature(Bytes(kStart.begin(), kStart.begin() + 7)));
}

}  // namespace
}  // namespace gw::platform::codecs
