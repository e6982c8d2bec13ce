// Reading icon files entry by entry: limits on hostile entries, alerts for
// depths that name no slot, and round trips of what the writer produces.
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "engine_groups.hpp"
#include "glyphwright/documents/images/FreeImagePixels.hpp"
#include "glyphwright/documents/windows/IcoBuilder.hpp"
#include "glyphwright/documents/windows/IcoEntries.hpp"
#include "glyphwright/platform/codecs/png_header.hpp"
#include "glyphwright/platform/console_log.hpp"
#include "glyphwright/testing/png_streams.hpp"
#include "ico_bytes_by_hand.hpp"

namespace gw::documents {

namespace {

using gw::testing::Artwork;
using gw::testing::GroupPtr;
using gw::testing::MakeGroup;

// A document of groups by size; every merge is accepted.
struct Document {
    // Groups are keyed by (width, height), so every image of one size lands in one group, which is
    // created on the first merge of that size.
    std::map<std::pair<int32_t, int32_t>, GroupPtr> groups;
    // Alerts are kept in the order the reader raises them. The tuple orders differ: (width,
    // height, bits) here, and (bits, width, height) in invalidDepth, each following its handler's
    // argument order.
    std::vector<std::tuple<int32_t, int32_t, int32_t>> invalidPng;
    std::vector<std::tuple<int32_t, int32_t, int32_t>> invalidDepth;
    // Counts every merge call, including repeated merges into a group that already exists.
    int merges = 0;

    // Each handler captures this, so the Document must stay alive at the same address while
    // ReadIconEntries calls them.
    IcoReadHandlers Handlers() {
        IcoReadHandlers handlers;
        handlers.invalidPngDepth = [this](int32_t w, int32_t h, int32_t b) { invalidPng.emplace_back(w, h, b); };
        handlers.invalidDepth = [this](int32_t b, int32_t w, int32_t h) { invalidDepth.emplace_back(b, w, h); };
        handlers.merge = [this](const IcoImage& image) {
            ++merges;
            // operator[] inserts a null GroupPtr for a new size, and the next line replaces it
            // with a fresh group.
            GroupPtr& group = groups[{image.width, image.height}];
            if (!group) group = MakeGroup(image.width, image.height);
            // A slot is added only when the depth has none, so a second image of the same size and
            // depth reuses the existing slot.
            if (!IMResourceIsValid(group.get(), image.depth))
                IMAddResource(group.get(), image.depth, 0, 0, 0, kIMColorTypeWindows);
            IMSetResourceIsClone(group.get(), image.depth, 0);
            return group.get();
        };
        return handlers;
    }
    // count is checked first, so looking up an absent size returns nullptr without inserting an
    // empty entry into groups.
    IMResourceGroup* At(int32_t w, int32_t h) { return groups.count({w, h}) ? groups[{w, h}].get() : nullptr; }
};

// Zeroes the colour of every pixel whose alpha is 0, so images that differ only in colour hidden
// under full transparency compare equal. For example, 9, 8, 7, 0 becomes 0, 0, 0, 0, while 1, 2,
// 3, 4 is kept.
std::vector<uint8_t> Clear(std::vector<uint8_t> rgba) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        if (rgba[i + 3] == 0) rgba[i] = rgba[i + 1] = rgba[i + 2] = 0;
    }
    return rgba;
}

// Copies IMResourceGroupPixelsSize bytes of the slot. A slot without pixels gives an empty vector,
// so comparing it with a filled slot fails instead of reading through nullptr.
std::vector<uint8_t> SlotPixels(IMResourceGroup* group, int32_t depth) {
    const uint8_t* pixels = IMResourcePixels(group, depth);
    if (pixels == nullptr) return {};
    return std::vector<uint8_t>(pixels, pixels + IMResourceGroupPixelsSize(group));
}

// Gives the source slot as its palette shows it. IMMapPixels maps the pixels at the given alpha
// threshold into a buffer of the group's pixel size and must return 0; the colours under clear
// pixels are then zeroed, as on the read side.
std::vector<uint8_t> Mapped(IMResourceGroup* group, int32_t depth, uint8_t threshold) {
    std::vector<uint8_t> rgba(static_cast<size_t>(IMResourceGroupPixelsSize(group)));
    EXPECT_EQ(IMMapPixels(group, depth, rgba.data(), threshold), 0);
    return Clear(rgba);
}

