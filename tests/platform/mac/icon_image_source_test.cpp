/*
 * Tests IconImageSource, which lists the images an icns family holds and draws each one as
 * straight or premultiplied RGBA. The default listing, used by readers, takes fewer forms than
 * IconImageListing::kEveryImage, used by the viewer, which also takes 'icp*' types, the packed
 * 'ARGB' form of 'ic04' and 'ic05' and types of other programs. Listing is bounded by a budget of
 * decoded bytes and one of JPEG 2000 decoder work, and Unreadable names, in family order, the
 * elements whose image could not be listed. The helpers write icns files byte by byte, including
 * lying lengths, and build PNG, packed ARGB and JPEG 2000 data from one pattern.
 */
#include "glyphwright/platform/mac/icon_image_source.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>

#include "glyphwright/platform/mac/icns_argb.hpp"
#include "glyphwright/platform/mac/icon_provider.hpp"
#include "glyphwright/platform/mac/png_codec.hpp"
#include "glyphwright/testing/jpeg2000_streams.hpp"

namespace gw::platform::mac {
namespace {

using gw::testing::Jpeg2000Container;

// Of these elements only il32 (with its l8mk mask) and ic08 are listed: icl8, the mask itself and
// the variant family's image are not.
TEST(IconImageSource, ListsFullColourImagesOfTheFamilyItself) {
    IconFamily family;
    std::vector<std::uint8_t> xrgb(32 * 32 * 4, 0);
    for (std::size_t i = 0; i < xrgb.size(); i += 4) xrgb[i + 1] = 200;
    family.SetData(FourCC("il32"), xrgb);
    family.SetData(FourCC("l8mk"), std::vector<std::uint8_t>(32 * 32, 0x80));
    family.SetData(FourCC("icl8"), std::vector<std::uint8_t>(32 * 32, 5));
    family.SetData(FourCC("ic08"), std::vector<std::uint8_t>(256 * 256 * 4, 0xFF));
    IconFamily variant;
    variant.SetData(FourCC("is32"), std::vector<std::uint8_t>(16 * 16 * 4, 0));
    family.SetVariant(kOpenDropVariant, variant);

    IconImageSource source(family.Bytes());
    // Images are listed in family order, so index 0 is the 32-pixel il32.
    ASSERT_EQ(source.Count(), 2u);
    EXPECT_EQ(source.ImageAt(0).width, 32u);
    EXPECT_EQ(source.ImageAt(0).bitsPerPixel, 32u);
    EXPECT_EQ(source.ImageAt(1).width, 256u);

    auto premultiplied = source.DrawPremultipliedRGBA(0);
    ASSERT_EQ(premultiplied.size(), 32u * 32u * 4u);
    // 200 * 128 / 255 rounded.
    EXPECT_EQ(premultiplied[0], 100);
    // The alpha comes from the l8mk mask, 0x80 on every pixel.
    EXPECT_EQ(premultiplied[3], 0x80);
    auto straight = source.StraightRGBA(0);
    // Straight RGBA keeps the red value unscaled.
    EXPECT_EQ(straight[0], 200);
}

TEST(IconImageSource, ImagesPastTheFamilysBudgetAreNotListed) {
    // One 1024 by 1024 PNG (4 MiB of pixels) under many element types: the
    // budget lists as many as it pays for by their declared size, and the
    // readers' element types stay within it on their own.
    std::vector<std::uint8_t> pixels(std::size_t{1024} * 1024 * 4, 0);
    const auto png = EncodeIcnsElementPng(pixels, 1024, 1024);
    ASSERT_TRUE(png.has_value());
    IconFamily family;
    for (const char* type : {"ic04", "ic05", "ic07", "ic08", "ic09", "ic10", "ic11", "ic12", "ic13", "ic14"}) {
        family.SetData(FourCC(std::string_view(type)), *png);
    }
    // Thirty more types, x100 to x129, that only the viewer's listing takes.
    for (int i = 0; i < 30; ++i) family.SetData(FourCC(std::string_view("x" + std::to_string(100 + i))), *png);
    // Each 1024 by 1024 image costs 4 MiB of pixels, and the budget pays for 16 of them.
    constexpr std::size_t kAffordable = kMaxIconFamilyDecodeBytes / (1024 * 1024 * 4);
    static_assert(kAffordable == 16);
    const IconImageSource everyImage(family, IconImageListing::kEveryImage);
    EXPECT_EQ(everyImage.Count(), kAffordable);
    EXPECT_EQ(everyImage.DrawPremultipliedRGBA(kAffordable - 1).size(), pixels.size());
    // The readers' listing takes only the ten 'ic' types here, which cost less than the budget.
    const IconImageSource readers(family);
    EXPECT_EQ(readers.Count(), 10u);

    // The charge is by each image's size: once the budget is spent nothing
    // more is listed, however small.
    IconFamily mixed;
    // Sixteen large images use up the whole budget, so the small zzzz element is left out.
    for (int i = 0; i < 16; ++i) mixed.SetData(FourCC(std::string_view("y" + std::to_string(100 + i))), *png);
    std::vector<std::uint8_t> small(16 * 16 * 4, 0);
    mixed.SetData(FourCC("zzzz"), *EncodeIcnsElementPng(small, 16, 16));
    EXPECT_EQ(IconImageSource(mixed, IconImageListing::kEveryImage).Count(), 16u);
    // Replacing y115 with a small image frees the cost of one large one: 15 large and 2 small fit,
    // so 17 are listed.
    mixed.SetData(FourCC("y115"), *EncodeIcnsElementPng(small, 16, 16));
    EXPECT_EQ(IconImageSource(mixed, IconImageListing::kEveryImage).Count(), 17u);
}

TEST(IconImageSource, Jpeg2000StreamsPastTheFamilysWorkBudgetCannotBeDecoded) {
    // 1024 streams of 16 by 16 pixels, each 2^18 units of decoder work: the
    // budget of 6 x 2^20 pays for the first 24, and every one after is named as
    // an element that cannot be decoded, whatever its pixels cost.
    static_assert(kMaxIconFamilyJpeg2000Work == 24 * (1u << 18));
    const auto family = IconFamily::Parse(gw::testing::IcnsOf1024Jpeg2000Elements());
    ASSERT_TRUE(family.has_value());
    ASSERT_EQ(family->Elements().size(), 1024u);
    const IconImageSource everyImage(*family, IconImageListing::kEveryImage);
    ASSERT_EQ(everyImage.Count(), 24u);
    // Images keep the index of their element in the family.
    EXPECT_EQ(everyImage.ImageAt(23).element, 23u);
    EXPECT_EQ(everyImage.ImageAt(23).width, 16u);
    // Every element past the first 24 is named as unreadable, starting with element 24.
    ASSERT_EQ(everyImage.Unreadable().size(), 1024u - 24u);
    EXPECT_EQ(everyImage.Unreadable().front().element, 24u);
    EXPECT_EQ(everyImage.StraightRGBA(23).size(), 16u * 16u * 4u);
    // The readers take only 'ic04' of them.
    const IconImageSource readers(*family);
    EXPECT_EQ(readers.Count(), 1u);
    // The readers do not list the other types at all, so none of them is named as unreadable.
    EXPECT_TRUE(readers.Unreadable().empty());
}

TEST(IconImageSource, UnreadableBytesGiveNoImages) {
    // Bytes that are no icns family list nothing, and drawing index 0 of an empty list gives empty
    // pixels.
    IconImageSource source(std::vector<std::uint8_t>{'n', 'o', 'p', 'e'});
    EXPECT_EQ(source.Count(), 0u);
    EXPECT_TRUE(source.DrawPremultipliedRGBA(0).empty());
}

TEST(GenericIconProvider, GivesDocumentAndFolderIconsAndNoneForMissingPaths) {
    GenericIconProvider provider;
    // "/" is a folder, so a folder icon is expected; a path that does not exist gives no images.
    const auto folderImages = provider.IconForPath("/");
    ASSERT_FALSE(folderImages.empty());
    EXPECT_TRUE(provider.IconForPath("/nonexistent/gw/path").empty());
    auto family = IconFamilyFromImages(folderImages);
    EXPECT_NE(family.Find(FourCC("il32")), nullptr);
    EXPECT_NE(family.Find(FourCC("l8mk")), nullptr);
    EXPECT_NE(family.Find(FourCC("ic08")), nullptr);
    // Every image the provider gave must be listed from the family built out of them.
    IconImageSource source(family);
    EXPECT_EQ(source.Count(), folderImages.size());
}

using Bytes = std::vector<std::uint8_t>;

// Writes the value big-endian, most significant byte first.
void AppendU32(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// One element as written to the file; without a declared length the helper writes data size + 8.
struct RawElement {
    const char* type;
    Bytes data;
    std::optional<std::uint32_t> declaredLength;  // the length word, when it lies
};

// An icns file written byte by byte, as another program might.
Bytes IcnsFile(const std::vector<RawElement>& elements) {
    Bytes body;
    for (const auto& element : elements) {
        AppendU32(body, FourCC(element.type));
        // The length word counts the element's own 8-byte header.
        AppendU32(body, element.declaredLength.value_or(static_cast<std::uint32_t>(element.data.size() + 8)));
        body.insert(body.end(), element.data.begin(), element.data.end());
    }
    Bytes file;
    AppendU32(file, FourCC("icns"));
    // The family length likewise counts its 8-byte header.
    AppendU32(file, static_cast<std::uint32_t>(body.size() + 8));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// Straight RGBA in which every channel differs, so that a swapped channel or
// a lost alpha shows.
Bytes Pattern(std::uint32_t width, std::uint32_t height) {
    Bytes rgba;
    for (std::uint32_t i = 0; i < width * height; ++i) {
        // Every third pixel is opaque and the rest take alpha 64 to 68, so both cases appear.
        const auto alpha = static_cast<std::uint8_t>(i % 3 == 0 ? 255 : 64 + i % 5);
        rgba.insert(rgba.end(), {static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(i * 3 + 1),
                                 static_cast<std::uint8_t>(255 - i), alpha});
    }
    return rgba;
}

Bytes Png(std::uint32_t width, std::uint32_t height) {
    // value() throws if encoding fails, so a bad helper shows as an error rather than as empty
    // data.
    return EncodeIcnsElementPng(Pattern(width, height), width, height).value();
}

// The tagged packed ARGB form: literal runs of up to 128 bytes, and the alpha
// channel with repeat runs wherever three or more bytes repeat.
Bytes PackedArgb(std::span<const std::uint8_t> rgba) {
    // The stream starts with the 'ARGB' tag, then packs alpha, red, green and blue in turn, taken
    // from RGBA indexes 3, 0, 1 and 2.
    Bytes out{'A', 'R', 'G', 'B'};
    const std::size_t count = rgba.size() / 4;
    for (std::size_t channel : {3u, 0u, 1u, 2u}) {
        std::size_t i = 0;
        while (i < count) {
            std::size_t run = 1;
            while (i + run < count && run < 130 && rgba[(i + run) * 4 + channel] == rgba[i * 4 + channel]) ++run;
            // Only alpha gets runs; colour channels are always written as literals, even where
            // bytes repeat.
            if (channel == 3 && run >= 3) {
                // A run of n is written as n + 125, so 3 gives 0x80 and 130 gives 0xFF.
                out.push_back(static_cast<std::uint8_t>(run + 125));
                out.push_back(rgba[i * 4 + channel]);
                i += run;
                continue;
            }
            // A literal takes up to 128 bytes, repeats included, with control length - 1.
            const std::size_t length = std::min<std::size_t>(128, count - i);
            out.push_back(static_cast<std::uint8_t>(length - 1));
            for (std::size_t k = i; k < i + length; ++k) out.push_back(rgba[k * 4 + channel]);
            i += length;
        }
    }
    return out;
}

// Reorders RGBA into ARGB, the unpacked form that ic04 and the decoders return; a trailing partial
// pixel is dropped.
Bytes UnpackedArgb(std::span<const std::uint8_t> rgba) {
    Bytes argb;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        argb.insert(argb.end(), {rgba[i + 3], rgba[i], rgba[i + 1], rgba[i + 2]});
    }
    return argb;
}

// Makes every alpha 255, so the packed alpha channel becomes runs.
Bytes SolidAlpha(Bytes rgba) {
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return rgba;
}

Bytes Concat(Bytes head, std::span<const std::uint8_t> tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

Bytes WithoutLastByte(Bytes bytes) {
    bytes.pop_back();
    return bytes;
}

// A PNG header chunk claiming `side` x `side`, with nothing after it.
Bytes PngHeaderOnly(std::uint32_t side) {
    Bytes png{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    AppendU32(png, 13);
    AppendU32(png, FourCC("IHDR"));
    AppendU32(png, side);
    AppendU32(png, side);
    // Bit depth 8, colour type 6 (RGBA), then compression, filter and interlace 0, then four zero
    // bytes where the chunk's CRC goes.
    png.insert(png.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return png;
}

// Streams whose headers stop after a few bytes.
const Bytes kJp2Stream{0x00, 0x00, 0x00, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A, 0, 0, 0, 0x14};
const Bytes kJ2kCodestream{0xFF, 0x4F, 0xFF, 0x51, 0x00, 0x2F, 0x00, 0x00};

Bytes Jpeg2000(std::uint32_t side, Jpeg2000Container container) {
    return gw::testing::EncodeJpeg2000(Pattern(side, side), side, side, container);
}

// In each case side 0 means neither listing lists the element, and alsoForReaders says whether the
// readers' listing takes it too.
TEST(IconImageSourceListing, EveryElementOfCurrentToolsListsAndDecodesForTheViewer) {
    const Bytes rgba16 = Pattern(16, 16);
    const Bytes rgba32 = Pattern(32, 32);
    const struct {
        const char* type;
        Bytes data;
        std::uint32_t side;  // 0: not listed
        Bytes expectedRgba;  // straight; empty: not checked
        bool alsoForReaders;
    } cases[] = {
        {"icp4", Png(16, 16), 16, Pattern(16, 16), false},
        {"icp5", Png(32, 32), 32, rgba32, false},
        {"icp6", Png(64, 64), 64, Pattern(64, 64), false},
        {"ic07", Png(128, 128), 128, Pattern(128, 128), true},
        {"ic08", Png(256, 256), 256, {}, true},
        {"ic09", Png(512, 512), 512, {}, true},
        {"ic10", Png(1024, 1024), 1024, {}, true},
        {"ic11", Png(32, 32), 32, {}, true},
        {"ic12", Png(64, 64), 64, {}, true},
        {"ic13", Png(256, 256), 256, {}, true},
        {"ic14", Png(512, 512), 512, {}, true},
        {"ic04", PackedArgb(rgba16), 16, rgba16, false},
        {"ic05", PackedArgb(rgba32), 32, rgba32, false},
        {"ic05", PackedArgb(SolidAlpha(rgba32)), 32, SolidAlpha(rgba32), false},
        {"ic04", UnpackedArgb(rgba16), 16, rgba16, true},
        {"ic04", Png(16, 16), 16, rgba16, true},
        {"icsb", Png(18, 18), 18, Pattern(18, 18), false},
        // JPEG 2000, in a JP2 file or as a bare codestream, gives its own size.
        {"ic08", Jpeg2000(64, Jpeg2000Container::kJp2File), 64, Pattern(64, 64), true},
        {"ic09", Jpeg2000(32, Jpeg2000Container::kCodestream), 32, Pattern(32, 32), true},
        {"icp6", Jpeg2000(64, Jpeg2000Container::kCodestream), 64, Pattern(64, 64), false},
        {"ic10", kJp2Stream, 0, {}, false},
        {"ic10", kJ2kCodestream, 0, {}, false},
        // Damaged or hostile data.
        {"ic10", PngHeaderOnly(kMaxIconImageSide + 1), 0, {}, false},
        {"icp5", PngHeaderOnly(0x7FFFFFFF), 0, {}, false},
        {"ic04", WithoutLastByte(PackedArgb(rgba16)), 0, {}, false},
        {"ic05", Concat({'A', 'R', 'G', 'B'}, Bytes{0xFF, 1}), 0, {}, false},     // a run past the channel's end
        {"ic05", Concat({'A', 'R', 'G', 'B'}, Bytes{0x7F, 1, 2}), 0, {}, false},  // literals past the data's end
        {"ic05", Bytes{'A', 'R', 'G', 'B'}, 0, {}, false},
        {"ic05", Bytes(rgba32.size() - 1, 0), 0, {}, false},
        {"TOC ", Bytes{'i', 'c', '0', '8', 0, 0, 0, 8}, 0, {}, false},
    };
    // Readers list exactly what they took before: no 'icp*' nor packed 'ic04'.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " of " + std::to_string(c.data.size()) + " bytes");
        // Each case is a family of that one element.
        const Bytes file = IcnsFile({{c.type, c.data, std::nullopt}});
        // The viewer's listing also takes every element type the readers' listing takes.
        const IconImageSource viewer(file, IconImageListing::kEveryImage);
        const IconImageSource reader(file);
        if (c.side == 0) {
            EXPECT_EQ(viewer.Count(), 0u);
            EXPECT_EQ(reader.Count(), 0u);
            continue;
        }
        ASSERT_EQ(viewer.Count(), 1u);
        EXPECT_EQ(reader.Count(), c.alsoForReaders ? 1u : 0u);
        EXPECT_EQ(viewer.ImageAt(0).elementType, FourCC(c.type));
        EXPECT_EQ(viewer.ImageAt(0).width, c.side);
        EXPECT_EQ(viewer.ImageAt(0).height, c.side);
        const Bytes straight = viewer.StraightRGBA(0);
        // The straight pixels must be exactly side * side * 4 bytes, even for images whose
        // contents are not compared.
        ASSERT_EQ(straight.size(), std::size_t{c.side} * c.side * 4);
        if (!c.expectedRgba.empty()) {
            EXPECT_EQ(straight, c.expectedRgba);
        }
    }
}

TEST(IconImageSourceListing, StreamsOfAnotherSizeThanTheirTypeListTheirOwnSize) {
    // The icp4 type implies 16, but its PNG is 24 by 20, and the listing goes by the stream's own
    // header.
    const IconImageSource source(IcnsFile({{"icp4", Png(24, 20), std::nullopt}, {"ic07", Png(256, 256), std::nullopt}}),
                                 IconImageListing::kEveryImage);
    ASSERT_EQ(source.Count(), 2u);
    EXPECT_EQ(source.ImageAt(0).width, 24u);
    EXPECT_EQ(source.ImageAt(0).height, 20u);
    EXPECT_EQ(source.StraightRGBA(0), Pattern(24, 20));
    EXPECT_EQ(source.ImageAt(1).width, 256u);
}

TEST(IconImageSourceListing, DamagedStreamsAndLengthsAreSkippedWithoutReadingPastTheData) {
    const Bytes png = Png(32, 32);
    const Bytes truncatedPng(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
    Bytes corruptPng = png;
    // Scrambles from byte 40 up to the last 12 bytes, leaving the signature, the IHDR chunk (which
    // ends by byte 33) and the final 12-byte chunk intact, so the header still reads as sound.
    for (std::size_t i = 40; i < corruptPng.size() - 12; ++i) corruptPng[i] ^= 0x5A;

    // A stream whose header is sound but whose data is not is listed by its
    // header and draws nothing.
    for (const Bytes& damaged : {truncatedPng, corruptPng}) {
        const IconImageSource source(IcnsFile({{"icp5", damaged, std::nullopt}}), IconImageListing::kEveryImage);
        ASSERT_EQ(source.Count(), 1u);
        EXPECT_TRUE(source.DrawPremultipliedRGBA(0).empty());
        EXPECT_TRUE(source.StraightRGBA(0).empty());
    }

    // Element lengths that lie end the walk; what came before them is listed.
    const struct {
        const char* name;
        std::uint32_t declaredLength;
    } lengths[] = {{"beyond the file", 0xFFFFFFF0u},
                   {"one past the file", static_cast<std::uint32_t>(png.size() + 9)},
                   {"below its own header", 7},
                   {"zero", 0}};
    for (const auto& length : lengths) {
        SCOPED_TRACE(length.name);
        const Bytes file = IcnsFile({{"icp4", Png(16, 16), std::nullopt}, {"icp5", png, length.declaredLength}});
        const IconImageSource source(file, IconImageListing::kEveryImage);
        // The first element is still listed and drawn even though the second ends the walk.
        ASSERT_EQ(source.Count(), 1u);
        EXPECT_EQ(source.ImageAt(0).elementType, FourCC("icp4"));
        EXPECT_EQ(source.DrawPremultipliedRGBA(0).size(), 16u * 16u * 4u);
    }
    // Empty input lists nothing.
    EXPECT_EQ(IconImageSource(std::span<const std::uint8_t>(), IconImageListing::kEveryImage).Count(), 0u);
}

TEST(IconImageSourceListing, ElementsWhoseImageCannotBeListedAreNamedInFamilyOrder) {
    Bytes cutCodestream = Jpeg2000(64, Jpeg2000Container::kCodestream);
    cutCodestream.resize(cutCodestream.size() / 2);
    // Elements 2, 3 and 7 have forms only the viewer's listing takes, so they are named only by
    // the viewer; element 8 holds no image and is named by neither.
    const Bytes file = IcnsFile({
        {"ic07", Png(128, 128), std::nullopt},                                 // 0: listed
        {"ic08", kJp2Stream, std::nullopt},                                    // 1
        {"icp5", PngHeaderOnly(0x7FFFFFFF), std::nullopt},                     // 2: the viewer's
        {"ic04", WithoutLastByte(PackedArgb(Pattern(16, 16))), std::nullopt},  // 3: the viewer's
        {"ic10", PngHeaderOnly(kMaxIconImageSide + 1), std::nullopt},          // 4
        {"ic09", Bytes(100, 0), std::nullopt},                                 // 5: in no form
        {"ic13", Bytes{}, std::nullopt},                                       // 6: empty
        {"xyzw", kJ2kCodestream, std::nullopt},                                // 7: the viewer's, of no size
        {"TOC ", Bytes{'i', 'c', '0', '8', 0, 0, 0, 8}, std::nullopt},         // 8: no image
        {"ic12", cutCodestream, std::nullopt},                                 // 9: listed by its header
        {"ic05", PackedArgb(Pattern(32, 32)), std::nullopt},                   // 10: the viewer lists it
    });
    // Each row gives the type, element index and width; every named size is square.
    const auto summary = [](const std::vector<IconSourceImage>& images) {
        std::vector<std::tuple<OSType, std::size_t, std::uint32_t>> out;
        for (const auto& image : images) {
            EXPECT_EQ(image.width, image.height);
            out.emplace_back(image.elementType, image.element, image.width);
        }
        return out;
    };
    using Row = std::tuple<OSType, std::size_t, std::uint32_t>;
    const IconImageSource viewer(file, IconImageListing::kEveryImage);
    // Named sizes come from the element type where no stream gives one, so xyzw has size 0.
    EXPECT_EQ(summary(viewer.Unreadable()), (std::vector<Row>{{FourCC("ic08"), 1, 256},
                                                              {FourCC("icp5"), 2, 32},
                                                              {FourCC("ic04"), 3, 16},
                                                              {FourCC("ic10"), 4, 1024},
                                                              {FourCC("ic09"), 5, 512},
                                                              {FourCC("ic13"), 6, 256},
                                                              {FourCC("xyzw"), 7, 0}}));
    ASSERT_EQ(viewer.Count(), 3u);
    EXPECT_EQ(viewer.ImageAt(1).elementType, FourCC("ic12"));
    EXPECT_EQ(viewer.ImageAt(1).element, 9u);
    EXPECT_EQ(viewer.ImageAt(1).width, 64u);
    // The cut codestream is listed by its header but draws nothing.
    EXPECT_TRUE(viewer.DrawPremultipliedRGBA(1).empty());
    EXPECT_EQ(viewer.ImageAt(2).element, 10u);

    // The readers take neither other programs' element types nor the packed
    // form of 'ic04' and 'ic05'.
    const IconImageSource reader(file);
    EXPECT_EQ(
        summary(reader.Unreadable()),
        (std::vector<Row>{
            {FourCC("ic08"), 1, 256}, {FourCC("ic10"), 4, 1024}, {FourCC("ic09"), 5, 512}, {FourCC("ic13"), 6, 256}}));
    // The readers list ic07 and ic12, but not ic05 in its packed form.
    EXPECT_EQ(reader.Count(), 2u);
}

TEST(IconImageSourceListing, ViewerListsTheReadersImagesInFamilyOrderWithTheExtraOnesBetween) {
    IconFamily family;
    family.SetData(FourCC("is32"), Bytes(16 * 16 * 4, 0x40));
    family.SetData(FourCC("s8mk"), Bytes(16 * 16, 0xFF));
    family.SetElement(FourCC("icp5"), Png(32, 32));
    family.SetElement(FourCC("ic05"), PackedArgb(Pattern(32, 32)));
    family.SetElement(FourCC("ic07"), Png(128, 128));
    const IconImageSource reader(family);
    const IconImageSource viewer(family, IconImageListing::kEveryImage);
    std::vector<OSType> readerTypes, viewerTypes;
    for (std::size_t i = 0; i < reader.Count(); ++i) readerTypes.push_back(reader.ImageAt(i).elementType);
    for (std::size_t i = 0; i < viewer.Count(); ++i) viewerTypes.push_back(viewer.ImageAt(i).elementType);
    std::vector<OSType> expectedViewer;
    // The viewer's order is the family's element order, less the mask, which has no image of its
    // own.
    for (const auto& element : family.Elements()) expectedViewer.push_back(element.type);
    std::erase(expectedViewer, FourCC("s8mk"));
    EXPECT_EQ(viewerTypes, expectedViewer);
    std::vector<OSType> expectedReader = expectedViewer;
    // The readers' list is the viewer's without icp5 and the packed ic05, in the same order.
    std::erase(expectedReader, FourCC("icp5"));
    std::erase(expectedReader, FourCC("ic05"));
    EXPECT_EQ(readerTypes, expectedReader);
}

TEST(PackedArgb, UnpacksEachChannelInItsOwnPlaceAndRefusesDataWithoutTheTag) {
    const Bytes rgba = Pattern(16, 16);
    const auto argb = UnpackPackedArgb(PackedArgb(rgba), 16 * 16);
    ASSERT_TRUE(argb.has_value());
    EXPECT_EQ(*argb, UnpackedArgb(rgba));
    Bytes untagged = PackedArgb(rgba);
    // Changing the first tag byte must make the data be refused.
    untagged[0] = 'a';
    EXPECT_FALSE(UnpackPackedArgb(untagged, 16 * 16).has_value());
    // Data too short to hold the tag is refused even when no pixels are wanted.
    EXPECT_FALSE(UnpackPackedArgb(Bytes{'A', 'R', 'G'}, 0).has_value());
    // No pixels need only the tag.
    EXPECT_EQ(UnpackPackedArgb(Bytes{'A', 'R', 'G', 'B'}, 0), Bytes{});
}

}  // namespace
}  // namespace gw::platform::mac
