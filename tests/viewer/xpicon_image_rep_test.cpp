#include "glyphwright/viewer/xpicon_image_rep.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "ico_fixture.hpp"

namespace gw::viewer {
namespace {

using testing::ByteVector;
using testing::dib;
using testing::IcoEntry;
using testing::icoFile;
using testing::palette;
using testing::rampPalette;
using testing::solidDib32;

// Stands in for the platform decoders: a "PNG" decodes to a bitmap as wide as
// its data; the fall-back yields one 9 by 9 bitmap. Both charge the budget
// as the real decoders do, count their calls, and note the budget they got.
class FakePlatformDecoders : public BitmapDecoders {
public:
    std::optional<BitmapRep> decodeFirst(std::span<const std::uint8_t> data, DecodeBudget& budget) const override {
        ++firstCalls;
        if (data.size() < 4 || data[0] != 0x89 || data[1] != 'P') return std::nullopt;
        if (!budget.chargePixels(static_cast<std::int64_t>(data.size()), 1)) return std::nullopt;
        return BitmapRep::make(static_cast<std::int64_t>(data.size()), 1);
    }
    std::vector<BitmapRep> decodeAll(std::span<const std::uint8_t>, DecodeBudget& budget) const override {
        ++allCalls;
        budgetLeftForAll = budget.left();
        if (!budget.chargePixels(9, 9)) return {};
        return {*BitmapRep::make(9, 9)};
    }
    mutable int firstCalls = 0;
    mutable int allCalls = 0;
    mutable std::uint64_t budgetLeftForAll = 0;
};

ByteVector pngLike(std::size_t size) {
    ByteVector bytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    bytes.resize(size, 0x11);
    return bytes;
}

// The first four bytes of the PNG signature only.
ByteVector pngStartOnly(std::size_t size) {
    ByteVector bytes{0x89, 'P', 'N', 'G'};
    bytes.resize(size, 0x11);
    return bytes;
}

using Rgba = std::array<int, 4>;

Rgba pixelAt(const BitmapRep& rep, int x, int y) {
    const std::uint8_t* p = rep.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

class XPIconImageRepTest : public ::testing::Test {
protected:
    std::optional<std::vector<BitmapRep>> decode(const ByteVector& file) { return rep.imageRepsWithData(file); }
    FakePlatformDecoders platform;
    XPIconImageRep rep{platform};
};

TEST_F(XPIconImageRepTest, RefusesShortFilesAndCursorsWithoutFallBack) {
    ByteVector icon24 = icoFile({});
    icon24.resize(24, 0);
    ByteVector icon23 = icon24;
    icon23.resize(23);
    ByteVector cursor = icoFile({{32, 32, solidDib32(1, 1, {0, 0, 0}, 255)}}, 2);
    ByteVector badReserved = icoFile({{32, 32, solidDib32(1, 1, {0, 0, 0}, 255)}});
    badReserved[0] = 1;
    ByteVector twentyTwo(22, 0);
    twentyTwo[2] = 1;

    for (const ByteVector* file : {&twentyTwo, &icon23, &cursor, &badReserved}) {
        EXPECT_FALSE(decode(*file).has_value());
    }
    EXPECT_EQ(platform.allCalls, 0);
    EXPECT_FALSE(rep.initWithData(cursor).has_value());

    // 24 bytes with a valid header is the smallest file it reads.
    auto reps = decode(icon24);
    ASSERT_TRUE(reps.has_value());
    EXPECT_EQ(platform.allCalls, 1);
}

TEST_F(XPIconImageRepTest, ClaimsIconTypesOnlyByName) {
    EXPECT_EQ(rep.imageUnfilteredFileTypes(), (std::vector<std::string>{"ico", "ICO"}));
    EXPECT_EQ(rep.imageUnfilteredPasteboardTypes(), rep.imageUnfilteredFileTypes());
    EXPECT_FALSE(XPIconImageRep::canInitWithPasteboard());
}

struct PixelCheck {
    int x, y;
    Rgba rgba;
};

struct DibCase {
    std::string name;
    ByteVector image;
    int width, height;
    std::int64_t depth;
    std::vector<PixelCheck> pixels;
};

ByteVector rows(std::initializer_list<std::uint8_t> bytes) { return ByteVector(bytes); }

ByteVector oneBit32By32() {
    ByteVector colour(128, 0), mask(128, 0);
    colour[0] = 0x80;           // bottom row, first pixel: index 1
    colour[31 * 4 + 3] = 0x01;  // top row, last pixel: index 1
    mask[31 * 4] = 0x80;        // top row, first pixel: masked
    return dib(32, 64, 1, 1, palette({{10, 20, 30}, {200, 210, 220}}), colour, mask);
}

std::vector<DibCase> dibCases() {
    return {
        {"OneBit32By32",
         oneBit32By32(),
         32,
         32,
         1,
         {{0, 0, {0, 0, 0, 0}},
          {1, 0, {30, 20, 10, 255}},
          {31, 0, {220, 210, 200, 255}},
          {0, 31, {220, 210, 200, 255}},
          {1, 31, {30, 20, 10, 255}}}},
        // Rows of 3 four-bit pixels are padded to 4 bytes; high nibble first.
        {"FourBitWidth3",
         dib(3, 4, 1, 4, rampPalette(16), rows({0x12, 0x30, 0xEE, 0xEE, 0xAB, 0xC0, 0xEE, 0xEE}), ByteVector(8, 0)),
         3,
         2,
         4,
         {{0, 0, {245, 0, 10, 255}},
          {1, 0, {244, 0, 11, 255}},
          {2, 0, {243, 0, 12, 255}},
          {0, 1, {254, 0, 1, 255}},
          {2, 1, {252, 0, 3, 255}}}},
        {"EightBit",
         dib(2, 2, 1, 8, rampPalette(256), rows({7, 200, 0, 0}), ByteVector(4, 0)),
         2,
         1,
         8,
         {{0, 0, {248, 0, 7, 255}}, {1, 0, {55, 0, 200, 255}}}},
        // The masked red pixel must not stay red inside a premultiplied bitmap.
        {"TwentyFourBitMaskedRed",
         dib(2, 2, 1, 24, {}, rows({0, 0, 255, 0, 0, 255, 0, 0}), rows({0x80, 0, 0, 0})),
         2,
         1,
         24,
         {{0, 0, {0, 0, 0, 0}}, {1, 0, {255, 0, 0, 255}}}},
        // Two rows: mask rows are 4-byte aligned (a 2-byte stride would read the top row as 00 00).
        {"TwentyFourBitMaskRowsAlignedToFourBytes",
         dib(2, 4, 1, 24, {}, rows({1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}),
             rows({0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00})),
         2,
         2,
         24,
         {{0, 0, {0, 0, 0, 0}}, {1, 0, {12, 11, 10, 255}}, {0, 1, {3, 2, 1, 255}}, {1, 1, {6, 5, 4, 255}}}},
        // Alpha 0 everywhere: transparent whatever the mask says.
        {"ThirtyTwoBitAllAlphaZero",
         solidDib32(2, 2, {255, 255, 255}, 0),
         2,
         2,
         32,
         {{0, 0, {0, 0, 0, 0}}, {1, 0, {0, 0, 0, 0}}, {0, 1, {0, 0, 0, 0}}, {1, 1, {0, 0, 0, 0}}}},
        // Single precision: 147 / 255 * 85 truncates to 49 (48 in double).
        {"ThirtyTwoBitPremultipliesInSinglePrecision",
         solidDib32(1, 1, {0, 171, 147}, 85),
         1,
         1,
         32,
         {{0, 0, {49, 57, 0, 85}}}},
        // Truncated, not rounded: 200, 254 and 1 at alpha 191 are 149.8, 190.25 and 0.75.
        {"ThirtyTwoBitPremultipliesTruncating",
         solidDib32(1, 1, {1, 254, 200}, 191),
         1,
         1,
         32,
         {{0, 0, {149, 190, 0, 191}}}},
        // Depth 16 reads 4-byte pixels from rows of the 16-bit stride (4 bytes for width 2).
        {"SixteenBitReadsFourBytesAtItsOwnStride",
         dib(2, 4, 1, 16, {}, rows({1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255})),
         2,
         2,
         16,
         {{0, 1, {3, 2, 1, 255}}, {1, 1, {6, 5, 4, 255}}, {0, 0, {6, 5, 4, 255}}, {1, 0, {9, 8, 7, 255}}}},
        // The depth is planes times bit count.
        {"DepthIsPlanesTimesBitCount",
         dib(1, 2, 2, 16, {}, rows({30, 20, 10, 255}), ByteVector(4, 0)),
         1,
         1,
         32,
         {{0, 0, {10, 20, 30, 255}}}},
        // Height is half the DIB height, truncated: 5 gives 2 rows.
        {"OddDoubledHeight",
         dib(1, 5, 1, 32, {}, rows({1, 1, 1, 255, 2, 2, 2, 255})),
         1,
         2,
         32,
         {{0, 0, {2, 2, 2, 255}}, {0, 1, {1, 1, 1, 255}}}},
    };
}

TEST_F(XPIconImageRepTest, DecodesDibEntriesAtEveryDepth) {
    for (const DibCase& c : dibCases()) {
        SCOPED_TRACE(c.name);
        auto reps = decode(icoFile({{32, 32, c.image}}));
        ASSERT_TRUE(reps.has_value());
        ASSERT_EQ(reps->size(), 1u);
        const BitmapRep& bitmap = reps->front();
        EXPECT_EQ(bitmap.pixelsWide, c.width);
        EXPECT_EQ(bitmap.pixelsHigh, c.height);
        EXPECT_EQ(bitmap.bytesPerRow(), static_cast<std::size_t>(c.width) * 4);
        EXPECT_EQ(bitmap.property(kXPIconImageDepth), c.depth);
        for (const PixelCheck& p : c.pixels) {
            EXPECT_EQ(pixelAt(bitmap, p.x, p.y), p.rgba) << "pixel " << p.x << "," << p.y;
        }
    }
    EXPECT_EQ(platform.allCalls, 0);
}

struct SkippedCase {
    std::string name;
    IcoEntry entry;
};

std::vector<SkippedCase> skippedCases() {
    ByteVector cutPalette = dib(2, 2, 1, 8, rampPalette(100));
    ByteVector cutColour = dib(2, 4, 1, 24, {}, ByteVector(8 + 3, 0));  // second row short
    ByteVector cutMask = dib(2, 2, 1, 24, {}, ByteVector(8, 0), ByteVector(0));
    ByteVector shortBgra = dib(2, 4, 1, 16, {}, ByteVector(11, 0));  // last row needs 8 bytes at 4
    return {
        {"HeaderShorterThan40", {32, 32, ByteVector(39, 0)}},
        {"ZeroWidth", {32, 32, dib(0, 2, 1, 32, {}, ByteVector(4, 0))}},
        {"NegativeWidth", {32, 32, dib(-1, 2, 1, 32, {}, ByteVector(4, 0))}},
        {"HeightOneRowHalved", {32, 32, dib(1, 1, 1, 32, {}, ByteVector(4, 0))}},
        {"MostNegativeHeight", {32, 32, dib(1, INT32_MIN, 1, 32, {}, ByteVector(4, 0))}},
        {"PaletteOutside", {32, 32, cutPalette}},
        {"ColourRowsOutside", {32, 32, cutColour}},
        {"MaskRowsOutside", {32, 32, cutMask}},
        {"FourBytePixelsOutsideTheirRow", {32, 32, shortBgra}},
        // Depth 0 has a zero stride: every row would read the same bytes.
        {"ZeroDepthRepeatsOneRow", {32, 32, dib(1, 8000, 0, 32, {}, ByteVector(4, 0))}},
        {"HugeHeight", {32, 32, dib(1, 2'000'000'000, 1, 32, {}, ByteVector(4, 0))}},
        {"WiderThanTheCap",
         {32, 32, dib(kMaxBitmapSide + 1, 2, 1, 1, palette({{}, {}}), ByteVector(520, 0), ByteVector(520, 0))}},
        {"OffsetPlusSizeOverflows32Bits", {32, 32, solidDib32(1, 1, {}, 255), 0x20, 0xFFFFFFF0}},
        {"SizePastTheEnd", {32, 32, solidDib32(1, 1, {}, 255), 1000}},
        {"ShortPngSignatureAt128", {128, 128, pngStartOnly(64)}},
    };
}

TEST_F(XPIconImageRepTest, SkipsEntriesThatFailACheckAndFallsBackWhenNoneIsLeft) {
    for (const SkippedCase& c : skippedCases()) {
        SCOPED_TRACE(c.name);
        FakePlatformDecoders fresh;
        XPIconImageRep decoder{fresh};
        const ByteVector file = icoFile({c.entry});
        auto reps = decoder.imageRepsWithData(file);
        ASSERT_TRUE(reps.has_value());
        ASSERT_EQ(reps->size(), 1u);
        EXPECT_EQ(reps->front().pixelsWide, 9);  // the fall-back's bitmap
        EXPECT_EQ(fresh.allCalls, 1);
    }
}

TEST_F(XPIconImageRepTest, SkippedEntriesLeaveTheOthersDecoded) {
    IcoEntry overflowing{32, 32, solidDib32(1, 1, {}, 255), 0x20, 0xFFFFFFF0};
    IcoEntry good{16, 16, solidDib32(3, 3, {1, 2, 3}, 255)};
    auto reps = decode(icoFile({overflowing, good}));
    ASSERT_TRUE(reps.has_value());
    ASSERT_EQ(reps->size(), 1u);
    EXPECT_EQ(reps->front().pixelsWide, 3);
    EXPECT_EQ(platform.allCalls, 0);
}

TEST_F(XPIconImageRepTest, TakesEveryWholePngSignatureAndAShortOneOnlyAtPngSizes) {
    // The whole signature is PNG at any size bytes; its first four bytes alone
    // only at size bytes 0 or both above 128.
    IcoEntry png256{0, 0, pngStartOnly(40)};
    IcoEntry png200{200, 200, pngStartOnly(50)};
    IcoEntry short128{128, 128, pngStartOnly(60)};  // taken for a DIB, which it is not
    IcoEntry short200By100{200, 100, pngStartOnly(70)};
    IcoEntry png16{16, 16, pngLike(80)};
    IcoEntry png128{128, 128, pngLike(90)};
    IcoEntry png200By100{200, 100, pngLike(100)};
    IcoEntry dibAt0{0, 0, solidDib32(2, 2, {}, 255)};  // size bytes 0 but no signature
    auto reps = decode(icoFile({png256, png200, short128, short200By100, png16, png128, png200By100, dibAt0}));
    ASSERT_TRUE(reps.has_value());
    ASSERT_EQ(reps->size(), 6u);
    const int pngWidths[] = {40, 50, 80, 90, 100};
    for (std::size_t i = 0; i < std::size(pngWidths); ++i) {
        EXPECT_EQ(reps->at(i).pixelsWide, pngWidths[i]);
        EXPECT_FALSE(reps->at(i).property(kXPIconImageDepth).has_value());
    }
    EXPECT_EQ(reps->at(5).pixelsWide, 2);
    EXPECT_EQ(reps->at(5).property(kXPIconImageDepth), 32);
    EXPECT_EQ(platform.firstCalls, 5);
}

TEST_F(XPIconImageRepTest, PngEntryThatDoesNotDecodeAddsNothing) {
    struct Refusing : FakePlatformDecoders {
        std::optional<BitmapRep> decodeFirst(std::span<const std::uint8_t>, DecodeBudget&) const override {
            return std::nullopt;
        }
    } refuser;
    XPIconImageRep decoder{refuser};
    auto reps = decoder.imageRepsWithData(icoFile({{0, 0, pngLike(30)}, {16, 16, solidDib32(1, 1, {}, 255)}}));
    ASSERT_TRUE(reps.has_value());
    ASSERT_EQ(reps->size(), 1u);
    EXPECT_EQ(reps->front().property(kXPIconImageDepth), 32);
}

TEST_F(XPIconImageRepTest, DirectoryClaimingMoreEntriesDecodesThosePresent) {
    IcoEntry a{16, 16, solidDib32(1, 1, {}, 255)};
    IcoEntry b{32, 32, solidDib32(2, 2, {}, 255)};
    ByteVector file = icoFile({a, b}, 1, 60'000);
    auto reps = decode(file);
    ASSERT_TRUE(reps.has_value());
    ASSERT_GE(reps->size(), 2u);
    EXPECT_EQ(reps->at(0).pixelsWide, 1);
    EXPECT_EQ(reps->at(1).pixelsWide, 2);
}

TEST_F(XPIconImageRepTest, StopsWhenTheFileExhaustsItsDecodeBudget) {
    // Every entry points at the same 64 by 64 image; the budget pays for two.
    const ByteVector image = solidDib32(64, 64, {}, 255);
    const std::uint64_t perEntry = image.size() + 64 * 64 * 4;
    XPIconImageRep budgeted{platform, 2 * perEntry + 10};
    std::vector<IcoEntry> entries(5, IcoEntry{64, 64, {}, static_cast<std::int64_t>(image.size()), 6 + 16 * 5});
    ByteVector file = icoFile(entries);
    testing::append(file, image);
    auto reps = budgeted.imageRepsWithData(file);
    ASSERT_TRUE(reps.has_value());
    EXPECT_EQ(reps->size(), 2u);
}

TEST_F(XPIconImageRepTest, EveryDecoderOfTheFileSharesItsBudget) {
    // A 64 by 64 DIB costs its data and 64 x 64 x 4 bytes of pixels; a PNG
    // entry of 100 bytes, 100 of data and 400 of pixels at the platform decoder.
    const ByteVector image = solidDib32(64, 64, {}, 255);
    const std::uint64_t dibCost = image.size() + 64 * 64 * 4;
    XPIconImageRep budgeted{platform, dibCost + 500 + 7};
    auto reps = budgeted.imageRepsWithData(icoFile({{64, 64, image}, {0, 0, pngLike(100)}}));
    ASSERT_TRUE(reps.has_value());
    EXPECT_EQ(reps->size(), 2u);
    EXPECT_EQ(platform.allCalls, 0);

    // Entries that decode to nothing still spent their data; the fall-back
    // gets the rest of the same budget, not a budget of its own.
    XPIconImageRep spent{platform, 900};
    const ByteVector broken(600, 0);  // a DIB header of width 0
    reps = spent.imageRepsWithData(icoFile({{16, 16, broken}}));
    ASSERT_TRUE(reps.has_value());
    EXPECT_EQ(platform.allCalls, 1);
    EXPECT_EQ(platform.budgetLeftForAll, 300u);
    EXPECT_TRUE(reps->empty());  // its 9 x 9 bitmap would cost 324
}

TEST_F(XPIconImageRepTest, InitWithDataGivesTheFirstBitmap) {
    auto first = rep.initWithData(icoFile({{16, 16, solidDib32(3, 1, {}, 255)}, {32, 32, solidDib32(5, 1, {}, 255)}}));
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->pixelsWide, 3);
}

}  // namespace
}  // namespace gw::viewer