// Three sizes (16, an odd 33, and 256), each filled at four depths, make 12 entries. The file is
// written once plain and once compressed, and it must read back without a log line.
TEST(IcoRoundTrip, WrittenFilesReadBackIntoEveryDepth) {
    constexpr uint8_t kThreshold = 100;
    for (bool compress : {false, true}) {
        SCOPED_TRACE(compress ? "compressed" : "plain");
        std::vector<GroupPtr> sources;
        ResourceMap map;
        for (int32_t size : {16, 33, 256}) {
            GroupPtr group = MakeGroup(size, size);
            const std::vector<uint8_t> art = Artwork(size, size);
            // Depths 0 to 2 get a Windows colour table; depth 3 holds the 32-bit pixels and gets
            // none.
            for (int32_t depth = 0; depth < 4; ++depth) {
                gw::testing::FillSlot(group.get(), depth, art);
                if (depth < 3) gw::testing::SetColorTable(group.get(), depth, kIMColorTypeWindows);
                map.push_back(MakeResourceMapEntry(group.get(), depth));
            }
            sources.push_back(std::move(group));
        }
        const auto file = BuildIconFile(map, kThreshold, compress);
        ASSERT_TRUE(file);

        Document document;
        gw::platform::LogCapture log;
        EXPECT_EQ(ReadIconEntries(*file, document.Handlers()), 0);
        // gtest evaluates the streamed message only on failure, so lines()[0] is read only when
        // the log has a line.
        EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
        // 3 sizes times 4 depths.
        EXPECT_EQ(document.merges, 12);
        for (const GroupPtr& source : sources) {
            const int32_t size = IMResourceGroupWidth(source.get());
            SCOPED_TRACE(size);
            IMResourceGroup* read = document.At(size, size);
            ASSERT_NE(read, nullptr);
            // Fully transparent pixels come back as 0, 0, 0, 0 from DIB images; PNG
            // images keep whatever colour they carry.
            EXPECT_EQ(Clear(SlotPixels(read, kIMDepth32Bit)), Clear(SlotPixels(source.get(), kIMDepth32Bit)));
            // This check leaves the read side uncleared, so DIB images must already return
            // transparent pixels as 0, 0, 0, 0; only the compressed 256 entry, written as PNG, is
            // exempt.
            if (!compress || size != 256) {
                EXPECT_EQ(SlotPixels(read, kIMDepth32Bit), Clear(SlotPixels(source.get(), kIMDepth32Bit)));
            }
            for (int32_t depth = 0; depth < 3; ++depth) {
                SCOPED_TRACE(depth);
                // What was written shows again: the palette colour of every opaque pixel.
                EXPECT_EQ(Clear(SlotPixels(read, depth)), Mapped(source.get(), depth, kThreshold));
                // Colour tables are compared for DIB entries only, over the read slot's NumColors
                // times 3 bytes.
                const bool png = compress && size == 256;
                if (!png) {
                    const size_t tableBytes = static_cast<size_t>(IMResourceNumColors(read, depth)) * 3;
                    EXPECT_EQ(
                        std::vector<uint8_t>(IMResourceColors(read, depth), IMResourceColors(read, depth) + tableBytes),
                        std::vector<uint8_t>(IMResourceColors(source.get(), depth),
                                             IMResourceColors(source.get(), depth) + tableBytes));
                }
            }
        }
    }
}

// A compressed 256 x 256 image with every alpha at 255 must still be stored as PNG colour type 6
// (RGBA), and it must read back byte for byte without an alert.
TEST(IcoRoundTrip, OpaqueTwoFiftySixImagesStayRgbaPngAndReadBack) {
    std::vector<uint8_t> opaque = Artwork(256, 256);
    for (size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
    GroupPtr source = MakeGroup(256, 256);
    gw::testing::FillSlot(source.get(), kIMDepth32Bit, opaque);
    ResourceMap map;
    map.push_back(MakeResourceMapEntry(source.get(), kIMDepth32Bit));
    const auto file = BuildIconFile(map, 128, true);
    ASSERT_TRUE(file);
    // The PNG starts at byte 22: the 6-byte file header plus one 16-byte directory entry.
    const std::span<const uint8_t> png(file->data() + 22, file->size() - 22);
    const auto header = gw::platform::codecs::ReadPngHeader(png);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->colorType, 6);

    Document document;
    EXPECT_EQ(ReadIconEntries(*file, document.Handlers()), 0);
    EXPECT_TRUE(document.invalidPng.empty());
    ASSERT_NE(document.At(256, 256), nullptr);
    EXPECT_EQ(SlotPixels(document.At(256, 256), kIMDepth32Bit), opaque);
}

