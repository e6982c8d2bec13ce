// The BMP, GIF, PNG and TIFF writers, checked by what an independent decoder
// reads from their files.
#include <gtest/gtest.h>

#include <cmath>

#include "engine_groups.hpp"
#include "glyphwright/documents/images/ImageWriters.hpp"
#include "glyphwright/documents/images/ImageEncoders.hpp"
#include "glyphwright/documents/images/SettingBytes.hpp"
#include "glyphwright/documents/images/TiffPages.hpp"
#include "glyphwright/engine/IconEngine.h"
#include "glyphwright/platform/console_log.hpp"
#include "independent_decoder.hpp"
#include "writer_environment.hpp"

namespace gw::documents {

namespace {

using gw::testing::DecodedFile;
using gw::testing::MakeContent;

// Every test is skipped when the independent decoder is unavailable. Each test gets its own
// temporary folder and writer environment.
class ImageWriters : public ::testing::Test {
protected:
    void SetUp() override {
        if (!gw::testing::IndependentDecoderAvailable()) GTEST_SKIP() << "no independent decoder";
        // Reduced below passes the byte 127, which FractionToByte makes of 0.5, so the expected
        // indices use the same cut as this setting.
        environment.Set("WindowsAlphaThreshold", gw::platform::Value(0.5f));
    }
    // The writers fill %dx%d with each group's width and height, giving names such as
    // icon_32x32.bmp.
    std::string Template(const char* extension) const {
        return (folder.path() / (std::string("icon_%dx%d.") + extension)).string();
    }
    DecodedFile Decode(const char* name) const { return gw::testing::DecodeIndependently(folder.path() / name); }
    bool Exists(const char* name) const { return std::filesystem::exists(folder.path() / name); }

