/*
 * Tests how the registry picks a representation class by extension, and what the viewer's decoders
 * make of ICO, ICNS, PNG, TIFF and JPEG input. The checks cover depths and sizes, premultiplied
 * and rounded alpha, rows top first, and every TIFF page. They also cover the refusal of huge
 * headers, formats the viewer does not open, hostile icon entries and JPEG metadata. Helpers build
 * input in memory, which is loaded either through imageWithContentsOfFile from a TemporaryFolder
 * or directly by FreeImageDecoders. StandardErrorCapture redirects descriptor 2 to a temporary
 * file so a test can require a silent decode.
 */
#include <gtest/gtest.h>

#include <FreeImage.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "glyphwright/platform/mac/icon_family.hpp"
#include "glyphwright/platform/codecs/quiet_libtiff.hpp"
#include "glyphwright/platform/mac/png_codec.hpp"
#include "glyphwright/viewer/freeimage_decoders.hpp"
#include "glyphwright/viewer/image_rep_registry.hpp"
#include "ico_fixture.hpp"
#include "glyphwright/testing/temporary_folder.hpp"

namespace gw::viewer {
namespace {

using testing::ByteVector;

// A 32 by 32 8-bit DIB in one ICO entry, where every pixel is palette index 5, the ramp entry blue
// 5, green 0, red 250. The height field is 64 because an icon DIB counts its colour rows and its
// mask rows. Each 32-bit mask row takes 4 bytes, all zero.
ByteVector eightBit32By32Icon() {
    ByteVector colour(32 * 32, 5), mask(4 * 32, 0);
    return testing::icoFile({{32, 32, testing::dib(32, 64, 1, 8, testing::rampPalette(256), colour, mask)}});
}

// A straight-alpha PNG of one colour.
ByteVector solidPng(std::uint32_t w, std::uint32_t h, std::array<std::uint8_t, 4> rgba) {
    // w * h is computed in 32 bits, and the pixels are straight, not premultiplied.
    std::vector<std::uint8_t> pixels;
    for (std::uint32_t i = 0; i < w * h; ++i) pixels.insert(pixels.end(), rgba.begin(), rgba.end());
    return gw::platform::mac::EncodeIcnsElementPng(pixels, w, h).value();
}

class ImageLoadingTest : public ::testing::Test {
protected:
    // Registers the viewer's classes before each test; the folder is removed when the test ends.
    void SetUp() override { registerViewerImageReps(registry); }
    ImageRepRegistry registry;
    ::gw::testing::TemporaryFolder folder;
};

// Extensions match whatever their case. An extension with no registered class, or no extension at
// all, gives nullptr.
TEST_F(ImageLoadingTest, IconDecoderComesBeforeTheBitmapClassForEveryCaseOfIco) {
    const struct {
        const char* type;
        const char* className;
    } cases[] = {{"ico", "XPIconImageRep"},  {"ICO", "XPIconImageRep"}, {"Ico", "XPIconImageRep"},
                 {"icns", "IcnsImageRep"},   {"ICNS", "IcnsImageRep"},  {"png", "BitmapImageRep"},
                 {"TIFF", "BitmapImageRep"}, {"gif", "BitmapImageRep"}};
    for (const auto& c : cases) {
        const ImageRepClass* repClass = registry.classForFileType(c.type);
        ASSERT_NE(repClass, nullptr) << c.type;
        EXPECT_EQ(repClass->className(), c.className) << c.type;
    }
    EXPECT_EQ(registry.classForFileType("txt"), nullptr);
    EXPECT_EQ(registry.classForFileType(""), nullptr);
}

TEST_F(ImageLoadingTest, IconFilesGetTheirDepthsWhateverTheExtensionCase) {
    for (const char* name : {"App.ICO", "x.Ico", "plain.ico"}) {
        // Each name is a new file with the same bytes, and the 8-bit DIB must report depth 8 under
        // every one of them.
        const auto image = registry.imageWithContentsOfFile(folder.write(name, eightBit32By32Icon()));
        ASSERT_TRUE(image.has_value()) << name;
        ASSERT_EQ(image->representations.size(), 1u) << name;
        EXPECT_EQ(image->representations[0].pixelsWide, 32);
        EXPECT_EQ(image->representations[0].property(kXPIconImageDepth), 8) << name;
    }
}

TEST_F(ImageLoadingTest, UnreadableOrUnclaimedPathsGiveNoImage) {
    // A missing file and a directory named like a PNG give no image at all, nor does a type that
    // no class claims.
    EXPECT_FALSE(registry.imageWithContentsOfFile(folder.path() / "missing.png").has_value());
    std::filesystem::create_directory(folder.path() / "folder.png");
    EXPECT_FALSE(registry.imageWithContentsOfFile(folder.path() / "folder.png").has_value());
    EXPECT_FALSE(registry.imageWithContentsOfFile(folder.write("notes.txt", ByteVector{1, 2, 3})).has_value());
    // A claimed type whose bytes decode to nothing is an image without representations.
    const auto broken = registry.imageWithContentsOfFile(folder.write("broken.png", ByteVector(100, 7)));
    ASSERT_TRUE(broken.has_value());
    EXPECT_TRUE(broken->representations.empty());
}

TEST_F(ImageLoadingTest, IcnsFilesGiveOneBitmapPerFullColourImage) {
    gw::platform::mac::IconFamily family;
    // Two image and mask pairs: is32 with s8mk at 16, and il32 with l8mk at 32. Each image pixel
    // is four bytes with the first unused, so the colour is red 200, green 100, blue 50, and the
    // masks give alpha 128.
    for (const auto& [image, mask, side] : {std::tuple{"is32", "s8mk", 16u}, std::tuple{"il32", "l8mk", 32u}}) {
        ByteVector argb;
        for (std::uint32_t i = 0; i < side * side; ++i) argb.insert(argb.end(), {0, 200, 100, 50});
        ASSERT_EQ(family.SetData(gw::platform::mac::FourCC(image), argb), gw::platform::mac::noErr);
        ASSERT_EQ(family.SetData(gw::platform::mac::FourCC(mask), ByteVector(side * side, 128)),
                  gw::platform::mac::noErr);
    }
    const auto loaded = registry.imageWithContentsOfFile(folder.write("Doc.icns", family.Bytes()));
    ASSERT_TRUE(loaded.has_value());
    // Four elements give two representations, because each mask becomes the alpha of its image.
    ASSERT_EQ(loaded->representations.size(), 2u);
    EXPECT_EQ(loaded->representations[0].pixelsWide, 16);
    EXPECT_EQ(loaded->representations[1].pixelsWide, 32);
    // Pixel (5, 5) of the 32 by 32 image, whose alpha is the mask's 128.
    const std::uint8_t* p = loaded->representations[1].pixel(5, 5);
    EXPECT_EQ(p[3], 128);
    EXPECT_NEAR(p[0], 100, 1);  // premultiplied: 200 * 128 / 255
    EXPECT_FALSE(loaded->representations[0].property(kXPIconImageDepth).has_value());
}

TEST(FreeImageDecodersTest, PngIsPremultipliedAndTopRowFirst) {
    // The top pixel, (200, 100, 50) at alpha 128, premultiplies to 100.4, 50.2 and 25.1, which
    // round to 100, 50 and 25; the opaque bottom pixel is unchanged. pixel(0, 0) must be the top
    // row.
    std::vector<std::uint8_t> pixels = {200, 100, 50, 128, 10, 20, 30, 255};  // two rows of one pixel
    const auto png = gw::platform::mac::EncodeIcnsElementPng(pixels, 1, 2).value();
    const auto rep = FreeImageDecoders().decodeFirst(png);
    ASSERT_TRUE(rep.has_value());
    ASSERT_EQ(rep->pixelsHigh, 2);
    const std::uint8_t* top = rep->pixel(0, 0);
    EXPECT_EQ((std::array<int, 4>{top[0], top[1], top[2], top[3]}), (std::array<int, 4>{100, 50, 25, 128}));
    const std::uint8_t* bottom = rep->pixel(0, 1);
    EXPECT_EQ((std::array<int, 4>{bottom[0], bottom[1], bottom[2], bottom[3]}), (std::array<int, 4>{10, 20, 30, 255}));
}

// Straight (1, 128, 254) at alpha 127 and (200, 254, 1) at alpha 191,
// premultiplied: 0.498, 63.75, 126.5 and 149.8, 190.25, 0.75, each rounded.
TEST_F(ImageLoadingTest, DecodedBitmapsPremultiplyRounded) {
    // Truncation would give 63, 149 and 0 where rounding gives 64, 150 and 1, so these values tell
    // the two apart; 0.498 checks that a value just under one half goes down.
    const std::array<std::uint8_t, 4> halfDown{1, 128, 254, 127}, highFraction{200, 254, 1, 191};
    const std::array<int, 4> expected[] = {{0, 64, 127, 127}, {150, 190, 1, 191}};
    std::vector<std::uint8_t> straight(halfDown.begin(), halfDown.end());
    straight.insert(straight.end(), highFraction.begin(), highFraction.end());
    const ByteVector png = gw::platform::mac::EncodeIcnsElementPng(straight, 2, 1).value();

    // An icns 32 by 32 image and its mask with the same two pixels first.
    gw::platform::mac::IconFamily family;
    // xrgb holds four bytes per pixel with the first unused, and mask holds one alpha byte per
    // pixel; all pixels after the first two stay zero.
    ByteVector xrgb(32 * 32 * 4, 0), mask(32 * 32, 0);
    for (std::size_t i = 0; i < 2; ++i) {
        for (std::size_t c = 0; c < 3; ++c) xrgb[i * 4 + 1 + c] = straight[i * 4 + c];
        mask[i] = straight[i * 4 + 3];
    }
    ASSERT_EQ(family.SetData(gw::platform::mac::FourCC("il32"), xrgb), gw::platform::mac::noErr);
    ASSERT_EQ(family.SetData(gw::platform::mac::FourCC("l8mk"), mask), gw::platform::mac::noErr);

    // The same two straight pixels appear as a PNG file, as the PNG entry of an icon file with
    // size bytes 0, and as an icns image with its mask. All three must decode to the same
    // premultiplied values.
    const std::pair<const char*, ByteVector> files[] = {
        {"Straight.png", png},
        {"Entry.ico", testing::icoFile({{0, 0, png}})},
        {"Family.icns", family.Bytes()},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        const auto image = registry.imageWithContentsOfFile(folder.write(name, bytes));
        ASSERT_TRUE(image.has_value());
        ASSERT_FALSE(image->representations.empty());
        for (int x = 0; x < 2; ++x) {
            const std::uint8_t* p = image->representations[0].pixel(x, 0);
            EXPECT_EQ((std::array<int, 4>{p[0], p[1], p[2], p[3]}), expected[x]) << "pixel " << x;
        }
    }
}

// FreeImage writes a three-page 24-bit TIFF of sides 16, 32 and 48, and the registry must give one
// representation per page, in page order.
TEST(FreeImageDecodersTest, EveryPageOfAMultiPageTiff) {
    ::gw::testing::TemporaryFolder folder;
    const std::string path = (folder.path() / "pages.tif").string();
    // Opened as a new file, not read-only, with pages cached in memory; the file is written when
    // the multi-bitmap is closed.
    FIMULTIBITMAP* multi = FreeImage_OpenMultiBitmap(FIF_TIFF, path.c_str(), TRUE, FALSE, TRUE, 0);
    ASSERT_NE(multi, nullptr);
    for (int side : {16, 32, 48}) {
        FIBITMAP* page = FreeImage_Allocate(side, side, 24);
        FreeImage_AppendPage(multi, page);
        FreeImage_Unload(page);
    }
    FreeImage_CloseMultiBitmap(multi, 0);

    ImageRepRegistry registry;
    registerViewerImageReps(registry);
    const auto image = registry.imageWithContentsOfFile(path);
    ASSERT_TRUE(image.has_value());
    ASSERT_EQ(image->representations.size(), 3u);
    EXPECT_EQ(image->representations[0].pixelsWide, 16);
    EXPECT_EQ(image->representations[2].pixelsWide, 48);
    // The 24-bit pages carry no alpha, so the decoded pixel comes out opaque.
    EXPECT_EQ(image->representations[2].pixel(47, 47)[3], 255);
}

// Everything the process writes to its standard error while the object lives.
class StandardErrorCapture {
public:
    // stderr is flushed before descriptor 2 is redirected, so text buffered earlier goes to the
    // real standard error. dup keeps the original descriptor for restore(). When tmpfile fails,
    // nothing is redirected.
    StandardErrorCapture() : file_(std::tmpfile()) {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        if (file_) ::dup2(::fileno(file_), STDERR_FILENO);
    }
    ~StandardErrorCapture() { restore(); }
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    // Ends the capture first, so the file holds everything written and nothing more is added, then
    // reads it from the start. restore() does nothing the second time, so text() may be called
    // again.
    std::string text() {
        restore();
        if (!file_) return "no capture file";
        std::string out;
        std::rewind(file_);
        for (int c = std::fgetc(file_); c != EOF; c = std::fgetc(file_)) out.push_back(static_cast<char>(c));
        return out;
    }

private:
    void restore() {
        if (saved_ < 0) return;
        // Pushes text that stdio still buffers into the capture file before descriptor 2 points
        // back at the original.
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }
    std::FILE* file_;
    int saved_ = -1;
};

TEST(FreeImageDecodersTest, MultiPageTiffDecodesWithoutAWordOnStandardError) {
    // Written as the TIFF writer writes: RGBA pages, LZW, a resolution each;
    // quietly, since only the decoding is under test.
    ::gw::testing::TemporaryFolder folder;
    const std::string path = (folder.path() / "icons.tif").string();
    const int sides[] = {16, 32, 48, 128, 256};
    {
        // Only the writing is silenced. The reading below runs outside this scope, so any libtiff
        // message while decoding reaches the capture.
        const gw::platform::codecs::QuietLibtiff quietWhileWriting;
        FIMULTIBITMAP* multi = FreeImage_OpenMultiBitmap(FIF_TIFF, path.c_str(), TRUE, FALSE, TRUE, TIFF_LZW);
        ASSERT_NE(multi, nullptr);
        for (int side : sides) {
            FIBITMAP* page = FreeImage_Allocate(side, side, 32);
            // Resolution scales with the side: side 32 gives 2834 * 32 / 16 = 5668 dots per metre
            // on each axis.
            FreeImage_SetDotsPerMeterX(page, 2834u * static_cast<unsigned>(side) / 16);
            FreeImage_SetDotsPerMeterY(page, 2834u * static_cast<unsigned>(side) / 16);
            FreeImage_AppendPage(multi, page);
            FreeImage_Unload(page);
        }
        ASSERT_TRUE(FreeImage_CloseMultiBitmap(multi, TIFF_LZW));
    }

    ImageRepRegistry registry;
    registerViewerImageReps(registry);
    // Capture starts after the registry is set up, so only the loading of the file is watched, and
    // text() ends it before the checks.
    StandardErrorCapture captured;
    const auto image = registry.imageWithContentsOfFile(path);
    const std::string printed = captured.text();
    ASSERT_TRUE(image.has_value());
    // One representation per written page, five in all.
    EXPECT_EQ(image->representations.size(), std::size(sides));
    EXPECT_EQ(printed, "");
}

TEST(FreeImageDecodersTest, HeaderClaimingAHugeImageIsRefusedBeforeDecoding) {
    // A valid PNG whose header is rewritten to 100000 by 100000 pixels.
    ByteVector png = solidPng(2, 2, {1, 2, 3, 255});
    // Offsets 16 and 20 are the big-endian width and height of the PNG's IHDR chunk, and the bytes
    // 00 01 86 A0 set each to 100000.
    for (int at : {16, 20}) {
        png[at] = 0x00, png[at + 1] = 0x01, png[at + 2] = 0x86, png[at + 3] = 0xA0;
    }
    EXPECT_FALSE(FreeImageDecoders().decodeFirst(png).has_value());
    EXPECT_TRUE(FreeImageDecoders().decodeAll(png).empty());
    // Bytes that match no format, and empty input, both decode to nothing.
    EXPECT_TRUE(FreeImageDecoders().decodeAll(ByteVector(64, 0x42)).empty());
    EXPECT_TRUE(FreeImageDecoders().decodeAll({}).empty());
}

TEST(FreeImageDecodersTest, ContentOfFormatsTheViewerDoesNotOpenIsNotDecoded) {
    // FreeImage would read all of these by their content, whatever the file's name.
    using namespace std::string_literals;
    // A binary PPM and an ASCII PGM, each two pixels wide and one high.
    const std::string texts[] = {"P6\n2 1\n255\n\x10\x20\x30\x40\x50\x60"s, "P2\n2 1\n255\n10 20\n"s};
    for (const std::string& text : texts) {
        const ByteVector bytes(text.begin(), text.end());
        EXPECT_TRUE(FreeImageDecoders().decodeAll(bytes).empty()) << text.substr(0, 2);
        EXPECT_FALSE(FreeImageDecoders().decodeFirst(bytes).has_value()) << text.substr(0, 2);
    }
    ImageRepRegistry registry;
    registerViewerImageReps(registry);
    ::gw::testing::TemporaryFolder folder;
    // Named .png, the file is claimed by the bitmap class, yet its PPM content still yields no
    // representation.
    const auto image =
        registry.imageWithContentsOfFile(folder.write("renamed.png", ByteVector(texts[0].begin(), texts[0].end())));
    ASSERT_TRUE(image.has_value());
    EXPECT_TRUE(image->representations.empty());
}

TEST(FreeImageDecodersTest, PngEntryUnderSizeBytes128IsDecoded) {
    // Size bytes 128 alone would make the entry a DIB; its whole PNG signature makes it PNG.
    const ByteVector file = testing::icoFile({{128, 128, solidPng(4, 4, {9, 9, 9, 255})}});
    ImageRepRegistry registry;
    registerViewerImageReps(registry);
    ::gw::testing::TemporaryFolder folder;
    const auto image = registry.imageWithContentsOfFile(folder.write("odd.ico", file));
    ASSERT_TRUE(image.has_value());
    ASSERT_EQ(image->representations.size(), 1u);
    EXPECT_EQ(image->representations[0].pixelsWide, 4);
    EXPECT_FALSE(image->representations[0].property(kXPIconImageDepth).has_value());
}

// Files whose every entry the icon decoder skips reach the platform's own icon
// reader, which must not be handed entries it would read past its bitmap.
TEST(FreeImageDecodersTest, HostileIconFilesReachingThePlatformDecoderAreReadSafely) {
    using testing::dib;
    using testing::IcoEntry;
    // Directory sizes too small for the icon decoder; the rows follow in the file.
    const auto cut = [](ByteVector image) {
        // Directory size 44 covers the 40-byte header and 4 more bytes. The 4096 filler bytes mean
        // that a reader going past the declared size finds data rather than the end of the file.
        // Offsets still follow the real image sizes, so a following entry is found where it is.
        IcoEntry entry{8, 8, std::move(image), 44};
        entry.image.resize(entry.image.size() + 4096, 0x5A);
        return entry;
    };
    // A 3 by 3 PNG entry under size bytes 48.
    const IcoEntry png48{48, 48, solidPng(3, 3, {9, 9, 9, 255})};
    const struct {
        const char* name;
        std::vector<IcoEntry> entries;
        std::size_t decoded;
    } cases[] = {
        {"BitCountThePlatformDoesNotAllocate", {cut(dib(8, 16, 1, 36))}, 0},
        {"TwelveBitCount", {cut(dib(8, 16, 1, 12))}, 0},
        {"NegativeWidth", {cut(dib(-8, 16, 1, 32))}, 0},
        {"NegativeHeight", {cut(dib(8, -16, 1, 32))}, 0},
        {"UnsafeEntryBesideAPngEntry", {cut(dib(8, 16, 1, 36)), png48}, 1},
        {"PlainDibBesideAPngEntry", {cut(dib(2, 4, 1, 32)), png48}, 2},
    };
    // Only the plain 2 by 2 32-bit DIB decodes beside the PNG. The 36-bit, 12-bit and
    // negative-size DIBs give nothing, whether alone or beside it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reps = FreeImageDecoders().decodeAll(testing::icoFile(c.entries));
        EXPECT_EQ(reps.size(), c.decoded);
    }
    // A directory that runs past the data is not read at all.
    const ByteVector shortDirectory = testing::icoFile({png48}, 1, 60000);
    EXPECT_TRUE(FreeImageDecoders().decodeAll(shortDirectory).empty());
}

// A 9 x 7 JPEG of one colour, as FreeImage writes it (no metadata segments).
ByteVector solidJpeg() {
    // 9 by 7 at 24 bits, filled with red 200, green 40, blue 10.
    FIBITMAP* bitmap = FreeImage_Allocate(9, 7, 24);
    RGBQUAD colour{};
    colour.rgbRed = 200, colour.rgbGreen = 40, colour.rgbBlue = 10;
    FreeImage_FillBackground(bitmap, &colour, 0);
    FIMEMORY* memory = FreeImage_OpenMemory();
    FreeImage_SaveToMemory(FIF_JPEG, bitmap, memory, JPEG_QUALITYSUPERB);
    BYTE* bytes = nullptr;
    DWORD size = 0;
    FreeImage_AcquireMemory(memory, &bytes, &size);
    ByteVector jpeg(bytes, bytes + size);
    FreeImage_CloseMemory(memory);
    FreeImage_Unload(bitmap);
    return jpeg;
}

// FreeImage follows the offsets inside Exif, ICC, IPTC and comment segments
// without checking them; such segments must never reach its parser.
TEST(FreeImageDecodersTest, JpegMetadataSegmentsAreNotParsed) {
    const ByteVector plain = solidJpeg();
    // The file must hold at least its two-byte start marker, after which each segment is inserted.
    ASSERT_GT(plain.size(), 2u);
    // The plain file's decode is the reference that each altered file must match.
    const auto expected = FreeImageDecoders().decodeFirst(plain);
    ASSERT_TRUE(expected.has_value());
    // Exif whose first directory claims 65535 entries in a 30-byte segment.
    const ByteVector exif = {'E', 'x', 'i',  'f',  0, 0, 'M', 'M', 0, '*', 0, 0,
                             0,   8,   0xFF, 0xFF, 0, 0, 0,   0,   0, 0,   0, 0};
    // Each marker in turn: APP1, APP2, APP5, APP13 and COM.
    for (std::uint8_t marker : {0xE1, 0xE2, 0xE5, 0xED, 0xFE}) {
        SCOPED_TRACE(static_cast<int>(marker));
        ByteVector hostile(plain.begin(), plain.begin() + 2);
        // The length field counts its own two bytes, so 24 bytes of payload give 26.
        hostile.insert(hostile.end(), {0xFF, marker, 0, static_cast<std::uint8_t>(exif.size() + 2)});
        hostile.insert(hostile.end(), exif.begin(), exif.end());
        hostile.insert(hostile.end(), plain.begin() + 2, plain.end());
        const auto reps = FreeImageDecoders().decodeAll(hostile);
        ASSERT_EQ(reps.size(), 1u);
        EXPECT_EQ(reps[0].pixelsWide, expected->pixelsWide);
        EXPECT_EQ(reps[0].pixelsHigh, expected->pixelsHigh);
        // Equal pixels show that the segment changed nothing in the decode.
        EXPECT_EQ(reps[0].rgba, expected->rgba);
    }
}

}  // namespace
}  // namespace gw::viewer