// Encodes a blank FreeImage bitmap of the given size and bit depth as PNG. The result is
// dereferenced, so encoding must succeed.
std::vector<uint8_t> Png(int width, int height, int bits) {
    BitmapPtr bitmap(FreeImage_Allocate(width, height, bits));
    return *EncodeImage(FIF_PNG, bitmap.get(), 0);
}

// A file of the given entries, each with its own data, laid out in order.
struct Entry {
    IcoDirectoryEntry directory;
    std::vector<uint8_t> data;
    // When set, dataSize is also kept as given.
    bool keepOffset = false;  // use directory.dataOffset as given
};

// Lays out the header, then all directory entries, then each entry's data in order. Offsets start
// at 6 + 16 per entry, so two entries of 100 and 50 bytes get offsets 38 and 138. A kept-offset
// entry still advances the running offset by its data size.
std::vector<uint8_t> IconFile(std::vector<Entry> entries) {
    std::vector<uint8_t> file;
    gw::icotest::PutIconHeader(file, static_cast<uint16_t>(entries.size()));
    uint32_t offset = static_cast<uint32_t>(6 + 16 * entries.size());
    for (Entry& entry : entries) {
        if (!entry.keepOffset) {
            entry.directory.dataOffset = offset;
            entry.directory.dataSize = static_cast<uint32_t>(entry.data.size());
        }
        gw::icotest::PutDirectoryEntry(file, entry.directory);
        offset += static_cast<uint32_t>(entry.data.size());
    }
    for (const Entry& entry : entries) file.insert(file.end(), entry.data.begin(), entry.data.end());
    // Zero padding up to 24 bytes, the smallest file the directory parser accepts, keeps files
    // whose entries carry no data from failing as too short.
    file.resize(std::max<size_t>(file.size(), 24), 0);
    return file;
}

// A DIB image of the given size in bytes, worked out by hand at each use: header, palette,
// colour rows and mask rows, each row padded to 4 bytes.
std::vector<uint8_t> Dib(int32_t width, int32_t height, uint16_t bitCount, size_t bytes) {
    // Writes the header size 40, the width, the doubled height (colour rows plus mask rows), one
    // plane and the bit count. The rest of the header is zeroed and the data is filled with 0x11
    // up to bytes; sizes below 40 truncate the header.
    std::vector<uint8_t> data;
    gw::icotest::PutLe32(data, 40);
    gw::icotest::PutLe32(data, static_cast<uint32_t>(width));
    gw::icotest::PutLe32(data, static_cast<uint32_t>(2 * height));
    gw::icotest::PutLe16(data, 1);
    gw::icotest::PutLe16(data, bitCount);
    data.resize(40, 0);
    data.resize(bytes, 0x11);
    return data;
}

std::vector<uint8_t> ShortBy(std::vector<uint8_t> data, size_t count) {
    data.resize(data.size() - count);
    return data;
}

// Zero width and height, one plane and the given bit count; IconFile fills in size and offset.
IcoDirectoryEntry PngDirectory(uint16_t bitCount) { return {0, 0, 0, 0, 1, bitCount, 0, 0}; }
// A square size with bit count 0 in the directory.
IcoDirectoryEntry DibDirectory(uint8_t size) { return {size, size, 0, 0, 1, 0, 0, 0}; }

