/*
 * Tests how Mac icon families are built from document groups. MacResourceType is checked for which
 * data and mask types, and which open/drop variant, a group's size, depth, state and
 * GW_SYSTEM_VERSION select, and resourceTypes for its normal and open/drop halves. BuildIconFamily
 * is checked for element order and golden bytes, for open/drop groups going into a separate
 * variant family, for empty results from unsupported or unbuilt groups, for built clones, and for
 * PNG-packed largest elements. Most tests create a MacFilesEnvironment first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "glyphwright/documents/mac/MacErrors.hpp"
#include "glyphwright/documents/mac/MacIconFamily.hpp"
#include "glyphwright/platform/console_log.hpp"
#include "glyphwright/platform/mac/png_codec.hpp"
#include "mac_test_document.hpp"

namespace gw::documents {
namespace {

using gw::mactest::Group;
using gw::platform::mac::FourCC;
using gw::platform::mac::IconFamily;

// Element types in the family's own order, so comparisons also check order.
std::vector<std::uint32_t> Types(const IconFamily& family) {
    std::vector<std::uint32_t> types;
    for (const auto& element : family.Elements()) types.push_back(element.type);
    return types;
}

TEST(MacResourceType, ElementTypesBySizeDepthStateAndSystem) {
    struct Case {
        std::int32_t width, height, depth, state;
        const char* system;  // GW_SYSTEM_VERSION, nullptr for the default
        bool found;
        const char* dataType;
        const char* maskType;
        std::uint32_t variant;
    };
    // Open/drop groups (state 1) get this variant whether or not a type is found, as the 24 × 24
    // case shows.
    const std::uint32_t odrp = FourCC("odrp");
    const Case cases[] = {
        {16, 16, 0, 0, nullptr, true, "ics#", "ics#", 0},
        {16, 16, 1, 0, nullptr, true, "ics4", "ics#", 0},
        {32, 32, 2, 1, nullptr, true, "icl8", "ICN#", odrp},
        {48, 48, 1, 0, nullptr, true, "ich4", "ich#", 0},
        {48, 48, 3, 1, nullptr, true, "ih32", "h8mk", odrp},
        {128, 128, 3, 0, nullptr, true, "it32", "t8mk", 0},
        {128, 128, 2, 0, nullptr, false, "", "", 0},
        {256, 256, 3, 0, nullptr, true, "ic08", "\0\0\0\0", 0},
        {512, 512, 3, 1, "10.4", true, "ic09", "\0\0\0\0", odrp},
        {256, 256, 3, 0, "10.3.9", false, "", "", 0},
        {512, 512, 3, 0, "bogus", false, "", "", 0},
        {24, 24, 3, 1, nullptr, false, "", "", odrp},
        {64, 48, 0, 0, nullptr, false, "", "", 0},
    };
    for (const auto& c : cases) {
        if (c.system) {
            ::setenv("GW_SYSTEM_VERSION", c.system, 1);
        } else {
            ::unsetenv("GW_SYSTEM_VERSION");
        }
        // variant is primed with 7 so each case shows it was written, either 0 or the open/drop
        // variant.
        std::uint32_t dataType = 0, maskType = 0, variant = 7;
        const bool found = MacResourceType(c.width, c.height, c.depth, c.state, &dataType, &maskType, &variant);
        const std::string label = std::to_string(c.width) + "x" + std::to_string(c.height) + " depth " +
                                  std::to_string(c.depth) + " state " + std::to_string(c.state);
        EXPECT_EQ(found, c.found) << label;
        EXPECT_EQ(variant, c.variant) << label;
        if (found) {
            // A four-byte view keeps embedded zero bytes instead of stopping at the first one.
            EXPECT_EQ(dataType, FourCC(std::string_view(c.dataType, 4))) << label;
            EXPECT_EQ(maskType, FourCC(std::string_view(c.maskType, 4))) << label;
        }
    }
    ::unsetenv("GW_SYSTEM_VERSION");
    std::uint32_t a = 0, b = 0, variant = 9;
    // For state 2 the call returns false and leaves variant untouched at 9.
    EXPECT_FALSE(MacResourceType(32, 32, 0, 2, &a, &b, &variant));
    EXPECT_EQ(variant, 9u) << "no variant for an unknown state";
}

// The table has 30 rows: 15 normal rows, then the same 15 in the same order as open/drop rows. It
// runs from the largest type, ic09, down to is32.
TEST(ResourceTypes, TableRowsMirrorForTheOpenDropVariant) {
    for (int row = 0; row < 15; ++row) {
        const auto& normal = resourceTypes[row];
        const auto& openDrop = resourceTypes[row + 15];
        EXPECT_EQ(normal.variant, 0u);
        EXPECT_EQ(openDrop.variant, FourCC("odrp"));
        EXPECT_EQ(openDrop.state, 1u);
        EXPECT_EQ(normal.dataType, openDrop.dataType);
        EXPECT_EQ(normal.maskType, openDrop.maskType);
        EXPECT_EQ(normal.size, openDrop.size);
    }
    EXPECT_EQ(resourceTypes[0].dataType, FourCC("ic09"));
    EXPECT_EQ(resourceTypes[14].dataType, FourCC("is32"));
}

// A 32 × 32 group with depths 0, 2 and 3. GetData sizes: ICN# is two 128-byte bitmaps (1 bit per
// pixel, for image and mask), icl8 and l8mk are one byte per pixel, and il32 is four.
TEST(BuildIconFamily, ThirtyTwoPixelGroupGivesItsElementsInOrder) {
    gw::mactest::MacFilesEnvironment environment;
    gw::platform::LogCapture log;
    BQResourceContentArray document = {Group(32, 32, 0, {0, 2, 3})};
    IconFamily family;
    ASSERT_EQ(BuildIconFamily(document, family), 0);
    EXPECT_EQ(Types(family),
              (std::vector<std::uint32_t>{FourCC("ICN#"), FourCC("icl8"), FourCC("il32"), FourCC("l8mk")}));
    std::vector<std::uint8_t> raw;
    ASSERT_EQ(family.GetData(FourCC("ICN#"), raw), 0);
    EXPECT_EQ(raw.size(), 256u);
    ASSERT_EQ(family.GetData(FourCC("icl8"), raw), 0);
    EXPECT_EQ(raw.size(), 1024u);
    ASSERT_EQ(family.GetData(FourCC("il32"), raw), 0);
    EXPECT_EQ(raw.size(), 4096u);
    ASSERT_EQ(family.GetData(FourCC("l8mk"), raw), 0);
    EXPECT_EQ(raw.size(), 1024u);
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines()[0], "BuildMacResourceGroup: writing data: 32 x 32, depth = 0 (ICN# ICN#)");
    EXPECT_EQ(log.lines().back(), "BuildMacResourceGroup: writing data: 32 x 32, depth = 3 (il32 l8mk)");
}

// Every byte of every element is known because the artwork is only black and white, split down the
// middle, and fully opaque.
TEST(BuildIconFamily, GoldenBytesOfASmallBlackAndWhiteGroup) {
    gw::mactest::MacFilesEnvironment environment;
    // 16 x 16, opaque: left half black, right half white.
    std::vector<std::uint8_t> art(16 * 16 * 4, 255);
    // The art starts all 255, meaning white and opaque. The first three bytes of each pixel in the
    // left 8 columns are zeroed, making them black while alpha stays at 255.
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) std::fill_n(&art[(y * 16 + x) * 4], 3, 0);
    }
    BQResourceContentArray document = {Group(16, 16, 0, {0, 1, 2, 3}, &art)};
    IconFamily family;
    ASSERT_EQ(BuildIconFamily(document, family), 0);
    EXPECT_EQ(Types(family), (std::vector<std::uint32_t>{FourCC("ics#"), FourCC("ics4"), FourCC("ics8"), FourCC("is32"),
                                                         FourCC("s8mk")}));
    std::vector<std::uint8_t> icsHash;
    // A row is 2 bytes, most significant bit first: 8 black pixels give 0xFF, 8 white ones give
    // 0x00. The 16 mask rows after the image are all set.
    for (int y = 0; y < 16; ++y) icsHash.insert(icsHash.end(), {0xFF, 0x00});
    for (int y = 0; y < 16; ++y) icsHash.insert(icsHash.end(), {0xFF, 0xFF});
    EXPECT_EQ(family.Find(FourCC("ics#"))->data, icsHash);
    std::vector<std::uint8_t> ics4;
    // Two pixels per byte: the black half is index 0xF, the white half index 0x0.
    for (int y = 0; y < 16; ++y) ics4.insert(ics4.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00});
    EXPECT_EQ(family.Find(FourCC("ics4"))->data, ics4);
    std::vector<std::uint8_t> ics8;
    for (int y = 0; y < 16; ++y) {
        ics8.insert(ics8.end(), 8, 0xFF);
        ics8.insert(ics8.end(), 8, 0x00);
    }
    EXPECT_EQ(family.Find(FourCC("ics8"))->data, ics8);
    // Packed per channel, each row: a run of 8 zeros and a run of 8 x 0xFF.
    std::vector<std::uint8_t> is32;
    for (int channel = 0; channel < 3; ++channel) {
        // A control byte of 0x80 + n repeats the next byte n + 3 times, so 0x85 gives a run of 8.
        for (int y = 0; y < 16; ++y) is32.insert(is32.end(), {0x85, 0x00, 0x85, 0xFF});
    }
    EXPECT_EQ(family.Find(FourCC("is32"))->data, is32);
    EXPECT_EQ(family.Find(FourCC("s8mk"))->data, std::vector<std::uint8_t>(256, 0xFF));
}

TEST(BuildIconFamily, ElementsOfEverySizeBySystemVersion) {
    const std::vector<std::uint32_t> modern = {
        FourCC("ic09"), FourCC("ic08"), FourCC("it32"), FourCC("t8mk"), FourCC("ich#"), FourCC("ich4"), FourCC("ich8"),
        FourCC("ih32"), FourCC("h8mk"), FourCC("ICN#"), FourCC("icl4"), FourCC("icl8"), FourCC("il32"), FourCC("l8mk"),
        FourCC("ics#"), FourCC("ics4"), FourCC("ics8"), FourCC("is32"), FourCC("s8mk")};
    // Before 10.4, and for a version string that cannot be parsed, the family lacks the two
    // largest types.
    const std::vector<std::uint32_t> panther(modern.begin() + 2, modern.end());
    struct Case {
        const char* system;
        std::vector<std::uint32_t> types;
    };
    const Case cases[] = {{"10.3.9", panther}, {"bogus", panther}, {"10.4", modern}, {nullptr, modern}};
    for (const auto& c : cases) {
        gw::mactest::MacFilesEnvironment environment;
        if (c.system) ::setenv("GW_SYSTEM_VERSION", c.system, 1);
        BQResourceContentArray document;
        // Groups are added largest first. Each size's elements come out as the mask-bearing 1-bit
        // type, then 4-bit, 8-bit, 32-bit and its mask, except that 512 and 256 give one element
        // each.
        for (std::int32_t size : {512, 256, 128}) document.push_back(Group(size, size, 0, {0, 1, 2, 3}));
        for (std::int32_t size : {48, 32, 16}) document.push_back(Group(size, size, 0, {0, 1, 2, 3}));
        IconFamily family;
        ASSERT_EQ(BuildIconFamily(document, family), 0);
        EXPECT_EQ(Types(family), c.types) << (c.system ? c.system : "default");
    }
}

TEST(BuildIconFamily, OpenDropGroupsGoIntoTheVariantFamily) {
    gw::mactest::MacFilesEnvironment environment;
    // The 32 × 32 group has state 1, so it goes to the variant family. The main family holds that
    // variant as an element, ahead of the 16 × 16 group's elements.
    BQResourceContentArray document = {Group(32, 32, 1, {0, 3}), Group(16, 16, 0, {3})};
    IconFamily family;
    ASSERT_EQ(BuildIconFamily(document, family), 0);
    EXPECT_EQ(Types(family), (std::vector<std::uint32_t>{FourCC("odrp"), FourCC("is32"), FourCC("s8mk")}));
    auto variant = GetIconFamilyVariant(family, FourCC("odrp"));
    ASSERT_TRUE(variant.has_value());
    EXPECT_EQ(Types(*variant), (std::vector<std::uint32_t>{FourCC("ICN#"), FourCC("il32"), FourCC("l8mk")}));
}

TEST(BuildIconFamily, GroupsWithoutElementsGiveAnEmptyFamily) {
    struct Case {
        const char* name;
        const char* system;
        std::int32_t width, height;
    };
    // Each case selects no type at all: 256 before 10.4, a size with no entry, or a group that is
    // not square.
    const Case cases[] = {
        {"256 before 10.4", "10.3.9", 256, 256}, {"24 x 24", nullptr, 24, 24}, {"64 x 48", nullptr, 64, 48}};
    for (const auto& c : cases) {
        gw::mactest::MacFilesEnvironment environment;
        if (c.system) ::setenv("GW_SYSTEM_VERSION", c.system, 1);
        BQResourceContentArray document = {Group(c.width, c.height, 0, {3})};
        IconFamily family;
        EXPECT_EQ(BuildIconFamily(document, family), kMacErrEmptyFamily) << c.name;
        EXPECT_TRUE(family.Empty()) << c.name;
    }
}

// The 8-bit slot is marked valid but never built, and the 32-bit image is removed. Neither slot
// yields data, so the family stays empty and reports kMacErrEmptyFamily.
TEST(BuildIconFamily, UnbuiltSlotsGiveNoElement) {
    gw::mactest::MacFilesEnvironment environment;
    auto content = Group(32, 32, 0, {3});
    content->depth8bit()->setResourceIsValid(true);  // a clone, never built
    content->depth32bit()->setResourceImage(nullptr);
    BQResourceContentArray document = {content};
    IconFamily family;
    EXPECT_EQ(BuildIconFamily(document, family), kMacErrEmptyFamily);
}

TEST(BuildIconFamily, BuiltCloneGivesTheElementOfTheSlotItClones) {
    gw::mactest::MacFilesEnvironment environment;
    auto content = Group(32, 32, 0, {3});
    auto clone = content->depth8bit();
    clone->setResourceIsValid(true);
    ASSERT_EQ(clone->resourceIsClone(), 1);
    clone->setRenderMode(0, 2);
    clone->buildImagesWithThreshold(0.5f, 0);
    ASSERT_NE(clone->resourceImage(), nullptr);
    IconFamily family;
    ASSERT_EQ(BuildIconFamily({content}, family), 0);
    EXPECT_EQ(Types(family), (std::vector<std::uint32_t>{FourCC("icl8"), FourCC("il32"), FourCC("l8mk")}));
    std::vector<std::uint8_t> raw;
    ASSERT_EQ(family.GetData(FourCC("icl8"), raw), 0);
    EXPECT_EQ(raw.size(), 1024u);
    // More than two distinct byte values show the element holds the cloned artwork, not a blank or
    // a two-tone fill.
    EXPECT_GT(std::set<std::uint8_t>(raw.begin(), raw.end()).size(), 2u) << "the cloned artwork, not a blank";
}

// The largest elements are PNG streams of the slot's pixels, also when the pixels' first bytes (as
// alpha, red, green, blue) spell a PNG signature and could be taken for a stream already.
TEST(BuildIconFamily, LargestElementIsThePngOfTheSlotPixels) {
    // The first two pixels are rearranged from ARGB order into the art's RGBA layout, so read as
    // ARGB they spell the signature.
    gw::mactest::MacFilesEnvironment environment;
    std::vector<std::uint8_t> art = gw::mactest::Artwork(256, 256);
    const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    for (int pixel = 0; pixel < 2; ++pixel) {
        const std::uint8_t* argb = signature + 4 * pixel;
        art[4 * pixel] = argb[1];
        art[4 * pixel + 1] = argb[2];
        art[4 * pixel + 2] = argb[3];
        art[4 * pixel + 3] = argb[0];
    }
    auto content = Group(256, 256, 0, {3}, &art);
    const std::uint8_t* pixels = IMResourcePixels(content->groupId(), 3);
    ASSERT_NE(pixels, nullptr);
    // The slot holds the art unchanged, so the signature bytes really reach the encoder.
    ASSERT_EQ(std::vector<std::uint8_t>(pixels, pixels + 8), std::vector<std::uint8_t>(art.begin(), art.begin() + 8));

    IconFamily family;
    ASSERT_EQ(BuildIconFamily({content}, family), 0);
    const gw::platform::mac::IconElement* element = family.Find(FourCC("ic08"));
    ASSERT_NE(element, nullptr);
    EXPECT_TRUE(gw::platform::mac::HasPngSignature(element->data));
    // A real PNG stream is smaller than the raw 4 bytes per pixel, unlike the pixels passed
    // through as they are.
    EXPECT_LT(element->data.size(), 256u * 256 * 4);
    std::vector<std::uint8_t> raw;
    ASSERT_EQ(family.GetData(FourCC("ic08"), raw), 0);
    ASSERT_EQ(raw.size(), 256u * 256 * 4);
    for (std::size_t i = 0; i < raw.size(); i += 4) {
        // GetData gives ARGB, so each slot pixel's alpha byte moves to the front.
        const std::uint8_t expected[4] = {pixels[i + 3], pixels[i], pixels[i + 1], pixels[i + 2]};
        ASSERT_TRUE(std::equal(expected, expected + 4, raw.begin() + static_cast<std::ptrdiff_t>(i))) << i / 4;
    }
}

TEST(BuildMacResourceData, ReductionErrorIsLoggedWithTheFullGroupId) {
    gw::mactest::MacFilesEnvironment environment;
    // A valid 8-bit slot that was never captured: nothing to reduce.
    auto content = Group(32, 32, 0, {3});
    content->depth8bit()->setResourceIsValid(true);
    content->depth8bit()->setResourceIsClone(false);
    gw::platform::LogCapture log;
    IconFamily family;
    // Called directly for depth 2 and the 8-bit types, with the final argument 0. The error is
    // returned, logged once, and nothing is added to the family.
    const std::int32_t error = BuildMacResourceData(family, content->groupId(), 2, FourCC("icl8"), FourCC("ICN#"), 0);
    ASSERT_NE(error, 0);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "IMReducePixels error = " + std::to_string(error) +
                                  " for groupId = " + gw::platform::pointerText(content->groupId()) + ", depth = 2");
    EXPECT_TRUE(family.Empty());
}

}  // namespace
}  // namespace gw::documents
