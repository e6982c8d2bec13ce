/*
 * Tests tiffDirectoryBlocksAccepted, which walks a TIFF's directory chain and returns one accept
 * flag per directory, or nothing when the file is not a readable TIFF. The helpers build files in
 * memory. put writes an integer in the chosen byte order. tiff lays out header and directories
 * back to back, each field a single LONG. strips and tiles supply the image fields. The
 * parameterized cases cover the size bounds on strips and tiles, each header layout, hostile later
 * pages and broken chains.
 */
#include "glyphwright/platform/tiff_layout.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gw::platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Field {
    std::uint16_t tag;
    std::uint32_t value;  // one LONG value in the entry
};

enum class Layout { kLittle, kBig, kBigTiff };

// Writes the low `bytes` bytes of value: 42 in two bytes is 2A 00 little-endian and 00 2A
// big-endian.
void put(Bytes& out, std::uint64_t value, std::size_t bytes, bool bigEndian) {
    for (std::size_t i = 0; i < bytes; ++i) {
        const std::size_t shift = 8 * (bigEndian ? bytes - 1 - i : i);
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// A file of directories one after the other, each field a LONG in its entry;
// the last directory's next offset is `lastNext` (0: the chain ends).
Bytes tiff(const std::vector<std::vector<Field>>& directories, Layout layout = Layout::kLittle,
           std::optional<std::uint64_t> lastNext = std::nullopt) {
    const bool bigEndian = layout == Layout::kBig;
    const bool big = layout == Layout::kBigTiff;
    // BigTIFF widens offsets to 8 bytes and directory entry counts from 2 to 8.
    const std::size_t offsetBytes = big ? 8 : 4, countBytes = big ? 8 : 2;
    Bytes out = {static_cast<std::uint8_t>(bigEndian ? 'M' : 'I'), static_cast<std::uint8_t>(bigEndian ? 'M' : 'I')};
    // After the byte-order mark comes 42, or 43 for BigTIFF. BigTIFF then adds offset size 8 and a
    // zero word. The first directory starts right after the header's offset: at 8 in a classic
    // file, at 16 in BigTIFF.
    put(out, big ? 43 : 42, 2, bigEndian);
    if (big) {
        put(out, 8, 2, false);
        put(out, 0, 2, false);
    }
    put(out, out.size() + offsetBytes, offsetBytes, bigEndian);
    for (std::size_t d = 0; d < directories.size(); ++d) {
        put(out, directories[d].size(), countBytes, bigEndian);
        for (const Field& field : directories[d]) {
            put(out, field.tag, 2, bigEndian);
            // Each entry is tag, type, count 1 and value. The value slot is 4 bytes in a classic
            // entry (12 bytes in all) and 8 in BigTIFF, hence the 4 zero bytes of padding.
            put(out, 4, 2, bigEndian);  // LONG
            put(out, 1, offsetBytes, bigEndian);
            put(out, field.value, 4, bigEndian);
            if (big) put(out, 0, 4, bigEndian);
        }
        const bool last = d + 1 == directories.size();
        // An earlier directory points just past its own next-offset field, where the following
        // directory is written.
        put(out, last ? lastNext.value_or(0) : out.size() + offsetBytes, offsetBytes, bigEndian);
    }
    return out;
}

std::vector<Field> strips(std::uint32_t width, std::uint32_t height, std::uint32_t samples = 4,
                          std::uint32_t rows = 0) {
    // Standard TIFF tags: 256 width, 257 length, 258 bits per sample, 277 samples per pixel, 278
    // rows per strip; 322 and 323 are tile width and length.
    std::vector<Field> fields = {{256, width}, {257, height}, {258, 8}, {277, samples}};
    if (rows != 0) fields.push_back({278, rows});
    return fields;
}

std::vector<Field> tiles(std::uint32_t width, std::uint32_t height, std::uint32_t tileWidth, std::uint32_t tileLength) {
    auto fields = strips(width, height);
    fields.push_back({322, tileWidth});
    fields.push_back({323, tileLength});
    return fields;
}

struct LayoutCase {
    const char* name;
    Bytes file;
    // nullopt means the whole file is refused.
    std::optional<std::vector<bool>> expected;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class TiffLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// A tile costs width times length times 4 bytes. 2048 by 2049 tiles come to 16,785,408 bytes, just
// over the 16,777,216 always accepted. A 4096 by 4096 tile (64 MiB) passes only because it is no
// larger than its image. A 65536 by 65536 tile is refused even for a one-pixel image.
TEST_P(TiffLayoutTest, BoundsStripsAndTilesBeforeDecoding) {
    EXPECT_EQ(tiffDirectoryBlocksAccepted(GetParam().file), GetParam().expected);
}

// RGBA 8 bits a sample: 4 bytes a pixel. 2048 x 2048 pixels are exactly the
// 16 MiB always accepted.
const LayoutCase kCases[] = {
    {"StripsOfAnIcon", tiff({strips(16, 16, 4, 16)}), std::vector{true}},
    {"RowsPerStripBeyondTheImageAreTheImage", tiff({strips(4096, 4096, 4, 0xFFFFFFFF)}), std::vector{true}},
    {"HugeTileOfAOnePixelImage", tiff({tiles(1, 1, 65536, 65536)}), std::vector{false}},
    {"UsualTileOfASmallImage", tiff({tiles(16, 16, 256, 256)}), std::vector{true}},
    {"TileOfSixteenMebibytes", tiff({tiles(1, 1, 2048, 2048)}), std::vector{true}},
    {"TileJustAboveSixteenMebibytes", tiff({tiles(1, 1, 2048, 2049)}), std::vector{false}},
    {"TileAsLargeAsTheImage", tiff({tiles(4096, 4096, 4096, 4096)}), std::vector{true}},
    {"TileJustLargerThanTheImage", tiff({tiles(4096, 4096, 4096, 4097)}), std::vector{false}},
    {"TileWithoutItsLength", tiff({[] {
         auto fields = strips(16, 16);
         fields.push_back({322, 16});
         return fields;
     }()}),
     std::vector{false}},
    {"SamplesBeyondAnyPixelFormat", tiff({strips(1, 1, 65535)}), std::vector{false}},
    {"NoWidth", tiff({{{257, 16}}}), std::vector{false}},
    {"BigEndian", tiff({tiles(1, 1, 65536, 65536), strips(16, 16)}, Layout::kBig), std::vector{false, true}},
    {"BigTiff", tiff({strips(16, 16), tiles(1, 1, 65536, 65536)}, Layout::kBigTiff), std::vector{true, false}},
    {"HostileLaterPage", tiff({strips(16, 16), strips(32, 32), tiles(1, 1, 65536, 65536)}),
     std::vector{true, true, false}},
    {"DirectoryChainLoopsBack", tiff({strips(16, 16)}, Layout::kLittle, 8), std::vector{true}},
    {"NextDirectoryOutsideTheFile", tiff({strips(16, 16)}, Layout::kLittle, 1u << 30), std::vector{true}},
    {"NotATiffFile", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0}, std::nullopt},
    {"FirstDirectoryOutsideTheFile", Bytes{'I', 'I', 42, 0, 0xFF, 0, 0, 0}, std::nullopt},
    {"Empty", Bytes{}, std::nullopt},
};

// Each case's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(Files, TiffLayoutTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// More directories than the limit give exactly kTiffMaxDirectories flags, so the walk stops there.
TEST(TiffLayout, DirectoriesLookedAtAreBounded) {
    std::vector<std::vector<Field>> many(kTiffMaxDirectories + 5, strips(1, 1));
    const auto accepted = tiffDirectoryBlocksAccepted(tiff(many));
    ASSERT_TRUE(accepted.has_value());
    EXPECT_EQ(accepted->size(), kTiffMaxDirectories);
}

}  // namespace
}  // namespace gw::platform
