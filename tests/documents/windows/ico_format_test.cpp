// Strides, sizes, directory bytes and the DIB encoding of reduced images.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "glyphwright/documents/windows/IcoFormat.hpp"

namespace gw::documents {

namespace {

// Colour rows pad width * bits up to whole 32-bit words, and mask rows pad width up to whole
// words, so 33 pixels at 1 bit take 2 words, or 8 bytes. Image bytes add the 40-byte header, 4
// bytes per colour, 3 colour rows and 3 mask rows; for example, 7 pixels at 24 bits are 21 bytes
// padded to 24, giving 40 + 3 * 24 + 3 * 4.
TEST(IcoLayout, StridesAndImageSizesForOddWidthsAndEveryBitCount) {
    struct Case {
        int64_t width, bitCount, colors;
        uint64_t colorStride, maskStride;
        int64_t imageBytes;  // for a height of 3
    };
    const Case cases[] = {
        {1, 1, 2, 4, 4, 40 + 8 + 12 + 12},      {10, 1, 2, 4, 4, 40 + 8 + 12 + 12},
        {16, 1, 2, 4, 4, 40 + 8 + 12 + 12},     {33, 1, 2, 8, 8, 40 + 8 + 24 + 24},
        {3, 4, 16, 4, 4, 40 + 64 + 12 + 12},    {9, 4, 16, 8, 4, 40 + 64 + 24 + 12},
        {5, 8, 256, 8, 4, 40 + 1024 + 24 + 12}, {31, 8, 256, 32, 4, 40 + 1024 + 96 + 12},
        {7, 24, 0, 24, 4, 40 + 72 + 12},        {48, 32, 0, 192, 8, 40 + 576 + 24},
        {33, 32, 0, 132, 8, 40 + 396 + 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " px at " << c.bitCount << " bits");
        EXPECT_EQ(DibColorStride(static_cast<uint64_t>(c.width), static_cast<uint64_t>(c.bitCount)), c.colorStride);
        EXPECT_EQ(DibMaskStride(static_cast<uint64_t>(c.width)), c.maskStride);
        // BytesInImage counts mask rows at 32 bits too: 48 pixels give 40 + 3 * 192 + 3 * 8.
        EXPECT_EQ(BytesInImage(c.width, 3, c.colors, c.bitCount), c.imageBytes);
    }
    // The example images of a 32 x 32 group.
    EXPECT_EQ(BytesInImage(32, 32, 256, 8), 40 + 1024 + 32 * 32 + 32 * 4);
    // 128 bytes per 32-bit row and 4 bytes per mask row.
    EXPECT_EQ(BytesInImage(32, 32, 0, 32), 40 + 32 * 128 + 32 * 4);
}

// Bit counts 1, 4 and 8 map to depths 0 to 2, and both 24 and 32 map to depth 3; anything else,
// negatives included, gives -1. In the other direction, depth 3 gives 32 and depths outside 0 to 3
// give 0.
TEST(IcoLayout, DepthAndBitCountMapping) {
    const std::pair<int64_t, int32_t> depths[] = {{1, 0},  {4, 1},  {8, 2},   {24, 3},  {32, 3},
                                                  {0, -1}, {2, -1}, {16, -1}, {64, -1}, {-8, -1}};
    for (auto [bits, depth] : depths) EXPECT_EQ(DepthForBitCount(bits), depth) << bits;
    const std::pair<int32_t, int32_t> bitCounts[] = {{0, 1}, {1, 4}, {2, 8}, {3, 32}, {4, 0}, {-1, 0}};
    for (auto [depth, bits] : bitCounts) EXPECT_EQ(BitCountForDepth(depth), bits) << depth;
}

TEST(IcoLayout, FieldsAreLittleEndianInTheFile) {
    // Every field of the entry has its own value, so a swapped or misplaced field shows.
    const IcoDirectoryEntry entry{0x10, 0x20, 0x30, 0x40, 0x0201, 0x0403, 0x08070605, 0x0c0b0a09};
    std::vector<uint8_t> out;
    // The count 0x0203 lands as 3 then 2, after reserved 0 and type 1.
    AppendIcoFileHeader(out, 0x0203);
    AppendIcoDirectoryEntry(out, entry);
    const std::vector<uint8_t> expected = {0, 0, 1, 0, 3, 2, 0x10, 0x20, 0x30, 0x40, 1,
                                           2, 3, 4, 5, 6, 7, 8,    9,    10,   11,   12};
    EXPECT_EQ(out, expected);
    // Decoding starts at byte 6, right after the file header.
    const IcoDirectoryEntry back = DecodeDirectoryEntry(expected.data() + 6);
    EXPECT_EQ(back.width, 0x10);
    EXPECT_EQ(back.height, 0x20);
    EXPECT_EQ(back.colorCount, 0x30);
    EXPECT_EQ(back.reserved, 0x40);
    EXPECT_EQ(back.planes, 0x0201);
    EXPECT_EQ(back.bitCount, 0x0403);
    EXPECT_EQ(back.dataSize, 0x08070605u);
    EXPECT_EQ(back.dataOffset, 0x0c0b0a09u);
    // The swap helpers are expected to return these values unchanged.
    EXPECT_EQ(SwapDWORD(0x11223344u), 0x11223344u);
    EXPECT_EQ(SwapWORD(0x1122), 0x1122);
}

TEST(IcoLayout, InvertFlipsEveryBitOfTheCount) {
    uint8_t bytes[] = {0x00, 0xf0, 0xaa, 0x55};
    // Flips every bit of the first three bytes, so 0xaa becomes 0x55, while the fourth byte, past
    // the count, keeps its value.
    Invert(3, bytes);
    EXPECT_EQ(bytes[0], 0xff);
    EXPECT_EQ(bytes[1], 0x0f);
    EXPECT_EQ(bytes[2], 0x55);
    EXPECT_EQ(bytes[3], 0x55);  // past the count
}

// Reads pixel x of a DIB colour row at the given bit count (most significant bits first).
unsigned IndexAt(const uint8_t* row, int x, int bits) {
    // For 4 bits and x = 3: two pixels per byte and a shift of (2 - 1 - 1) * 4 = 0, so the pixel
    // is the low nibble of byte 1.
    const int perByte = 8 / bits;
    const int shift = (perByte - 1 - x % perByte) * bits;
    return (row[x / perByte] >> shift) & ((1u << bits) - 1);
}

// Mask bits run most significant first; in the written mask, a set bit marks a transparent pixel.
bool TransparentBit(const uint8_t* row, int x) { return (row[x / 8] >> (7 - x % 8)) & 1; }

TEST(IcoDibImage, PalettedImagesAreBottomUpWithInvertedMaskAndZeroPadding) {
    // 10 x 2 at 1 bit: row 0 alternates 1/0 and is opaque except x = 9;
    // row 1 is all index 1 and fully transparent.
    const std::vector<uint8_t> colors = {0xff, 0xff, 0xff, 0x10, 0x20, 0x30};
    // Two 2-byte rows: 0xaa 0x80 packs 1010101010, and 0xff 0xc0 packs ten 1s.
    const std::vector<uint8_t> data = {0xaa, 0x80, 0xff, 0xc0};
    // Input mask bits are 1 for opaque: row 0 has x = 0 to 8 set and x = 9 clear, and row 1 is all
    // clear.
    const std::vector<uint8_t> mask = {0xff, 0x80, 0x00, 0x00};
    // A 10 x 2 image at 1 bit with 2 colours, 2-byte data rows, and a final 2 paired with the
    // mask.
    ReducedImage image{10, 2, 1, 2, colors, data, 2, mask, 2};
    ASSERT_TRUE(ReducedImageIsComplete(image));
    std::vector<uint8_t> out;
    AppendDibImage(out, image);
    // Header, 2 palette entries, 2 colour rows and 2 mask rows of 4 bytes.
    ASSERT_EQ(out.size(), 40u + 8 + 8 + 8);
    // Header size, width, doubled height, 1 plane, 1 bit, four zero fields, 2 colours, 0.
    const std::vector<uint8_t> header = {40, 0, 0, 0, 10, 0, 0, 0, 4, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0,
                                         0,  0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 40), header);
    // Palette entries: blue, green, red, 0.
    const std::vector<uint8_t> palette(out.begin() + 40, out.begin() + 48);
    EXPECT_EQ(palette, (std::vector<uint8_t>{0xff, 0xff, 0xff, 0, 0x30, 0x20, 0x10, 0}));
    const uint8_t* colorRows = out.data() + 48;
    const uint8_t* maskRows = colorRows + 2 * 4;
    // File row 0 is image row 1.
    EXPECT_EQ(std::vector<uint8_t>(colorRows, colorRows + 4), (std::vector<uint8_t>{0xff, 0xc0, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(colorRows + 4, colorRows + 8), (std::vector<uint8_t>{0xaa, 0x80, 0, 0}));
    // The written mask is inverted: image row 1 becomes ten 1 bits, and image row 0 keeps only x =
    // 9 set, which is 0x40 in its second byte.
    EXPECT_EQ(std::vector<uint8_t>(maskRows, maskRows + 4), (std::vector<uint8_t>{0xff, 0xc0, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(maskRows + 4, maskRows + 8), (std::vector<uint8_t>{0x00, 0x40, 0, 0}));
}

TEST(IcoDibImage, FourAndEightBitRowsKeepTheirIndices) {
    // 5 pixels: 20 bits pad to a 4-byte row, 40 bits to an 8-byte row; the mask row is 4 bytes.
    struct Case {
        int bits;
        size_t colorStride, imageBytes;
    };
    for (const Case& c : {Case{4, 4, 40 + 64 + 4 + 4}, Case{8, 8, 40 + 1024 + 8 + 4}}) {
        const int bits = c.bits;
        SCOPED_TRACE(bits);
        const int width = 5, numColors = 1 << bits;
        std::vector<uint8_t> colors(static_cast<size_t>(numColors) * 3, 0);
        // Unpadded input bytes: 3 at 4 bits, 5 at 8 bits.
        const size_t rowBytes = static_cast<size_t>((width * bits + 7) / 8);
        // 0xf8 marks all five pixels opaque.
        std::vector<uint8_t> data(rowBytes, 0), mask = {0xf8};
        const unsigned indices[] = {1, 2, 3, 14, 15};
        for (int x = 0; x < width; ++x) {
            const int perByte = 8 / bits;
            // Packs indices most significant first, the inverse of IndexAt; 14 and 15 still fit in
            // 4 bits.
            data[static_cast<size_t>(x / perByte)] |=
                static_cast<uint8_t>(indices[x] << ((perByte - 1 - x % perByte) * bits));
        }
        std::vector<uint8_t> out;
        AppendDibImage(out, ReducedImage{width, 1, bits, numColors, colors, data, rowBytes, mask, 1});
        ASSERT_EQ(out.size(), c.imageBytes);
        // Colour rows follow the header and 4 bytes per palette entry: 64 bytes at 4 bits, 1024 at
        // 8 bits.
        const uint8_t* row = out.data() + 40 + 4 * numColors;
        for (int x = 0; x < width; ++x) EXPECT_EQ(IndexAt(row, x, bits), indices[x]) << x;
        const uint8_t* maskRow = row + c.colorStride;
        // All five pixels are opaque, so the inverted mask byte is 0.
        EXPECT_EQ(maskRow[0], 0x00);
    }
}

TEST(IcoDibImage, ThirtyTwoBitPixelsAreBgraWithAlphaAndMaskForClearPixels) {
    // 33 x 2: a width past a 32-bit mask word; the clear pixel (bottom row, x 32) keeps a colour
    // in the slot that the file must not show. File rows are bottom-up.
    const int width = 33, height = 2;
    // RGBA input: red is x, green is 0x80 + y, blue is 0xc0 and alpha is 7 + x, except that the
    // clear pixel has alpha 0.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = rgba.data() + 4 * (y * width + x);
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(0x80 + y);
            p[2] = 0xc0;
            p[3] = static_cast<uint8_t>(y == 1 && x == 32 ? 0 : 7 + x);
        }
    }
    std::vector<uint8_t> out = {0xee};  // appended after what is already there
    AppendDibImage(out, RgbaImage{width, height, rgba});
    // 33 pixels need two 32-bit mask words, so each mask row is 8 bytes.
    ASSERT_EQ(out.size(), 1u + 40 + 2 * 33 * 4 + 2 * 8);  // header, two rows of 33 pixels, two mask rows of 2 words
    EXPECT_EQ(out[0], 0xee);
    const std::vector<uint8_t> header = {40, 0, 0, 0, 33, 0, 0, 0, 4, 0, 0, 0, 1, 0, 32, 0, 0, 0, 0, 0,
                                         0,  0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + 1, out.begin() + 41), header);
    for (int fileRow = 0; fileRow < height; ++fileRow) {
        // File row 0 is image row 1, the row that holds the clear pixel.
        const bool bottom = fileRow == 0;
        const uint8_t* row = out.data() + 41 + fileRow * 33 * 4;
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = row + 4 * x;
            const bool clear = bottom && x == 32;
            // Written as blue, green, red, alpha; the clear pixel is all zero, whatever its slot
            // held.
            EXPECT_EQ(p[0], clear ? 0 : 0xc0) << x;
            EXPECT_EQ(p[1], clear ? 0 : (bottom ? 0x81 : 0x80)) << x;
            EXPECT_EQ(p[2], clear ? 0 : x) << x;
            EXPECT_EQ(p[3], clear ? 0 : 7 + x) << x;
        }
        const uint8_t* maskRow = out.data() + 41 + 2 * 33 * 4 + fileRow * 8;
        // All 64 mask bits are checked, so the padding bits from 33 on must also be 0.
        for (int x = 0; x < 64; ++x) EXPECT_EQ(TransparentBit(maskRow, x), bottom && x == 32) << x;
    }
}

TEST(IcoDibImage, IncompleteInputIsRecognised) {
    // colors holds 2 * 3 bytes, and data and mask hold two 2-byte rows each, which is what a 10 x
    // 2 image at 1 bit needs.
    const std::vector<uint8_t> colors(6), data(4), mask(4);
    ReducedImage good{10, 2, 1, 2, colors, data, 2, mask, 2};
    EXPECT_TRUE(ReducedImageIsComplete(good));
    ReducedImage shortData = good;
    shortData.data = std::span<const uint8_t>(data).first(3);
    ReducedImage narrowRows = good;
    // Ten pixels at 1 bit need 2 bytes per row, so 1 is too narrow.
    narrowRows.dataRowBytes = 1;
    ReducedImage wrongColors = good;
    // Sixteen colours would need 48 colour bytes, not 6.
    wrongColors.numColors = 16;
    ReducedImage badBits = good;
    badBits.bitCount = 24;
    ReducedImage thirtyTwoBits = good;  // 32-bit images are laid out from their pixels
    thirtyTwoBits.bitCount = 32;
    thirtyTwoBits.numColors = 0;
    for (const ReducedImage& bad : {shortData, narrowRows, wrongColors, badBits, thirtyTwoBits}) {
        EXPECT_FALSE(ReducedImageIsComplete(bad));
    }

    // An RGBA image needs width * height * 4 bytes and positive sides. That is 24 bytes for 3 x 2,
    // so 23 bytes fail, and 3 x 3 would need 36.
    const std::vector<uint8_t> pixels(3 * 2 * 4);
    EXPECT_TRUE(RgbaImageIsComplete(RgbaImage{3, 2, pixels}));
    EXPECT_FALSE(RgbaImageIsComplete(RgbaImage{3, 2, std::span(pixels).first(pixels.size() - 1)}));
    EXPECT_FALSE(RgbaImageIsComplete(RgbaImage{3, 3, pixels}));
    EXPECT_FALSE(RgbaImageIsComplete(RgbaImage{0, 2, pixels}));
    EXPECT_FALSE(RgbaImageIsComplete(RgbaImage{3, 0, pixels}));
}

}  // namespace

}  // namespace gw::documents
