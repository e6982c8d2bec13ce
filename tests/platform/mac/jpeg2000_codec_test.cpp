/*
 * Checks the JPEG 2000 reader and decoder. ReadJpeg2000Header must accept either a bare codestream
 * or a JP2 file and report width, height, component count, tile count and a worst-case work
 * estimate. It must refuse layouts and costs it does not allow, and DecodeJpeg2000 must give back
 * RGBA pixels under a side limit. Streams come from test builders, which take either a size
 * segment or a whole codestream description, and from an encoder for round trips. Local helpers
 * wrap codestreams in JP2 boxes so each case can be read both bare and inside a file.
 */
#include "glyphwright/platform/mac/jpeg2000_codec.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "glyphwright/platform/byte_order.hpp"
#include "glyphwright/platform/mac/four_char_code.hpp"
#include "glyphwright/testing/jpeg2000_streams.hpp"

namespace gw::platform::mac {
namespace {

using Bytes = std::vector<std::uint8_t>;
using gw::testing::EncodeJpeg2000;
using gw::testing::Jpeg2000Container;
using gw::testing::Jpeg2000Quality;

using platform::AppendU16BE;
using platform::AppendU32BE;

using Component = gw::testing::Jpeg2000Component;
using Siz = gw::testing::Jpeg2000Size;

// A codestream of one empty packet a tile in the default coding, around the
// size segment.
Bytes Codestream(const Siz& siz) { return gw::testing::BuildJpeg2000Codestream({.size = siz}); }

// Builds a box whose big-endian length counts its 8 header bytes (length and type) plus the
// content, so 12 content bytes give a length of 20; type must point at four characters.
Bytes Box(const char* type, const Bytes& content) {
    Bytes out;
    AppendU32BE(out, static_cast<std::uint32_t>(content.size() + 8));
    AppendU32BE(out, FourCC(std::string_view(type, 4)));
    out.insert(out.end(), content.begin(), content.end());
    return out;
}

// Joins the parts in the given order, used to lay boxes out one after another.
Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

const Bytes kSignatureBox{0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
// Its 12 content bytes give this box a length of 20 through Box.
const Bytes kFileTypeBox = Box("ftyp", {'j', 'p', '2', ' ', 0, 0, 0, 0, 'j', 'p', '2', ' '});

// Height is written before width, so ImageHeaderBox(256, 255, 4) declares a width of 255; the four
// trailing bytes are the same for every test image.
Bytes ImageHeaderBox(std::uint32_t height, std::uint32_t width, std::uint16_t components) {
    Bytes content;
    AppendU32BE(content, height);
    AppendU32BE(content, width);
    AppendU16BE(content, components);
    content.insert(content.end(), {7, 7, 0, 0});
    return Box("ihdr", content);
}

// A JP2 file around the codestream, with the given boxes in its header box.
Bytes Jp2File(const Bytes& headerBoxes, const Bytes& codestream) {
    return Concat({kSignatureBox, kFileTypeBox, Box("jp2h", headerBoxes), Box("jp2c", codestream)});
}

// Each case builds a codestream from a size segment and expects either the declared width, height,
// component count and tile count, or a refusal. The tile count is accepted at 64 x 64 = 4096 but
// refused at 65 x 64 = 4160 and at 1 x 4097. One to four components pass, and any subsampling is
// refused. The tile grid must start at or before the image, and its first tile must reach past the
// image's left edge.
TEST(Jpeg2000Header, ReadsTheSizeSegmentAndRefusesLayoutsTheDecoderIsNotGiven) {
    // Replaces only the component list of a default size segment.
    const auto withComponents = [](std::vector<Component> components) {
        Siz siz;
        siz.components = std::move(components);
        return siz;
    };
    // Applies one change to a default size segment, which the "one tile" case shows to be 256 by
    // 256 in one tile of four components.
    const auto with = [](auto change) {
        Siz siz;
        change(siz);
        return siz;
    };
    struct Declared {
        std::uint32_t width, height;
        std::uint16_t components;
        std::uint64_t tiles;
    };
    // In "first tile reaches one pixel in", tiles of 64 start at 37, so the first spans 37 to 101
    // and covers column 100. Width is 256 - 100 = 156, and columns are (256 - 37) / 64 rounded up
    // = 4. Starting at 36, the first tile ends at 100 and holds no pixel, so it is refused.
    const struct {
        const char* name;
        Siz siz;
        std::optional<Declared> expected;
    } cases[] = {
        {"one tile", Siz{}, Declared{256, 256, 4, 1}},
        {"image offset", with([](Siz& s) { s.left = 10, s.top = 20, s.right = 138, s.bottom = 84; }),
         Declared{128, 64, 4, 1}},
        {"tiles of 64", with([](Siz& s) { s.tileWidth = s.tileHeight = 64; }), Declared{256, 256, 4, 16}},
        // Columns: (305 - 3) / 100 rounded up.
        {"grid offset", with([](Siz& s) { s.left = 5, s.right = 305, s.tileLeft = 3, s.tileWidth = 100; }),
         Declared{300, 256, 4, 4}},
        {"4096 tiles", with([](Siz& s) { s.right = s.bottom = 64, s.tileWidth = s.tileHeight = 1; }),
         Declared{64, 64, 4, 4096}},
        {"4160 tiles", with([](Siz& s) { s.right = 65, s.bottom = 64, s.tileWidth = s.tileHeight = 1; }), {}},
        {"a column of 4097 tiles",
         with([](Siz& s) { s.right = 1, s.bottom = 4097, s.tileWidth = s.tileHeight = 1; }),
         {}},
        {"grey", withComponents({{}}), Declared{256, 256, 1, 1}},
        {"16-bit signed", withComponents({{0x8F, 1, 1}, {15, 1, 1}, {15, 1, 1}}), Declared{256, 256, 3, 1}},
        {"17-bit", withComponents({{7, 1, 1}, {16, 1, 1}, {7, 1, 1}}), {}},
        {"no component", withComponents({}), {}},
        {"five components", withComponents(std::vector<Component>(5)), {}},
        {"subsampled across", withComponents({{}, {7, 2, 1}, {}}), {}},
        {"subsampled down", withComponents({{}, {}, {7, 1, 2}}), {}},
        {"segment length lies", with([](Siz& s) { s.segmentLength = 49; }), {}},
        {"no width", with([](Siz& s) { s.left = 256, s.tileLeft = 200; }), {}},
        {"no height", with([](Siz& s) { s.top = 256, s.tileTop = 200; }), {}},
        {"one pixel", with([](Siz& s) { s.left = s.top = 255, s.tileLeft = s.tileTop = 200; }), Declared{1, 1, 4, 1}},
        {"no tile width", with([](Siz& s) { s.tileWidth = 0; }), {}},
        {"grid starts after the image", with([](Siz& s) { s.left = 4, s.tileLeft = 5; }), {}},
        {"first tile ends before the image", with([](Siz& s) { s.left = 100, s.tileLeft = 36, s.tileWidth = 64; }), {}},
        {"first tile reaches one pixel in", with([](Siz& s) { s.left = 100, s.tileLeft = 37, s.tileWidth = 64; }),
         Declared{156, 256, 4, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes stream = Codestream(c.siz);
        const auto header = ReadJpeg2000Header(stream);
        // A wrong acceptance or refusal stops this case here, before expected fields are read from
        // an empty optional.
        ASSERT_EQ(header.has_value(), c.expected.has_value());
        if (!header) continue;
        EXPECT_EQ(header->width, c.expected->width);
        EXPECT_EQ(header->height, c.expected->height);
        EXPECT_EQ(header->components, c.expected->components);
        EXPECT_EQ(header->tiles, c.expected->tiles);
        // Every byte of the segment is needed.
        EXPECT_FALSE(ReadJpeg2000Header(Bytes(stream.begin(), stream.end() - 1)).has_value());
    }
}

// A JP2 file is read with or without an image header box, with a plain, 64-bit or to-the-end
// codestream box length, and with a palette of 3 columns. It is refused for a 5-column palette, an
// image header that disagrees with the codestream, a codestream box that is cut short or absent,
// or a codestream that is refused on its own.
TEST(Jpeg2000Header, JP2FilesAreReadByTheirCodestreamAndItsHeaderBoxes) {
    const Bytes codestream = Codestream(Siz{});
    const Bytes imageHeader = ImageHeaderBox(256, 256, 4);
    Bytes longBox{0, 0, 0, 1, 'j', 'p', '2', 'c'};  // its length follows in 64 bits
    // The high half of the 64-bit length is zero.
    AppendU32BE(longBox, 0);
    // The 64-bit length counts 16 header bytes: 4 for the length marker, 4 for the type and 8 for
    // the extended length.
    AppendU32BE(longBox, static_cast<std::uint32_t>(codestream.size() + 16));
    longBox.insert(longBox.end(), codestream.begin(), codestream.end());
    Bytes lastBox{0, 0, 0, 0, 'j', 'p', '2', 'c'};  // runs to the end
    lastBox.insert(lastBox.end(), codestream.begin(), codestream.end());
    Bytes palette;
    // 256 palette entries; each case appends its own column count byte.
    AppendU16BE(palette, 256);
    const auto paletteBox = [&](std::uint8_t columns) {
        Bytes content = palette;
        content.push_back(columns);
        return Box("pclr", content);
    };
    // Dropping the last byte leaves the codestream box shorter than its declared length.
    Bytes cut = Jp2File(imageHeader, codestream);
    cut.pop_back();

    const struct {
        const char* name;
        Bytes file;
        bool read;
    } cases[] = {
        {"plain", Jp2File(imageHeader, codestream), true},
        {"without an image header", Jp2File({}, codestream), true},
        {"64-bit box length", Concat({kSignatureBox, kFileTypeBox, Box("jp2h", imageHeader), longBox}), true},
        {"last box to the end", Concat({kSignatureBox, kFileTypeBox, Box("jp2h", imageHeader), lastBox}), true},
        {"palette of 3 columns", Jp2File(Concat({imageHeader, paletteBox(3)}), codestream), true},
        {"palette of 5 columns", Jp2File(Concat({imageHeader, paletteBox(5)}), codestream), false},
        {"image header of another width", Jp2File(ImageHeaderBox(256, 255, 4), codestream), false},
        {"image header of another height", Jp2File(ImageHeaderBox(257, 256, 4), codestream), false},
        {"image header of 3 components", Jp2File(ImageHeaderBox(256, 256, 3), codestream), false},
        {"codestream box cut short", cut, false},
        {"no codestream box", Concat({kSignatureBox, kFileTypeBox, Box("jp2h", imageHeader)}), false},
        {"codestream of five components", Jp2File({}, Codestream(Siz{.components = std::vector<Component>(5)})), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case, readable or not, begins with the full signature box.
        EXPECT_TRUE(HasJpeg2000Signature(c.file));
        const auto header = ReadJpeg2000Header(c.file);
        ASSERT_EQ(header.has_value(), c.read);
        if (!header) continue;
        EXPECT_EQ(header->width, 256u);
        EXPECT_EQ(header->height, 256u);
    }
    // One byte short of the 12-byte signature box is not a signature.
    EXPECT_FALSE(HasJpeg2000Signature(Bytes(kSignatureBox.begin(), kSignatureBox.end() - 1)));
    // Short byte runs are neither a signature nor a readable header.
    EXPECT_FALSE(HasJpeg2000Signature(Bytes{0xFF, 0x4F, 0xFF}));
    EXPECT_FALSE(ReadJpeg2000Header(Bytes{0xFF, 0x4F, 0xFF, 0x52}).has_value());
}

// Each expected count is the worst case summed over every tile and component, checked on the bare
// stream and, for packets, inside a JP2 file as well; the case comments trace the arithmetic.
TEST(Jpeg2000Work, CountsPacketPlacesAndCodeBlocksOfEveryTileAtItsWorst) {
    using gw::testing::Jpeg2000Cod;
    using gw::testing::Jpeg2000Codestream;
    using gw::testing::Jpeg2000Decomposition;
    const auto with = [](auto change) {
        Jpeg2000Codestream stream;
        change(stream);
        return stream;
    };
    // A decomposition that overrides the default in several cases; the edge case below shows it
    // gives 8 packet places per tile and 16 code-blocks a component in a 256 by 256 tile.
    const Jpeg2000Decomposition flat{0, 4, 4, {}};
    const struct {
        const char* name;
        Jpeg2000Codestream stream;
        std::uint64_t packets;
        std::uint64_t codeBlocks;
    } cases[] = {
        // 256 by 256, 5 levels of 64 by 64 code-blocks, 1 layer: 2 x 4 x 6
        // packet places; 1 + 3 + 3 + 3 + 3 + 12 code-blocks a component.
        {"the default coding", Jpeg2000Codestream{}, 48, 100},
        // Precincts of 32 at 256 and 128: 8 x 8 places at the top, whose
        // bands hold 16 by 16 code-blocks: 192 there, 48 below, 10 further.
        {"precincts of 32 at the top two resolutions",
         with([](auto& s) { s.main.cod->decomposition.precincts = {0xFF, 0xFF, 0xFF, 0xFF, 0x55, 0x55}; }), 3072, 1000},
        // Component 0 at its costlier: 64 x 64 code-blocks of 4 by 4.
        {"a COC of one component", with([&](auto& s) {
             // Only component 0 gets its own coding; the other three keep the default 25
             // code-blocks each.
             s.main.cocs = {{0, {0, 0, 0, {}}}};
         }),
         48, 4096 + 3 * 25},
        // Three tiles of 128 at 48 places and 16 x 4 code-blocks; the fourth
        // at 10 x 4 x 6 places by its own layers and the main levels.
        {"a tile-part COD of 9 layers on one of four tiles", with([&](auto& s) {
             // Tiles of 128 split the 256 by 256 image into a 2 by 2 grid of four tiles.
             s.size.tileWidth = s.size.tileHeight = 128;
             s.tileParts = std::vector<gw::testing::Jpeg2000TilePart>{
                 {.tile = 0}, {.tile = 1}, {.tile = 2}, {.tile = 3, .coding = {.cod = Jpeg2000Cod{9, flat}}}};
         }),
         3 * 48 + 240, 4 * 64},
        {"two progression changes", with([](auto& s) {
             // Appended to the main header's other segments, these bytes triple the packet places
             // from 48 to 144, while the code-blocks stay at 100.
             s.main.others.push_back({0xFF5F, {0, 16, 0, 0, 0, 1, 1, 4, 0, 0, 0, 0, 1, 6, 4, 1}});
         }),
         3 * 48, 100},
        // 300 by 256 in tiles of 256: the second is 44 wide, one code-block
        // of 64 across.
        {"a tile cut by the image's edge", with([&](auto& s) {
             s.size.right = 300;
             s.main.cod->decomposition = flat;
         }),
         2 * 8, (16 + 4) * 4},
        // Tiles of 64 from 37 over columns 100 to 256: [100, 101) in the
        // code-block of 64 to 128, [101, 165) and [165, 229) across two
        // code-blocks each, [229, 256) in one.
        {"a tile grid ahead of the image", with([&](auto& s) {
             s.size.left = 100;
             s.size.tileLeft = 37;
             s.size.tileWidth = 64;
             // A single tile row, so the count across the columns is the whole count.
             s.size.tileHeight = 256;
             s.main.cod->decomposition = flat;
         }),
         4 * 8, (1 + 2 + 2 + 1) * 4 * 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes stream = gw::testing::BuildJpeg2000Codestream(c.stream);
        const auto header = ReadJpeg2000Header(stream);
        ASSERT_TRUE(header.has_value());
        EXPECT_EQ(header->work.packets, c.packets);
        EXPECT_EQ(header->work.codeBlocks, c.codeBlocks);
        // The same codestream in a JP2 file costs the same.
        const auto inFile = ReadJpeg2000Header(Jp2File({}, stream));
        ASSERT_TRUE(inFile.has_value());
        // Only the packet count is compared for the file; code-blocks are checked on the bare
        // stream above.
        EXPECT_EQ(inFile->work.packets, c.packets);
    }
}

// Shared cases pair each stream with an expected outcome and side limit. The header read, both
// bare and in a JP2 file, must refuse exactly the cases the decoder refuses, so the header alone
// predicts the outcome.
TEST(Jpeg2000Work, CostlyAndDamagedCodestreamsAreRefusedBeforeTheDecoderRuns) {
    for (const auto& c : gw::testing::Jpeg2000WorkCases()) {
        SCOPED_TRACE(c.name);
        const bool decodes = c.outcome == gw::testing::Jpeg2000Outcome::kDecoded;
        EXPECT_EQ(ReadJpeg2000Header(c.stream).has_value(), decodes);
        EXPECT_EQ(ReadJpeg2000Header(Jp2File({}, c.stream)).has_value(), decodes);
        const auto decoded = DecodeJpeg2000(c.stream, c.side);
        ASSERT_EQ(decoded.has_value(), decodes);
        if (decoded) {
            // A decoded case fills side by side pixels of 4 bytes each.
            EXPECT_EQ(decoded->rgba.size(), std::size_t{c.side} * c.side * 4);
        }
    }
}

// The limit itself is accepted and one tile-part more is refused.
TEST(Jpeg2000Work, TilePartsAreCountedToTheirLimit) {
    for (const std::uint64_t parts : {kMaxJpeg2000TileParts, kMaxJpeg2000TileParts + 1}) {
        SCOPED_TRACE(parts);
        gw::testing::Jpeg2000Codestream stream;
        // emplace fills the optional list with that many default tile-parts.
        stream.tileParts.emplace(parts);
        EXPECT_EQ(ReadJpeg2000Header(gw::testing::BuildJpeg2000Codestream(stream)).has_value(),
                  parts <= kMaxJpeg2000TileParts);
    }
}

// Straight RGBA in which every channel differs and alpha varies.
Bytes Pattern(std::uint32_t width, std::uint32_t height) {
    Bytes rgba;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            // Alpha is opaque where x + y is a multiple of 3 and otherwise 40 + x, so pixel (1, 0)
            // gets 41; every channel wraps modulo 256 on the cast.
            const auto alpha = static_cast<std::uint8_t>((x + y) % 3 == 0 ? 255 : 40 + x);
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 5 + 1),
                                     static_cast<std::uint8_t>(x ^ y), alpha});
        }
    }
    return rgba;
}

// Colour that changes slowly, as artwork does.
Bytes Gradient(std::uint32_t side) {
    Bytes rgba;
    for (std::uint32_t y = 0; y < side; ++y) {
        for (std::uint32_t x = 0; x < side; ++x) {
            // Red and green rise across the side and alpha falls from 255 toward 128; at side 128
            // and x = 64, red is 127 and alpha 191.
            rgba.insert(rgba.end(),
                        {static_cast<std::uint8_t>(x * 255 / side), static_cast<std::uint8_t>(y * 255 / side),
                         static_cast<std::uint8_t>(128), static_cast<std::uint8_t>(255 - x * 128 / side)});
        }
    }
    return rgba;
}

// A 64 by 48 image, encoded losslessly both as a JP2 file and as a bare codestream, must decode to
// identical bytes.
TEST(Jpeg2000Decoding, LosslessStreamsGiveBackTheirPixelsInBothContainers) {
    const Bytes rgba = Pattern(64, 48);
    for (const auto container : {Jpeg2000Container::kJp2File, Jpeg2000Container::kCodestream}) {
        const Bytes stream = EncodeJpeg2000(rgba, 64, 48, container);
        ASSERT_FALSE(stream.empty());
        ASSERT_TRUE(HasJpeg2000Signature(stream));
        const auto header = ReadJpeg2000Header(stream);
        ASSERT_TRUE(header.has_value());
        EXPECT_EQ(header->width, 64u);
        EXPECT_EQ(header->height, 48u);
        EXPECT_EQ(header->components, 4u);
        // The limit of 64 admits the 64-wide image.
        const auto decoded = DecodeJpeg2000(stream, 64);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->width, 64u);
        EXPECT_EQ(decoded->height, 48u);
        EXPECT_EQ(decoded->rgba, rgba);
        // The larger side decides.
        EXPECT_FALSE(DecodeJpeg2000(stream, 63).has_value());
        // A stream cut short does not decode.
        EXPECT_FALSE(DecodeJpeg2000(Bytes(stream.begin(), stream.end() - 2), 64).has_value());
    }
}

TEST(Jpeg2000Decoding, LossyStreamsComeCloseToTheirPixels) {
    const Bytes rgba = Gradient(128);
    const Bytes stream = EncodeJpeg2000(rgba, 128, 128, Jpeg2000Container::kJp2File, Jpeg2000Quality::kLossy);
    ASSERT_FALSE(stream.empty());
    // A lossy stream under an eighth of the 65536 raw bytes shows compression took place.
    EXPECT_LT(stream.size(), rgba.size() / 8) << "the encoder's default rate";
    const auto decoded = DecodeJpeg2000(stream, 128);
    ASSERT_TRUE(decoded.has_value());
    ASSERT_EQ(decoded->rgba.size(), rgba.size());
    int worst = 0;
    // The bytes promote to int before subtracting, so the difference can be negative and abs gives
    // the per-channel error.
    for (std::size_t i = 0; i < rgba.size(); ++i) worst = std::max(worst, std::abs(decoded->rgba[i] - rgba[i]));
    // No channel may drift more than 8 from its source value.
    EXPECT_LE(worst, 8);
}

}  // namespace
}  // namespace gw::platform::mac