    gw::testing::TemporaryFolder folder;
    gw::testing::WriterEnvironment environment;
};

// The artwork with an opaque bottom-left pixel.
std::vector<uint8_t> OpaqueCornerArt(int32_t size) {
    std::vector<uint8_t> art = gw::testing::Artwork(size, size);
    // Index (size - 1) * size * 4 + 3 is the alpha of the first pixel of the last row, which lies
    // in Artwork's transparent left column. For size 32 it is byte 3971.
    art[static_cast<size_t>(size - 1) * static_cast<size_t>(size) * 4 + 3] = 255;
    return art;
}

// Reduces the slot of depth 2 into buffers sized by the engine, returns the indices, and writes
// the transparent index to the out parameter.
std::vector<uint8_t> Reduced(IMResourceGroup* group, uint8_t threshold, int32_t& transparentIndex) {
    std::vector<uint8_t> data(static_cast<size_t>(IMReducedDataSize(group, 2)));
    std::vector<uint8_t> mask(static_cast<size_t>(IMReducedMaskSize(group, 2)));
    EXPECT_EQ(IMReducePixels(group, 2, data.data(), mask.data(), threshold, &transparentIndex), 0);
    return data;
}

TEST_F(ImageWriters, BmpAndGifHoldTheEightBitSlotWithItsTransparentIndex) {
    environment.Set("SaveFormatBmpBackground", gw::platform::Value(gw::platform::Color{1.0, 0.5, 0.0, 1.0}));
    const std::vector<uint8_t> opaqueCorner = OpaqueCornerArt(32);
    // The groups are 16 with slots 2 and 3, 32 with slot 2 and the opaque corner, 48 given 1 as
    // its fourth argument, and 24 with only slot 3.
    BQResourceContentArray document = {MakeContent(16, 16, {2, 3}), MakeContent(32, 32, {2}, 0, &opaqueCorner),
                                       MakeContent(48, 48, {2}, 1), MakeContent(24, 24, {3})};
    ASSERT_EQ(WriteBMP(Template("bmp"), document), 0);
    // BMP raises one SaveBmpError naming the 32 x 32 group, the only one with an opaque corner
    // pixel. GIF adds no alert, so the count stays 1.
    ASSERT_EQ(environment.Alerts().size(), 1u);
    EXPECT_EQ(environment.Alerts()[0].key, "SaveBmpError");
    EXPECT_EQ(environment.Alerts()[0].arguments, (std::vector<std::string>{"32", "32"}));
    ASSERT_EQ(WriteGIF(Template("gif"), document), 0);
    EXPECT_EQ(environment.Alerts().size(), 1u);
    EXPECT_FALSE(Exists("icon_48x48.bmp"));  // open/drop
    EXPECT_FALSE(Exists("icon_24x24.gif"));  // no 8-bit slot

    // Both files are compared for the 16 and 32 groups.
    for (const auto& content : {document[0], document[1]}) {
        IMResourceGroup* group = content->groupId();
        const int32_t size = IMResourceGroupWidth(group);
        int32_t transparent = -1;
        const std::vector<uint8_t> indices = Reduced(group, 127, transparent);
        EXPECT_EQ(transparent, 1);  // the Windows palette has black at 0
        const uint8_t* table = IMResourceColors(group, 2);
        for (const char* extension : {"bmp", "gif"}) {
            SCOPED_TRACE(std::string(extension) + " " + std::to_string(size));
            const std::string name = "icon_" + std::to_string(size) + "x" + std::to_string(size) + "." + extension;
            const DecodedFile decoded = Decode(name.c_str());
            ASSERT_TRUE(decoded.ok) << decoded.error;
            ASSERT_EQ(decoded.frames.size(), 1u);
            const auto& frame = decoded.frames[0];
            EXPECT_EQ(frame.mode, "P");
            EXPECT_EQ(frame.width, size);
            EXPECT_EQ(frame.indices, indices);  // upright, every pixel its index
            ASSERT_EQ(frame.palette.size(), 768u);
            std::vector<uint8_t> expectedPalette(table, table + 768);
            // BMP carries no transparency, so the transparent index 1 holds the background colour
            // in bytes 3 to 5, with 1.0, 0.5 and 0.0 made into 255, 127 and 0.
            if (std::string(extension) == "bmp") {
                expectedPalette[3] = 255;
                expectedPalette[4] = 127;
                expectedPalette[5] = 0;
                EXPECT_EQ(frame.info.count("transparency"), 0u);
            } else {
                // GIF keeps the table unchanged and marks index 1 transparent instead.
                EXPECT_EQ(frame.info.at("transparency"), "1");
                EXPECT_EQ(frame.info.count("loop"), 0u);  // one play: no looping block
            }
            EXPECT_EQ(frame.palette, expectedPalette);
        }
    }
}

TEST_F(ImageWriters, TablesWithoutBlackStayInsideThePalette) {
    // A table filled in place without any black entry: the reduction has no
    // transparent index inside the 256 entries to give.
    BQResourceContentArray document = {MakeContent(16, 16, {2})};
    uint8_t* table = IMResourceColors(document[0]->groupId(), 2);
    for (int i = 0; i < 256; ++i) {
        // Odd red values make every entry non-black.
        table[3 * i] = static_cast<uint8_t>(i | 1);
        table[3 * i + 1] = 0x80;
        table[3 * i + 2] = 0x40;
    }
    ASSERT_EQ(WriteBMP(Template("bmp"), document), 0);
    ASSERT_EQ(WriteGIF(Template("gif"), document), 0);
    int32_t transparent = -1;
    Reduced(document[0]->groupId(), 127, transparent);
    std::vector<uint8_t> bmpPalette(table, table + 768);
    // Only an index inside the table is overwritten in the expected BMP palette; the GIF palette
    // must match the table as filled.
    if (transparent >= 0 && transparent < 256) {
        std::fill_n(bmpPalette.begin() + 3 * transparent, 3, 0);  // the background, black when unset
    }
    const DecodedFile bmp = Decode("icon_16x16.bmp");
    ASSERT_TRUE(bmp.ok) << bmp.error;
    EXPECT_EQ(bmp.frames[0].palette, bmpPalette);
    const DecodedFile gif = Decode("icon_16x16.gif");
    ASSERT_TRUE(gif.ok) << gif.error;
    EXPECT_EQ(gif.frames[0].palette, std::vector<uint8_t>(table, table + 768));
}

TEST_F(ImageWriters, PngAndSinglePageTiffHoldTheThirtyTwoBitSlotAsIs) {
    std::vector<uint8_t> opaque(16 * 8 * 4, 0x7f);
    for (size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
    BQResourceContentArray document = {MakeContent(20, 20, {3}), MakeContent(16, 8, {3}, 0, &opaque),
                                       MakeContent(32, 32, {3}, 1), MakeContent(12, 12, {2})};
    ASSERT_EQ(WritePNG(Template("png"), document), 0);
    ASSERT_EQ(WriteTIFFMultiple(Template("tif"), document), 0);
    EXPECT_FALSE(Exists("icon_32x32.png"));
    EXPECT_FALSE(Exists("icon_12x12.tif"));

    const std::vector<uint8_t> art = gw::testing::Artwork(20, 20);
    for (const char* name : {"icon_20x20.png", "icon_20x20.tif"}) {
        SCOPED_TRACE(name);
        const DecodedFile decoded = Decode(name);
        ASSERT_TRUE(decoded.ok) << decoded.error;
        ASSERT_EQ(decoded.frames.size(), 1u);
        EXPECT_EQ(decoded.frames[0].mode, "RGBA");
        if (decoded.format == "PNG") {
            EXPECT_EQ(decoded.frames[0].rgba, art);  // straight alpha, colours of clear pixels kept
            EXPECT_EQ(decoded.frames[0].info.count("dpi"), 0u);
        } else {
            // Colour of a fully transparent pixel may not survive associated alpha.
            for (size_t i = 0; i < art.size(); i += 4) {
                // Only fully opaque pixels are compared for TIFF.
                if (art[i + 3] != 255) continue;
                ASSERT_EQ(
                    std::vector<uint8_t>(decoded.frames[0].rgba.begin() + static_cast<long>(i),
                                         decoded.frames[0].rgba.begin() + static_cast<long>(i + 4)),
                    std::vector<uint8_t>(art.begin() + static_cast<long>(i), art.begin() + static_cast<long>(i + 4)));
            }
            EXPECT_EQ(decoded.frames[0].info.at("compression"), "tiff_lzw");
            const std::string dpi = decoded.frames[0].info.at("dpi");
            // The dpi value is parsed after its first character and must be 72 within 0.05.
            EXPECT_NEAR(std::stod(dpi.substr(1)), 72.0, 0.05) << dpi;
        }
    }
    const DecodedFile opaquePng = Decode("icon_16x8.png");
    ASSERT_TRUE(opaquePng.ok);
    // Without a transparent pixel the PNG decodes as RGB, yet the decoded rgba still equals the
    // opaque art, alpha 255 included.
    EXPECT_EQ(opaquePng.frames[0].mode, "RGB");
    EXPECT_EQ(opaquePng.frames[0].rgba, opaque);
}

double PixelsPerInch(const gw::testing::DecodedFrame& frame) {
    const std::string dpi = frame.info.at("dpi");
    return std::stod(dpi.substr(1));
}

TEST_F(ImageWriters, MultiPageTiffScalesResolutionWithSize) {
    struct Case {
        bool optimize;
        std::vector<int32_t> sizes;
        std::vector<double> dotsPerMetre;
    };
    // Not optimised, each page gets the dots per metre that TiffResolution gives for size / 16: 16
    // at 1.0, 32 at 2.0 and 128 at 8.0. Optimised, only 32 and 128 are written, at size / 32,
    // which is 1.0 and 4.0.
    const Case cases[] = {
        {false, {16, 32, 48, 128, 256}, {2834, 5668, 8503, 22676, 45353}},
        {true, {32, 128}, {2834, 11338}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.optimize);
        environment.Set("FilesOptimizeResources", gw::platform::Value(c.optimize));
        BQResourceContentArray document;
        for (int32_t size : {16, 32, 48, 128, 256}) document.push_back(MakeContent(size, size, {3}));
        const auto path = folder.path() / (c.optimize ? "optimized.tiff" : "all.tiff");
        ::testing::internal::CaptureStderr();
        ASSERT_EQ(WriteTIFF(path.string(), document), 0);
        // The codec's page round trips must not spill libtiff's chatter onto the console.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_TRUE(environment.Alerts().empty());
        const DecodedFile decoded = gw::testing::DecodeIndependently(path);
        ASSERT_TRUE(decoded.ok) << decoded.error;
        ASSERT_EQ(decoded.frames.size(), c.sizes.size());
        for (size_t i = 0; i < c.sizes.size(); ++i) {
            EXPECT_EQ(decoded.frames[i].width, c.sizes[i]);
            EXPECT_EQ(decoded.frames[i].mode, "RGBA");
            EXPECT_EQ(decoded.frames[i].info.at("compression"), "tiff_lzw");
            // The library stores whole pixels per inch; the dots per metre round to them.
            EXPECT_NEAR(PixelsPerInch(decoded.frames[i]), c.dotsPerMetre[i] * 0.0254, 0.05) << i;
        }
    }
}

TEST_F(ImageWriters, MultiPageTiffBaseAndProportions) {
    BQResourceContentArray document = {MakeContent(32, 16, {3}), MakeContent(16, 32, {3}), MakeContent(64, 32, {3}),
                                       MakeContent(8, 8, {2})};
    const auto path = folder.path() / "pages.tiff";
    ASSERT_EQ(WriteTIFF(path.string(), document), 0);
    // 32 x 16 is the base (first of equal areas); 16 x 32 does not match it.
    ASSERT_EQ(environment.Alerts().size(), 1u);
    EXPECT_EQ(environment.Alerts()[0].key, "SaveAspectError");
    // The alert names the refused group's width and height, then the base's.
    EXPECT_EQ(environment.Alerts()[0].arguments, (std::vector<std::string>{"16", "32", "32", "16"}));
    const DecodedFile decoded = gw::testing::DecodeIndependently(path);
    ASSERT_TRUE(decoded.ok);
    ASSERT_EQ(decoded.frames.size(), 2u);
    // Page two is 64 x 32, which keeps the base's 2:1 shape. The 8 x 8 group has no 32-bit slot
    // and gives no page.
    EXPECT_EQ(decoded.frames[1].width, 64);

    // Nothing with 32-bit pixels: no file, no error.
    environment.ClearAlerts();
    const BQResourceContentArray none = {MakeContent(8, 8, {2})};
    EXPECT_EQ(WriteTIFF((folder.path() / "none.tiff").string(), none), 0);
    EXPECT_FALSE(Exists("none.tiff"));
    // The file is opened all the same: a destination that cannot be written
    // fails, and an existing file is left as it is.
    EXPECT_EQ(WriteTIFF((folder.path() / "missing" / "none.tiff").string(), none), kImageErrSave);
    std::filesystem::create_directory(folder.path() / "folder.tiff");
    EXPECT_EQ(WriteTIFF((folder.path() / "folder.tiff").string(), none), kImageErrSave);
    const auto kept = folder.write("kept.tiff", "not replaced");
    EXPECT_EQ(WriteTIFF(kept.string(), none), 0);
    EXPECT_EQ(gw::testing::ReadFileText(kept), "not replaced");
    // Three entries remain: pages.tiff, the folder.tiff directory and kept.tiff.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 3);  // no temporary file
    // Optimised with only small groups: square ones silently out, others against 32767.
    environment.Set("FilesOptimizeResources", gw::platform::Value(true));
    const BQResourceContentArray small = {MakeContent(16, 16, {3}), MakeContent(16, 8, {3})};
    EXPECT_EQ(WriteTIFF((folder.path() / "small.tiff").string(), small), 0);
    EXPECT_FALSE(Exists("small.tiff"));
    ASSERT_EQ(environment.Alerts().size(), 1u);
    EXPECT_EQ(environment.Alerts()[0].arguments, (std::vector<std::string>{"16", "8", "32767", "32767"}));
}

TEST_F(ImageWriters, EmptyDocumentsFailedSavesAndPercentInNames) {
    const BQResourceContentArray empty;
    for (auto* writer : {&WriteBMP, &WriteGIF, &WritePNG, &WriteTIFFMultiple, &WriteTIFF}) {
        // An empty document fails each writer with kImageErrNoContent and raises no alert.
        EXPECT_EQ(writer(Template("x"), empty), kImageErrNoContent);
    }
    EXPECT_TRUE(environment.Alerts().empty());

    // A folder in the way of one file: that file fails, the others are written.
    std::filesystem::create_directory(folder.path() / "icon_16x16.png");
    BQResourceContentArray document = {MakeContent(16, 16, {2, 3}), MakeContent(32, 32, {3})};
    // The save reports kImageErrSave, yet the 32 x 32 file is still written.
    EXPECT_EQ(WritePNG(Template("png"), document), kImageErrSave);
    EXPECT_TRUE(Exists("icon_32x32.png"));

    const auto percentFolder = folder.path() / "100% done";
    std::filesystem::create_directory(percentFolder);
    // Percent signs in the folder name and before the template's own directives stay literal. The
    // 32 x 32 group has no slot 2, so the 16 x 16 file is the one checked.
    EXPECT_EQ(WriteGIF((percentFolder / "a%d_%dx%d.gif").string(), document), 0);
    EXPECT_TRUE(std::filesystem::exists(percentFolder / "a%d_16x16.gif"));
}

// libtiff puts the directory on an even offset; the byte it skips after an
// odd-length strip must be zero, not stale heap memory, or one image would
// encode to different files from run to run.
TEST(TiffEncoding, TheAlignmentGapBeforeTheDirectoryIsZero) {
    // The file starts with I, so every field is read little-endian.
    const auto u16 = [](const std::vector<uint8_t>& b, size_t at) {
        return uint32_t(b.at(at)) | uint32_t(b.at(at + 1)) << 8;
    };
    const auto u32 = [&](const std::vector<uint8_t>& b, size_t at) { return u16(b, at) | u16(b, at + 2) << 16; };
    int gaps = 0;
    for (int32_t size = 1; size <= 12; ++size) {
        SCOPED_TRACE(size);
        const std::vector<uint8_t> art = gw::testing::Artwork(size, size);
        const std::shared_ptr<const TiffImage> image = EncodeTiffImage(art.data(), size, size);
        ASSERT_NE(image, nullptr);
        const std::vector<uint8_t>& bytes = image->file;
        ASSERT_GT(bytes.size(), 8u);
        ASSERT_EQ(bytes[0], 'I');
        // Offset 4 holds the directory's offset. The directory starts with a 2-byte entry count
        // followed by 12-byte entries, each with its value at entry + 8.
        const uint32_t directory = u32(bytes, 4);
        const uint32_t entries = u16(bytes, directory);
        uint32_t stripOffset = 0, stripBytes = 0;
        for (uint32_t i = 0; i < entries; ++i) {
            const size_t entry = directory + 2 + 12 * i;
            // Tags 273 and 279 give the strip's offset and its byte count.
            if (u16(bytes, entry) == 273) stripOffset = u32(bytes, entry + 8);
            if (u16(bytes, entry) == 279) stripBytes = u32(bytes, entry + 8);
        }
        ASSERT_EQ(stripOffset, 8u) << "one strip right after the header";
        ASSERT_LE(stripOffset + stripBytes, directory);
        // Every byte between the strip's end and the directory must be zero, and gaps counts them
        // over all twelve sizes.
        for (uint32_t at = stripOffset + stripBytes; at < directory; ++at, ++gaps) EXPECT_EQ(bytes[at], 0) << at;
    }
    EXPECT_GT(gaps, 0) << "no size had an odd strip; the check saw no gap";
}

TEST(SettingBytes, FractionsAreClampedBeforeTheyBecomeBytes) {
    // The cases show the product with 255 is cut down, not rounded: 0.5 gives 127.5 and so 127,
    // 0.999 gives 254.7 and so 254, and 0.1f gives 25. NaN and negatives give 0, and anything
    // above 1 gives 255.
    const std::pair<double, uint8_t> cases[] = {{0.0, 0},       {0.5, 127},   {1.0, 255}, {0.999, 254},
                                                {-3.0, 0},      {7.0, 255},   {NAN, 0},   {INFINITY, 255},
                                                {-INFINITY, 0}, {1e300, 255}, {0.1f, 25}};
    for (auto [value, byte] : cases) EXPECT_EQ(FractionToByte(value), byte) << value;
}

}  // namespace

namespace {

TEST(TiffResolution, ScaleFactorsGiveTheirDotsPerMetre) {
    const std::pair<float, uint32_t> cases[] = {
        {0.5f, 1416}, {1.0f, 2834}, {1.5f, 4251}, {2.0f, 5668},         {4.0f, 11338},          {8.0f, 22676},
        {0.0f, 0},    {-1.0f, 0},   {NAN, 0},     {1e30f, 4294967295u}, {INFINITY, 4294967295u}};
    // Zero, negative and NaN factors give 0, while 1e30 and infinity saturate at the largest
    // 32-bit value.
    for (auto [factor, dots] : cases) EXPECT_EQ(DotsPerMeterForScale(factor), dots) << factor;
}

}  // namespace

}  // namespace gw::documents
