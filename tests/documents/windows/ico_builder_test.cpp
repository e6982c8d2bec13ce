// Whole icon files from engine groups, checked byte by byte where the layout
// is fixed and through an independent decoder for the pixels.
#include <gtest/gtest.h>

#include <fstream>

#include "engine_groups.hpp"
#include "glyphwright/documents/windows/IcoBuilder.hpp"
#include "glyphwright/documents/windows/IcoFormat.hpp"
#include "glyphwright/platform/console_log.hpp"
#include "ico_bytes_by_hand.hpp"
#include "independent_decoder.hpp"

namespace gw::documents {

namespace {

using gw::icotest::DirectoryEntryAt;
using gw::icotest::Le16;
using gw::icotest::Le32;
using gw::testing::Artwork;
using gw::testing::DecodedFile;
using gw::testing::GroupPtr;
using gw::testing::MakeGroup;

// Passed to both BuildIconFile and IMMapPixels, so the expected pixels and the written pixels use
// the same threshold.
constexpr uint8_t kWindowsThreshold = 128;

// What a slot looks like once written: mapped through its palette at depths
// 0 to 2, the pixels themselves at 32 bits with transparent pixels cleared.
std::vector<uint8_t> ExpectedPixels(IMResourceGroup* group, int32_t depth) {
    // The buffer size is taken from the group, so the result covers the whole image at any depth.
    const size_t size = static_cast<size_t>(IMResourceGroupPixelsSize(group));
    std::vector<uint8_t> rgba(size);
    if (depth == kIMDepth32Bit) {
        const uint8_t* pixels = IMResourcePixels(group, depth);
        rgba.assign(pixels, pixels + size);
        for (size_t i = 0; i < size; i += 4) {
            if (rgba[i + 3] == 0) rgba[i] = rgba[i + 1] = rgba[i + 2] = 0;
        }
    } else {
        EXPECT_EQ(IMMapPixels(group, depth, rgba.data(), kWindowsThreshold), 0);
        for (size_t i = 0; i < size; i += 4) {
            if (rgba[i + 3] == 0) rgba[i] = rgba[i + 1] = rgba[i + 2] = 0;
        }
    }
    return rgba;
}

// The decoder shows transparent pixels of masked images with their colour;
// compare colours only where the pixel is visible.
std::vector<uint8_t> ClearTransparent(std::vector<uint8_t> rgba) {
    // The i + 3 < size test stops before a trailing partial pixel.
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        if (rgba[i + 3] == 0) rgba[i] = rgba[i + 1] = rgba[i + 2] = 0;
    }
    return rgba;
}

DecodedFile WriteAndDecode(const std::vector<uint8_t>& bytes) {
    // The folder lives until the function returns, which is after the decoder has read the file.
    gw::testing::TemporaryFolder folder;
    const auto path = folder.path() / "icon.ico";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return gw::testing::DecodeIndependently(path);
}

TEST(IcoBuilder, ThirtyTwoPixelGroupWithEightAndThirtyTwoBitSlots) {
    // The map lists 32 bits before 8 bits, but the file puts the 8-bit image first.
    GroupPtr group = MakeGroup(32, 32);
    const std::vector<uint8_t> art = Artwork(32, 32);
    gw::testing::FillSlot(group.get(), kIMDepth32Bit, art);
    gw::testing::FillSlot(group.get(), kIMDepth8Bit, art);
    gw::testing::SetColorTable(group.get(), kIMDepth8Bit, kIMColorTypeWindows);

    ResourceMap map;
    map.push_back(MakeResourceMapEntry(group.get(), kIMDepth32Bit));
    map.push_back(MakeResourceMapEntry(group.get(), kIMDepth8Bit));
    const auto file = BuildIconFile(map, kWindowsThreshold, false);
    ASSERT_TRUE(file);

    // A 40-byte header, 256 palette entries of 4 bytes, one byte per pixel, and one mask row of 32
    // bits, or 4 bytes, per image row.
    const uint32_t eightBitSize = 40 + 1024 + 32 * 32 + 32 * 4;  // 2216, 0x08a8
    // There is no palette at 32 bits: 32 pixels of 4 bytes per row, plus the same 4-byte mask
    // rows.
    const uint32_t thirtyTwoBitSize = 40 + 32 * 128 + 32 * 4;    // 4264, 0x10a8
    // 38 is the 6-byte file header plus two 16-byte directory entries.
    ASSERT_EQ(file->size(), 38 + eightBitSize + thirtyTwoBitSize);
    const std::vector<uint8_t> header(file->begin(), file->begin() + 38);
    const std::vector<uint8_t> expected = {
        0,  0,  1, 0, 2, 0,                                             // icon file of 2 images
        32, 32, 0, 0, 1, 0, 8,  0, 0xa8, 0x08, 0, 0, 38,   0,    0, 0,  // 8 bits at 38
        32, 32, 0, 0, 1, 0, 32, 0, 0xa8, 0x10, 0, 0, 0xce, 0x08, 0, 0,  // 32 bits at 38 + 2216
    };
    EXPECT_EQ(header, expected);

    // The 8-bit image: bitmap header, the Windows palette as blue, green, red, 0.
    const uint8_t* dib = file->data() + 38;
    // The bitmap height is 64, twice the image height, covering the colour and mask rows. Offset
    // 14 holds the bit count and offset 32 the number of palette colours used.
    EXPECT_EQ(Le32(dib + 8), 64u);
    EXPECT_EQ(Le16(dib + 14), 8);
    EXPECT_EQ(Le32(dib + 32), 256u);
    const uint8_t* table = IMResourceColors(group.get(), kIMDepth8Bit);
    for (int i = 0; i < 256; ++i) {
        // The group's table holds red, green, blue triples, and the file reverses each one to
        // blue, green, red.
        ASSERT_EQ(dib[40 + 4 * i], table[3 * i + 2]);
        ASSERT_EQ(dib[40 + 4 * i + 1], table[3 * i + 1]);
        ASSERT_EQ(dib[40 + 4 * i + 2], table[3 * i]);
        ASSERT_EQ(dib[40 + 4 * i + 3], 0);
    }
    // The 32-bit image's first colour row is the bottom image row, as B, G, R, A.
    const uint8_t* rows = file->data() + 38 + eightBitSize + 40;
    // Row 31 of the artwork, 32 pixels of 4 bytes each, is written first because bitmap rows run
    // bottom up.
    const uint8_t* bottom = art.data() + 31 * 32 * 4;
    for (int x = 1; x < 32; ++x) {
        EXPECT_EQ(rows[4 * x], bottom[4 * x + 2]);
        EXPECT_EQ(rows[4 * x + 1], bottom[4 * x + 1]);
        EXPECT_EQ(rows[4 * x + 2], bottom[4 * x]);
        EXPECT_EQ(rows[4 * x + 3], bottom[4 * x + 3]);
    }

    // The byte checks above run in any case; only the decoding half is skipped when no decoder is
    // present.
    if (!gw::testing::IndependentDecoderAvailable()) GTEST_SKIP() << "no independent decoder";
    const DecodedFile decoded = WriteAndDecode(*file);
    ASSERT_TRUE(decoded.ok) << decoded.error;
    ASSERT_EQ(decoded.frames.size(), 2u);
    // Frames come back in file order, so the 8-bit image comes first.
    EXPECT_EQ(ClearTransparent(decoded.frames[0].rgba), ExpectedPixels(group.get(), kIMDepth8Bit));
    EXPECT_EQ(ClearTransparent(decoded.frames[1].rgba), ExpectedPixels(group.get(), kIMDepth32Bit));
}

// A square group's side and the slot depths to fill, given as indices 0 to 3 for 1, 4, 8 and 32
// bits.
struct GroupShape {
    int32_t size;
    std::vector<int32_t> depths;
};

// Groups with their slots filled from the artwork and given Windows tables.
std::vector<GroupPtr> MakeGroups(const std::vector<GroupShape>& shapes, ResourceMap& map) {
    std::vector<GroupPtr> groups;
    for (const GroupShape& shape : shapes) {
        GroupPtr group = MakeGroup(shape.size, shape.size);
        const std::vector<uint8_t> art = Artwork(shape.size, shape.size);
        for (int32_t depth : shape.depths) {
            gw::testing::FillSlot(group.get(), depth, art);
            // Only palette depths get a colour table; the 32-bit slot keeps its artwork pixels.
            if (depth != kIMDepth32Bit) gw::testing::SetColorTable(group.get(), depth, kIMColorTypeWindows);
            // Adds one map entry per slot, in the order given, which the builder then reorders.
            map.push_back(MakeResourceMapEntry(group.get(), depth));
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

TEST(IcoBuilder, ImagesAreOrderedByBitCountThenLargerAreaFirstAndPackedWithoutGaps) {
    ResourceMap map;
    // Seven slots: the 16 group at 32 and 1 bits, the 48 group at 8 and 32 bits, and the 32 group
    // at 32, 4 and 1 bits.
    const auto groups = MakeGroups({{16, {3, 0}}, {48, {2, 3}}, {32, {3, 1, 0}}}, map);
    const auto file = BuildIconFile(map, kWindowsThreshold, false);
    ASSERT_TRUE(file);
    struct Expected {
        uint8_t size, colors;
        uint16_t bits;
        uint32_t bytes;  // header, palette, colour rows, mask rows
    };
    // Within a bit count the larger side comes first, as with the two 1-bit images and the three
    // 32-bit ones. Mask rows are padded to 4 bytes, so 16 bits take 4 and 48 bits take 8. Palettes
    // have 2 or 16 entries of 4 bytes, with none at 32 bits, and the colour count byte is 0 at 8
    // bits.
    const Expected order[] = {
        {32, 2, 1, 40 + 8 + 32 * 4 + 32 * 4},    {16, 2, 1, 40 + 8 + 16 * 4 + 16 * 4},
        {32, 16, 4, 40 + 64 + 32 * 16 + 32 * 4}, {48, 0, 8, 40 + 1024 + 48 * 48 + 48 * 8},
        {48, 0, 32, 40 + 48 * 192 + 48 * 8},     {32, 0, 32, 40 + 32 * 128 + 32 * 4},
        {16, 0, 32, 40 + 16 * 64 + 16 * 4},
    };
    ASSERT_EQ(Le16(file->data() + 4), 7);
    // Data begins after the 6-byte header and seven 16-byte entries, at 118, and each image starts
    // where the one before it ended.
    uint32_t offset = 6 + 16 * 7;
    for (size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const IcoDirectoryEntry entry = DirectoryEntryAt(*file, i);
        EXPECT_EQ(entry.width, order[i].size);
        EXPECT_EQ(entry.height, order[i].size);
        EXPECT_EQ(entry.colorCount, order[i].colors);
        EXPECT_EQ(entry.bitCount, order[i].bits);
        EXPECT_EQ(entry.planes, 1);
        EXPECT_EQ(entry.dataOffset, offset);
        EXPECT_EQ(entry.dataSize, order[i].bytes);
        offset += entry.dataSize;
    }
    // Nothing follows the last image.
    EXPECT_EQ(file->size(), offset);

    if (!gw::testing::IndependentDecoderAvailable()) GTEST_SKIP() << "no independent decoder";
    const DecodedFile decoded = WriteAndDecode(*file);
    ASSERT_TRUE(decoded.ok) << decoded.error;
    ASSERT_EQ(decoded.frames.size(), 7u);
    // Spot-check the 4-bit and 1-bit images of the 32 x 32 group.
    IMResourceGroup* group32 = groups[2].get();
    // By the order above, frame 0 is the 1-bit image of the 32 group and frame 2 is its 4-bit
    // image.
    EXPECT_EQ(ClearTransparent(decoded.frames[0].rgba), ExpectedPixels(group32, kIMDepth1Bit));
    EXPECT_EQ(ClearTransparent(decoded.frames[2].rgba), ExpectedPixels(group32, kIMDepth4Bit));
}

TEST(IcoBuilder, TwoFiftySixGroupAsPngOrDibEntries) {
    // Each pass builds the same 256 group, once with compression requested and once without.
    for (bool compress : {true, false}) {
        SCOPED_TRACE(compress ? "compressed" : "plain");
        ResourceMap map;
        const auto groups = MakeGroups({{256, {0, 1, 2, 3}}}, map);
        const auto file = BuildIconFile(map, kWindowsThreshold, compress);
        ASSERT_TRUE(file);
        const uint8_t colors[] = {2, 16, 0, 0};
        const uint16_t bits[] = {1, 4, 8, 32};
        for (size_t i = 0; i < 4; ++i) {
            const IcoDirectoryEntry entry = DirectoryEntryAt(*file, i);
            // A side of 256 is stored as 0 in the one-byte width and height.
            EXPECT_EQ(entry.width, 0);
            EXPECT_EQ(entry.height, 0);
            EXPECT_EQ(entry.colorCount, colors[i]);
            EXPECT_EQ(entry.bitCount, bits[i]);
            const uint8_t* data = file->data() + entry.dataOffset;
            if (compress) {
                // With compression, every entry down to 1 bit starts with the PNG signature.
                EXPECT_EQ(std::vector<uint8_t>(data, data + 4), (std::vector<uint8_t>{0x89, 'P', 'N', 'G'}));
            } else {
                // Without compression, each entry is a bitmap header with width 256 and height
                // 512, for the colour and mask rows together.
                EXPECT_EQ(Le32(data + 4), 256u);
                EXPECT_EQ(Le32(data + 8), 512u);
            }
        }
        if (!gw::testing::IndependentDecoderAvailable()) GTEST_SKIP() << "no independent decoder";
        const DecodedFile decoded = WriteAndDecode(*file);
        ASSERT_TRUE(decoded.ok) << decoded.error;
        ASSERT_EQ(decoded.frames.size(), 4u);
        for (int32_t depth = 0; depth < 4; ++depth) {
            SCOPED_TRACE(depth);
            EXPECT_EQ(decoded.frames[static_cast<size_t>(depth)].width, 256);
            EXPECT_EQ(ClearTransparent(decoded.frames[static_cast<size_t>(depth)].rgba),
                      ExpectedPixels(groups[0].get(), depth));
        }
    }
}

TEST(IcoBuilder, LargeGroupsKeepTheirSizeModuloTwoFiftySix) {
    ResourceMap map;
    const auto groups = MakeGroups({{300, {3}}}, map);
    const auto file = BuildIconFile(map, kWindowsThreshold, true);
    ASSERT_TRUE(file);
    const IcoDirectoryEntry entry = DirectoryEntryAt(*file, 0);
    // The one-byte width keeps 300 % 256 = 44.
    EXPECT_EQ(entry.width, 300 % 256);
    // Offsets 4 and 8 read as a bitmap header's width and doubled height, so this entry is written
    // as a bitmap, not PNG, and it carries the full 300.
    EXPECT_EQ(Le32(file->data() + entry.dataOffset + 4), 300u);
    EXPECT_EQ(Le32(file->data() + entry.dataOffset + 8), 600u);
}

TEST(IcoBuilder, NothingToWriteOrAFailedReductionGivesNoFile) {
    ResourceMap empty;
    // An empty map gives no file.
    EXPECT_FALSE(BuildIconFile(empty, kWindowsThreshold, false));

    // An 8-bit slot without its colour table cannot be reduced.
    GroupPtr group = MakeGroup(16, 16);
    gw::testing::FillSlot(group.get(), kIMDepth8Bit, Artwork(16, 16));
    ResourceMap map;
    map.push_back(MakeResourceMapEntry(group.get(), kIMDepth8Bit));
    gw::platform::LogCapture log;
    EXPECT_FALSE(BuildIconFile(map, kWindowsThreshold, false));
    ASSERT_EQ(log.lines().size(), 1u);
    // rfind at position 0 checks that the line starts with this text; the group pointer that
    // follows differs from run to run.
    EXPECT_EQ(log.lines()[0].rfind("BuildIconData: IMReducePixels error = -10402 for groupId = ", 0), 0u);
}

TEST(IcoBuilder, MoreImagesThanTheCountFieldHoldsIsRefusedNotOverrun) {
    GroupPtr group = MakeGroup(1, 1);
    // A single opaque 1 x 1 pixel keeps each image small, so many copies are cheap.
    gw::testing::FillSlot(group.get(), kIMDepth32Bit, std::vector<uint8_t>{1, 2, 3, 255});
    ResourceMap map;
    // One entry more than kMaxIconImages.
    for (size_t i = 0; i <= kMaxIconImages; ++i) map.push_back(MakeResourceMapEntry(group.get(), kIMDepth32Bit));
    gw::platform::LogCapture log;
    // The whole map is refused, with a single log line, and no partial file is returned.
    EXPECT_FALSE(BuildIconFile(map, kWindowsThreshold, false));
    EXPECT_EQ(log.lines().size(), 1u);
    // 200 images (past the old fixed map of 128) are written in full.
    map.resize(200);
    const auto file = BuildIconFile(map, kWindowsThreshold, false);
    ASSERT_TRUE(file);
    EXPECT_EQ(Le16(file->data() + 4), 200);
}

}  // namespace

}  // namespace gw::documents
