// Small files that declare huge images: each decoder charges what the header
// declares to the file's one budget before it decodes, and bounds a TIFF
// file's strips and tiles, so none of them costs more than its budget.
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <string>

#include "glyphwright/platform/mac/icon_family.hpp"
#include "glyphwright/platform/mac/icon_image_source.hpp"
#include "glyphwright/viewer/freeimage_decoders.hpp"
#include "glyphwright/viewer/image_rep_registry.hpp"
#include "glyphwright/viewer/xpicon_image_rep.hpp"
#include "glyphwright/testing/hostile_images.hpp"
#include "glyphwright/testing/png_streams.hpp"
#include "glyphwright/testing/temporary_folder.hpp"
#include "ico_fixture.hpp"

namespace gw::viewer {
namespace {

using testing::ByteVector;

// A 1-bit PNG of one colour: a couple of hundred bytes for any size.
ByteVector oneBitPng(unsigned width, unsigned height) {
    FIBITMAP* bitmap = FreeImage_Allocate(static_cast<int>(width), static_cast<int>(height), 1);
    FIMEMORY* memory = FreeImage_OpenMemory();
    FreeImage_SaveToMemory(FIF_PNG, bitmap, memory, PNG_Z_BEST_COMPRESSION);
    BYTE* bytes = nullptr;
    DWORD size = 0;
    FreeImage_AcquireMemory(memory, &bytes, &size);
    ByteVector png(bytes, bytes + size);
    FreeImage_CloseMemory(memory);
    FreeImage_Unload(bitmap);
    return png;
}

class HostileFilesTest : public ::testing::Test {
protected:
    void SetUp() override { registerViewerImageReps(registry); }
    ImageRepRegistry registry;
    ::gw::testing::TemporaryFolder folder;
};

TEST_F(HostileFilesTest, TiffTileLargerThanAnyImageIsNotDecoded) {
    const ByteVector tiff = ::gw::testing::TiffWithOneHugeTile();
    EXPECT_TRUE(FreeImageDecoders().decodeAll(tiff).empty());
    EXPECT_FALSE(FreeImageDecoders().decodeFirst(tiff).has_value());
    const auto image = registry.imageWithContentsOfFile(folder.write("tile.tif", tiff));
    ASSERT_TRUE(image.has_value());
    EXPECT_TRUE(image->representations.empty());
}

TEST_F(HostileFilesTest, IcnsRepeatingOneLargePngIsListedWithinItsBudget) {
    // The same 1024 by 1024 PNG under 200 element types: 800 MiB of pixels
    // in a file of a few dozen kilobytes.
    const ByteVector png = oneBitPng(1024, 1024);
    gw::platform::mac::IconFamily family;
    for (int i = 0; i < 200; ++i) {
        const std::string name = "x" + std::to_string(100 + i);
        family.SetData(gw::platform::mac::FourCC(std::string_view(name)), png);
    }
    const auto image = registry.imageWithContentsOfFile(folder.write("repeated.icns", family.Bytes()));
    ASSERT_TRUE(image.has_value());
    constexpr std::uint64_t kImageBytes = 1024 * 1024 * 4;
    EXPECT_EQ(image->representations.size(), gw::platform::mac::kMaxIconFamilyDecodeBytes / kImageBytes);
    for (const BitmapRep& rep : image->representations) EXPECT_EQ(rep.pixelsWide, 1024);
}

TEST_F(HostileFilesTest, IcoOfLargePngEntriesDecodesWhatItsBudgetPays) {
    // Eight entries of a 2048 by 2048 PNG, 16 MiB of pixels each; the budget
    // pays for one. The fall-back decoder gets what is left, not a budget of
    // its own.
    const ByteVector png = oneBitPng(2048, 2048);
    const std::vector<testing::IcoEntry> entries(8, testing::IcoEntry{0, 0, png});
    const FreeImageDecoders decoders;
    const XPIconImageRep icons(decoders, 20u << 20);
    const auto reps = icons.imageRepsWithData(testing::icoFile(entries));
    ASSERT_TRUE(reps.has_value());
    ASSERT_EQ(reps->size(), 1u);
    EXPECT_EQ(reps->front().pixelsWide, 2048);

    DecodeBudget small(20u << 20);
    EXPECT_EQ(decoders.decodeAll(testing::icoFile(entries), small).size(), 1u);
}

using ::gw::testing::HostilePng;
using ::gw::testing::InflatedBytes;

class HostilePngTest : public ::testing::TestWithParam<HostilePng> {};

// A PNG file and a PNG entry of an icon file decode to their pixel without
// the decoder inflating the chunks nothing reads (a megabyte each, twice).
TEST_P(HostilePngTest, DecodesThePixelWithoutInflatingTheChunks) {
    const HostilePng& c = GetParam();
    const std::optional<BitmapRep> expected = BitmapRep::fromStraightRgba(1, 1, c.pixel);
    ASSERT_TRUE(expected.has_value());
    const FreeImageDecoders decoders;
    const ByteVector ico = testing::icoFile({testing::IcoEntry{1, 1, c.bytes}});
    for (const ByteVector& file : {c.bytes, ico}) {
        const InflatedBytes inflated;
        const std::vector<BitmapRep> reps = decoders.decodeAll(file);
        ASSERT_EQ(reps.size(), 1u);
        EXPECT_EQ(reps.front().rgba, expected->rgba);
        EXPECT_LT(inflated.count(), 4096u);
    }
}

INSTANTIATE_TEST_SUITE_P(Chunks, HostilePngTest, ::testing::ValuesIn(::gw::testing::HostilePngStreams()),
                         [](const auto& info) { return info.param.name; });

// PNG entries are decoded apart from the others, and still in their order.
TEST_F(HostileFilesTest, IcoPngEntriesKeepTheirPlaceAmongTheOthers) {
    const HostilePng png = ::gw::testing::HostilePngStreams().front();
    const ByteVector bmp = testing::dib(2, 4, 1, 32, {}, ByteVector(2 * 2 * 4, 0xFF), ByteVector(2 * 4, 0));
    const ByteVector ico = testing::icoFile(
        {testing::IcoEntry{2, 2, bmp}, testing::IcoEntry{1, 1, png.bytes}, testing::IcoEntry{2, 2, bmp}});
    const std::vector<BitmapRep> reps = FreeImageDecoders().decodeAll(ico);
    ASSERT_EQ(reps.size(), 3u);
    EXPECT_EQ(reps[0].pixelsWide, 2);
    EXPECT_EQ(reps[1].pixelsWide, 1);
    EXPECT_EQ(reps[2].pixelsWide, 2);
}

}  // namespace
}  // namespace gw::viewer