TEST(IcoEntries, HostileAndUnsupportedEntriesAreSkippedWhileTheOthersAreRead) {
    std::vector<uint8_t> truncatedPng = Png(16, 16, 32);
    truncatedPng.resize(60);
    std::vector<uint8_t> hugePng = Png(16, 16, 32);
    // Byte 16 is the most significant byte of the big-endian IHDR width (8 signature bytes, 4
    // length bytes, 4 type bytes), so the width becomes at least 0x7f000000.
    hugePng[16] = 0x7f;  // IHDR width far past the limit
    // keepOffset makes IconFile leave the offset 0x7fffffff and the size 100 set below.
    Entry pastEnd{DibDirectory(16), {}, true};
    pastEnd.directory.dataOffset = 0x7fffffff;
    pastEnd.directory.dataSize = 100;

    const std::vector<uint8_t> file = IconFile({
        {DibDirectory(16), Dib(16, 16, 16, 40 + 16 * 32 + 16 * 4)},           // 16 bits: alert, skipped
        {PngDirectory(32), Png(256, 256, 24)},                                // PNG of 24 bits: alert
        {PngDirectory(32), truncatedPng},                                     // undecodable PNG: alert 0, 0, 0
        {PngDirectory(32), hugePng},                                          // declares a huge image: skipped unread
        {{32, 32, 0, 0, 1, 32, 0, 0}, Png(32, 32, 32)},                       // PNG behind size bytes: still a PNG
        pastEnd,                                                              // data past the end of the file
        {DibDirectory(8), {}},                                                // no data at all
        {DibDirectory(8), Dib(8, 8, 4, 40 + 64 + 8 * 4 + 8 * 4)},             // a good 4-bit image
        {DibDirectory(8), ShortBy(Dib(8, 8, 1, 40 + 8 + 8 * 4 + 8 * 4), 1)},  // one byte short
        {PngDirectory(32), Png(12, 12, 32)},                                  // a good PNG
        {PngDirectory(16), Png(12, 13, 32)},                                  // a PNG whose directory names no slot
        {DibDirectory(5), Dib(5, 5, 24, 40 + 5 * 16 + 5 * 4)},                // a good 24-bit image
    });
    Document document;
    gw::platform::LogCapture log;
    // The whole entries are read; the first damaged one (the huge PNG) names the result.
    EXPECT_EQ(ReadIconEntries(file, document.Handlers()), kIcoErrImageSize);
    // Both alerts are (bits, width, height): the 16-bit DIB, and the 12 x 13 PNG whose directory
    // says 16 bits.
    EXPECT_EQ(document.invalidDepth, (std::vector<std::tuple<int32_t, int32_t, int32_t>>{{16, 16, 16}, {16, 12, 13}}));
    // These are (width, height, bits): the 24-bit PNG, then the undecodable one with all zeros.
    EXPECT_EQ(document.invalidPng, (std::vector<std::tuple<int32_t, int32_t, int32_t>>{{256, 256, 24}, {0, 0, 0}}));
    // The four merges are the 32 x 32 PNG, the 4-bit 8 x 8 DIB, the 12 x 12 PNG and the 5 x 5
    // 24-bit DIB. The 1-bit DIB that is one byte short is not merged, so its slot stays invalid.
    EXPECT_EQ(document.merges, 4);
    ASSERT_NE(document.At(8, 8), nullptr);
    EXPECT_TRUE(IMResourceIsValid(document.At(8, 8), kIMDepth4Bit));
    EXPECT_FALSE(IMResourceIsValid(document.At(8, 8), kIMDepth1Bit));
    ASSERT_NE(document.At(12, 12), nullptr);
    EXPECT_NE(IMResourcePixels(document.At(12, 12), kIMDepth32Bit), nullptr);
    ASSERT_NE(document.At(5, 5), nullptr);
    // The 24-bit DIB is read into the 32-bit slot.
    EXPECT_NE(IMResourcePixels(document.At(5, 5), kIMDepth32Bit), nullptr);
    ASSERT_NE(document.At(32, 32), nullptr);
    EXPECT_NE(IMResourcePixels(document.At(32, 32), kIMDepth32Bit), nullptr);
}

// Runs once per stream from HostilePngStreams; each stream has a clean form and a hostile copy.
class HostilePngEntryTest : public ::testing::TestWithParam<gw::testing::HostilePng> {};

// A PNG entry reads as the same image without its chunks nothing reads,
// and the decoder inflates none of them (a megabyte each).
TEST_P(HostilePngEntryTest, ReadsAsTheImageWithoutTheChunks) {
    const gw::testing::HostilePng& c = GetParam();
    Document clean;
    // The clean stream's result and alerts are the reference that the hostile read must match.
    const int32_t cleanResult = ReadIconEntries(IconFile({{PngDirectory(32), c.clean}}), clean.Handlers());
    Document hostile;
    const std::vector<uint8_t> file = IconFile({{PngDirectory(32), c.bytes}});
    const gw::testing::InflatedBytes inflated;
    EXPECT_EQ(ReadIconEntries(file, hostile.Handlers()), cleanResult);
    // Fewer than 4096 inflated bytes shows that no megabyte chunk was inflated.
    EXPECT_LT(inflated.count(), 4096u);
    EXPECT_EQ(hostile.invalidPng, clean.invalidPng);
    EXPECT_EQ(hostile.merges, clean.merges);
    // Pixels are compared only when the clean stream produced a 1 x 1 group.
    if (clean.At(1, 1) != nullptr) {
        ASSERT_NE(hostile.At(1, 1), nullptr);
        EXPECT_EQ(SlotPixels(hostile.At(1, 1), kIMDepth32Bit), SlotPixels(clean.At(1, 1), kIMDepth32Bit));
    }
}

// Test names come from each stream's name.
INSTANTIATE_TEST_SUITE_P(Chunks, HostilePngEntryTest, ::testing::ValuesIn(gw::testing::HostilePngStreams()),
                         [](const auto& info) { return info.param.name; });

// One image's data listed count times by the directory.
std::vector<uint8_t> SharedDataFile(const IcoDirectoryEntry& directory, const std::vector<uint8_t>& data,
                                    uint16_t count) {
    // Writes count identical directory entries whose offset, 6 + 16 * count (646 for 40), points
    // at a single copy of the data right after the directory.
    std::vector<uint8_t> file;
    gw::icotest::PutIconHeader(file, count);
    IcoDirectoryEntry shared = directory;
    shared.dataSize = static_cast<uint32_t>(data.size());
    shared.dataOffset = 6 + 16u * count;
    for (uint16_t i = 0; i < count; ++i) gw::icotest::PutDirectoryEntry(file, shared);
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

TEST(IcoEntries, SharedDataCannotDemandMoreThanTheDecodingBudget) {
    // The decoded RGBA size of the largest image is 4096 * 4096 * 4 bytes, or 64 MiB. Integer
    // division gives how many such images fit the per-file budget.
    const int64_t largest = int64_t{4096} * 4096 * 4;
    const int budgetImages = static_cast<int>(kMaxDecodedBytesPerFile / largest);
    {
        // One 4096 x 4096 1-bit image (4 MiB of rows) listed 40 times.
        Document document;
        gw::platform::LogCapture log;
        // A 4096-wide row at 1 bit is 512 bytes, so the data is 40 + 8 palette bytes + 2 MiB of
        // colour rows + 2 MiB of mask rows.
        const std::vector<uint8_t> dib = Dib(4096, 4096, 1, 40 + 8 + 4096 * 512 + 4096 * 512);
        // Directory fields: zero sides, 2 colours, 1 plane, 1 bit. Merging stops after
        // budgetImages of the 40 entries, with kIcoErrImageSize.
        const std::vector<uint8_t> file = SharedDataFile({0, 0, 2, 0, 1, 1, 0, 0}, dib, 40);
        EXPECT_EQ(ReadIconEntries(file, document.Handlers()), kIcoErrImageSize);
        EXPECT_EQ(document.merges, budgetImages);
    }
    {
        // A small stream of a 4096 x 4096 1-bit PNG listed 40 times: each one is
        // decoded before its depth is refused, and counts all the same.
        Document document;
        gw::platform::LogCapture log;
        const std::vector<uint8_t> file = SharedDataFile(PngDirectory(32), Png(4096, 4096, 1), 40);
        EXPECT_EQ(ReadIconEntries(file, document.Handlers()), kIcoErrImageSize);
        // Each decoded PNG raises an invalid-depth alert instead of a merge, and the alerts stop
        // at the same budget.
        EXPECT_EQ(document.invalidPng.size(), static_cast<size_t>(budgetImages));
        EXPECT_EQ(document.merges, 0);
    }
}

TEST(IcoEntries, HeaderErrorsComeBeforeAnyMerge) {
    Document document;
    std::vector<uint8_t> cursor = IconFile({{DibDirectory(8), Dib(8, 8, 4, 40 + 64 + 8 * 4 + 8 * 4)}});
    // Byte 2 is the low byte of the type field, so the type becomes 2 instead of the icon type 1.
    cursor[2] = 2;
    EXPECT_EQ(ReadIconEntries(cursor, document.Handlers()), kIcoErrNotIcon);
    std::vector<uint8_t> shortDirectory = IconFile({{DibDirectory(8), Dib(8, 8, 4, 40 + 64 + 8 * 4 + 8 * 4)}});
    // A count of 200 needs a directory of 6 + 3200 bytes, far past the end of the file.
    shortDirectory[4] = 200;
    EXPECT_EQ(ReadIconEntries(shortDirectory, document.Handlers()), kIcoErrTooShort);
    // The same document served both reads, so neither read merged anything.
    EXPECT_EQ(document.merges, 0);
}

}  // namespace

}  // namespace gw::documents
