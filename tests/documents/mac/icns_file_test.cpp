/*
 * Tests the Mac icns reader and writers end to end. Documents built with the helper Group are
 * written with WriteMacICNS or WriteMacICNSMultiple, read back with ReadMacICNS and compared slot
 * by slot through SlotPixels. Hand-built IconFamily objects go straight to ExtractIconFamily to
 * cover damaged, JPEG 2000 and costly elements. GW_SYSTEM_VERSION selects the reading path, so
 * most reads loop over 10.5 and 10.6. Decoding failures are checked through LogCapture, and
 * prompts through the scripted alert presenter held by the fixture's environment.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "glyphwright/documents/mac/MacErrors.hpp"
#include "glyphwright/documents/mac/IconFamilyFile.hpp"
#include "glyphwright/documents/mac/MacICNS.hpp"
#include "glyphwright/documents/mac/MacIconFamily.hpp"
#include "glyphwright/engine/IMPixels.h"
#include "glyphwright/platform/console_log.hpp"
#include "glyphwright/testing/jpeg2000_streams.hpp"
#include "mac_test_document.hpp"

namespace gw::documents {
namespace {

namespace fs = std::filesystem;
using gw::mactest::Group;
using gw::mactest::SlotPixels;
using gw::platform::mac::FourCC;

class IcnsFileTest : public ::testing::Test {
protected:
    // Built fresh for each test: it points settings at its own folder and clears
    // GW_SYSTEM_VERSION. On teardown it reverts settings and unsets the variable, so a setenv in
    // one test does not reach the next.
    gw::mactest::MacFilesEnvironment environment;
};

// Nine groups: seven in state 0 from 16 to 512 plus a 24 x 24 one, and two in state 1. The
// round-trip and independent-decoder tests depend on exactly this set.
BQResourceContentArray FullDocument() {
    return {Group(16, 16, 0, {0, 1, 2, 3}), Group(32, 32, 0, {0, 1, 2, 3}), Group(48, 48, 0, {0, 2, 3}),
            Group(128, 128, 0, {3}),        Group(256, 256, 0, {3}),        Group(512, 512, 0, {3}),
            Group(32, 32, 1, {0, 3}),       Group(16, 16, 1, {0, 1, 2}),    Group(24, 24, 0, {3})};
}

// Returns the first group matching width and state, or nullptr; height is not compared, so it
// assumes square groups.
const BQResourceContent* FindGroup(const BQResourceContentArray& document, std::int32_t size, std::int32_t state) {
    for (const auto& content : document) {
        if (content->resourceWidth() == size && content->resourceState() == state) return content.get();
    }
    return nullptr;
}

// What the slot looks like in a file: below 32 bits, mapped to its palette.
std::vector<std::uint8_t> MappedPixels(const BQResourceContent& content, std::int32_t depth) {
    // Depth 3 is the 32-bit slot and stays as captured. Other depths are mapped in place by
    // IMMapPixels, and a non-zero result gives an empty vector so the comparison fails instead of
    // passing on unmapped data.
    std::vector<std::uint8_t> pixels = SlotPixels(content, depth);
    if (depth != 3 && IMMapPixels(content.groupId(), depth, pixels.data(), 1) != 0) return {};
    return pixels;
}

// Equal alpha everywhere, equal colour where a pixel is not transparent.
bool SameVisiblePixels(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    // An empty pair is rejected so two missing slots never count as equal. Pixels are RGBA, so i
    // steps by 4 and i + 3 is alpha; for example, two pixels with alpha 0 but different colours
    // still match.
    if (a.size() != b.size() || a.empty()) return false;
    for (std::size_t i = 0; i < a.size(); i += 4) {
        if (a[i + 3] != b[i + 3]) return false;
        if (a[i + 3] != 0 && (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2])) return false;
    }
    return true;
}

// Written and read back on the element path and on the image-source path.
TEST_F(IcnsFileTest, RoundTripKeepsEveryGroupAndSlot) {
    // Each version selects one read path, so the whole write-and-read check runs twice.
    for (const char* system : {"10.5", "10.6"}) {
        ::setenv("GW_SYSTEM_VERSION", system, 1);
        const auto original = FullDocument();
        const auto path = environment.Path("all.icns");
        ASSERT_EQ(WriteMacICNS(path, original), 0) << system;

        BQResourceContentArray read;
        bool changed = false;
        ASSERT_EQ(ReadMacICNS(path, read, &changed), 0) << system;
        EXPECT_TRUE(changed);
        // The 24 x 24 group is not written, so nine groups written come back as eight.
        EXPECT_EQ(read.size(), original.size() - 1) << system << ": every group but 24 x 24";
        for (const auto& source : original) {
            if (source->resourceWidth() == 24) continue;
            const auto* back = FindGroup(read, source->resourceWidth(), source->resourceState());
            ASSERT_NE(back, nullptr) << system << " " << source->resourceWidth();
            for (std::int32_t depth = 0; depth < 4; ++depth) {
                // A slot counts as written when its source has an image, so every unfilled depth
                // must come back invalid.
                const bool written = source->contentForDepth(depth)->resourceImage() != nullptr;
                EXPECT_EQ(back->contentForDepth(depth)->resourceIsValid(), written ? 1 : 0)
                    << system << " " << source->resourceWidth() << " depth " << depth;
                if (written) {
                    EXPECT_TRUE(SameVisiblePixels(SlotPixels(*back, depth), MappedPixels(*source, depth)))
                        << system << " " << source->resourceWidth() << " depth " << depth;
                }
            }
        }
    }
}

TEST_F(IcnsFileTest, EightBitWithoutMaskElementIsNotLoaded) {
    const auto path = environment.Path("no-mask.icns");
    // Only depths 2 and 3, so no 1-bit slot: the file gets icl8 but no ICN#, and the reader then
    // leaves the 8-bit slot unloaded while the 32-bit one loads.
    ASSERT_EQ(WriteMacICNS(path, {Group(32, 32, 0, {2, 3})}), 0);
    auto family = ReadIconFile(path);
    ASSERT_TRUE(family.has_value());
    EXPECT_NE(family->Find(FourCC("icl8")), nullptr);
    EXPECT_EQ(family->Find(FourCC("ICN#")), nullptr);
    BQResourceContentArray read;
    bool changed = false;
    ASSERT_EQ(ReadMacICNS(path, read, &changed), 0);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->depth8bit()->resourceIsValid(), 0);
    EXPECT_EQ(read[0]->depth32bit()->resourceIsValid(), 1);
}

TEST_F(IcnsFileTest, ReaderResultsForSettingsAndBadFiles) {
    const auto good = environment.Path("good.icns");
    ASSERT_EQ(WriteMacICNS(good, {Group(16, 16, 0, {0, 3})}), 0);
    std::ofstream(environment.Path("text.icns")) << "not an icon family";
    std::ofstream(environment.Path("empty.icns"), std::ios::binary).write("icns\0\0\0\x08", 8);

    struct Case {
        const char* name;
        std::string path;
        std::int32_t filesUnknownType;
        std::int32_t result;
        std::size_t groups;
    };
    const Case cases[] = {
        {"accept", good, 1, 0, 1},
        {"ignore", good, 2, kMacErrEmptyFamily, 0},
        {"ask, declined", good, 0, kMacErrEmptyFamily, 0},
        {"not an icns file", environment.Path("text.icns"), 1, kMacErrNoFamily, 0},
        {"family without elements", environment.Path("empty.icns"), 1, kMacErrEmptyFamily, 0},
        {"missing file", environment.Path("missing.icns"), 1, kMacErrNoFile, 0},
    };
    // Every prompt is answered 0, which declines the file in the case where FilesUnknownType is 0.
    environment.Answer(0);
    for (const auto& c : cases) {
        // 1 accepts the file, 2 ignores it and 0 asks. Both the ignore and declined cases end with
        // kMacErrEmptyFamily and no groups.
        environment.SetInteger("FilesUnknownType", c.filesUnknownType);
        BQResourceContentArray read;
        // Starts true, so each case that reads nothing must reset it to false.
        bool changed = true;
        EXPECT_EQ(ReadMacICNS(c.path, read, &changed), c.result) << c.name;
        EXPECT_EQ(read.size(), c.groups) << c.name;
        EXPECT_EQ(changed, c.groups > 0) << c.name;
    }
}

TEST_F(IcnsFileTest, LargeElementsBeforeTigerAreRefusedWithAnAlert) {
    const auto path = environment.Path("large.icns");
    ASSERT_EQ(WriteMacICNS(path, {Group(256, 256, 0, {3}), Group(16, 16, 0, {3})}), 0);
    ::setenv("GW_SYSTEM_VERSION", "10.3.9", 1);
    BQResourceContentArray read;
    bool changed = false;
    ASSERT_EQ(ReadMacICNS(path, read, &changed), 0);
    EXPECT_EQ(environment.AlertKeys(), std::vector<std::string>{"OpenUnsupported"});
    // The merge added the group, but nothing was loaded into it.
    const auto* large = FindGroup(read, 256, 0);
    ASSERT_NE(large, nullptr);
    // The 256 group exists but its 32-bit slot has no pixels, while the 16 group beside it loads
    // normally.
    EXPECT_TRUE(SlotPixels(*large, 3).empty());
    EXPECT_FALSE(SlotPixels(*FindGroup(read, 16, 0), 3).empty());
}

// Asked row by row in table order: a new group for the first image of a size
// and state, a new slot for every further depth.
TEST_F(IcnsFileTest, AlertsFollowTheTableOrderOnBothPaths) {
    const auto path = environment.Path("ask.icns");
    // The state 1 16 group is written first, yet the alerts below come in table order, starting
    // with the state 0 32 group.
    ASSERT_EQ(WriteMacICNS(path, {Group(16, 16, 1, {3}), Group(32, 32, 0, {0, 2, 3})}), 0);
    using Expected = std::vector<std::pair<std::string, std::vector<std::string>>>;
    // The first argument follows the image that opens the group: 1 for the 32 group, whose slots
    // are 1-, 8- and 32-bit, and 32 for the state 1 16 group, which has only a 32-bit image.
    const Expected expected = {{"OpenNewGroup", {"1", "32", "32"}},
                               {"OpenNewResource", {"8-bit", "32", "32"}},
                               {"OpenNewResource", {"32-bit", "32", "32"}},
                               {"OpenNewGroup", {"32", "16", "16"}}};
    environment.SetInteger("FilesUnknownType", 0);
    // Answer 1 accepts each new group and slot, so both groups and all three 32 x 32 depths load.
    environment.Answer(1);
    for (const char* system : {"10.5", "10.6"}) {
        ::setenv("GW_SYSTEM_VERSION", system, 1);
        // Alerts accumulate across passes, so only those after this mark are compared.
        const std::size_t before = environment.presenter->alerts().size();
        BQResourceContentArray read;
        bool changed = false;
        ASSERT_EQ(ReadMacICNS(path, read, &changed), 0) << system;
        Expected shown;
        const auto& alerts = environment.presenter->alerts();
        for (std::size_t i = before; i < alerts.size(); ++i) {
            shown.emplace_back(alerts[i].messageKey.value_or(""), alerts[i].arguments);
        }
        EXPECT_EQ(shown, expected) << system;
        ASSERT_EQ(read.size(), 2u) << system;
        EXPECT_EQ(read[0]->depth1bit()->resourceIsValid(), 1) << system;
        EXPECT_EQ(read[0]->depth8bit()->resourceIsValid(), 1) << system;
        EXPECT_EQ(read[0]->depth32bit()->resourceIsValid(), 1) << system;
        // The read keeps the prompt order, so the state 1 group comes second.
        EXPECT_EQ(read[1]->resourceState(), 1) << system;
    }
}

// An icns file as older tools wrote it: the 256 and 512 images as JPEG 2000
// (a JP2 file and a bare codestream), the smaller ones packed.
gw::platform::mac::IconFamily FamilyWithJpeg2000(gw::testing::Jpeg2000Quality quality) {
    using gw::testing::Jpeg2000Container;
    gw::platform::mac::IconFamily family;
    const struct {
        const char* data;
        const char* mask;
        std::int32_t size;
    } packed[] = {{"is32", "s8mk", 16}, {"il32", "l8mk", 32}, {"it32", "t8mk", 128}};
    for (const auto& element : packed) {
        const auto rgba = gw::mactest::Artwork(element.size, element.size);
        // Packed colour is four bytes a pixel, with byte 0 left zero and red, green and blue moved
        // up one place; alpha goes to a separate one-byte-a-pixel mask. For example, RGBA
        // 10,20,30,255 becomes 0,10,20,30 with mask 255.
        std::vector<std::uint8_t> xrgb(rgba.size()), mask(rgba.size() / 4);
        for (std::size_t i = 0; i < mask.size(); ++i) {
            xrgb[i * 4 + 1] = rgba[i * 4];
            xrgb[i * 4 + 2] = rgba[i * 4 + 1];
            xrgb[i * 4 + 3] = rgba[i * 4 + 2];
            mask[i] = rgba[i * 4 + 3];
        }
        family.SetData(FourCC(std::string_view(element.data)), xrgb);
        family.SetData(FourCC(std::string_view(element.mask)), mask);
    }
    family.SetElement(FourCC("ic08"), gw::testing::EncodeJpeg2000(gw::mactest::Artwork(256, 256), 256, 256,
                                                                  Jpeg2000Container::kJp2File, quality));
    family.SetElement(FourCC("ic09"), gw::testing::EncodeJpeg2000(gw::mactest::Artwork(512, 512), 512, 512,
                                                                  Jpeg2000Container::kCodestream, quality));
    return family;
}

// The largest and the mean difference of any channel from the artwork's.
struct Difference {
    // Both defaults lie above any channel difference, which is 255 at most. They are returned when
    // the sizes differ, so both the exact and the mean checks fail.
    int largest = 256;
    double mean = 256;
};

Difference FromArtwork(const std::vector<std::uint8_t>& pixels, std::int32_t size) {
    const auto artwork = gw::mactest::Artwork(size, size);
    if (pixels.size() != artwork.size()) return {};
    Difference difference{0, 0};
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // Every byte is compared, including alpha and the colour of transparent frame pixels, so
        // lossless paths must keep those exactly too.
        const int d = std::abs(pixels[i] - artwork[i]);
        difference.largest = std::max(difference.largest, d);
        difference.mean += d;
    }
    difference.mean /= static_cast<double>(pixels.size());
    return difference;
}

TEST_F(IcnsFileTest, Jpeg2000ElementsOfOtherProgramsOpenWhole) {
    using gw::testing::Jpeg2000Quality;
    const struct {
        Jpeg2000Quality quality;
        double meanTolerance;
    } qualities[] = {{Jpeg2000Quality::kLossless, 0}, {Jpeg2000Quality::kLossy, 4}};
    for (const auto& quality : qualities) {
        const auto path = environment.Path("older-tool.icns");
        const auto bytes = FamilyWithJpeg2000(quality.quality).Bytes();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        for (const char* system : {"10.5", "10.6"}) {
            SCOPED_TRACE(std::string(system) + (quality.meanTolerance == 0 ? " lossless" : " lossy"));
            ::setenv("GW_SYSTEM_VERSION", system, 1);
            gw::platform::LogCapture log;
            BQResourceContentArray read;
            bool changed = false;
            ASSERT_EQ(ReadMacICNS(path, read, &changed), 0);
            // An empty log shows that neither JPEG 2000 element was reported as undecodable.
            EXPECT_TRUE(log.lines().empty());
            ASSERT_EQ(read.size(), 5u);
            for (std::int32_t size : {16, 32, 128, 256, 512}) {
                const auto* group = FindGroup(read, size, 0);
                ASSERT_NE(group, nullptr) << size;
                ASSERT_EQ(group->depth32bit()->resourceIsValid(), 1) << size;
                const Difference difference = FromArtwork(SlotPixels(*group, 3), size);
                // Packed sizes below 256 are lossless at either quality, so only the JPEG 2000
                // rows use the mean tolerance.
                if (size < 256 || quality.meanTolerance == 0) {
                    EXPECT_EQ(difference.largest, 0) << size;
                } else {
                    EXPECT_LE(difference.mean, quality.meanTolerance) << size;
                }
            }
        }
    }
}

TEST_F(IcnsFileTest, UndecodableJpeg2000ElementsAreReportedNotDroppedInSilence) {
    using gw::testing::Jpeg2000Container;
    auto codestream =
        gw::testing::EncodeJpeg2000(gw::mactest::Artwork(256, 256), 256, 256, Jpeg2000Container::kCodestream);
    codestream.resize(codestream.size() / 2);  // its header whole, its data cut
    gw::platform::mac::IconFamily family;
    family.SetData(FourCC("is32"), std::vector<std::uint8_t>(16 * 16 * 4, 0x40));
    family.SetElement(FourCC("s8mk"), std::vector<std::uint8_t>(16 * 16, 0xFF));
    family.SetElement(FourCC("ic08"), codestream);
    family.SetElement(FourCC("ic09"), {0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A, 0, 0, 0, 9});
    for (const char* system : {"10.5", "10.6"}) {
        SCOPED_TRACE(system);
        ::setenv("GW_SYSTEM_VERSION", system, 1);
        gw::platform::LogCapture log;
        BQResourceContentArray read;
        bool changed = false;
        // Still 0: the whole 16 x 16 image is enough for success, while both broken JPEG 2000
        // elements are dropped and logged.
        EXPECT_EQ(ExtractIconFamily(read, &changed, family), 0);
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0]->resourceWidth(), 16);
        // Logged from the largest size down, so ic09 comes before ic08.
        EXPECT_EQ(log.lines(),
                  (std::vector<std::string>{
                      "ExtractIconFamily: the ic09 element of 512 x 512 cannot be decoded and is left out",
                      "ExtractIconFamily: the ic08 element of 256 x 256 cannot be decoded and is left out"}));
    }
}

TEST_F(IcnsFileTest, Jpeg2000ElementsTooCostlyToDecodeAreReportedAsUndecodable) {
    // The streams of 1024 a side go in 'ic09': the document has no row of
    // their size, so one that decodes is passed over in silence, and one that
    // is refused is reported at the size its type stands for.
    for (const auto& c : gw::testing::Jpeg2000WorkCases()) {
        SCOPED_TRACE(c.name);
        // The 16-sided stream goes into ic04, whose 16 x 16 row the document has; every other
        // stream goes into ic09.
        const bool small = c.side == 16;
        gw::platform::mac::IconFamily family;
        family.SetData(FourCC("il32"), std::vector<std::uint8_t>(32 * 32 * 4, 0x40));
        family.SetElement(FourCC("l8mk"), std::vector<std::uint8_t>(32 * 32, 0xFF));
        family.SetElement(small ? FourCC("ic04") : FourCC("ic09"), c.stream);
        ::setenv("GW_SYSTEM_VERSION", "10.6", 1);
        gw::platform::LogCapture log;
        BQResourceContentArray read;
        bool changed = false;
        EXPECT_EQ(ExtractIconFamily(read, &changed, family), 0);
        if (c.outcome == gw::testing::Jpeg2000Outcome::kDecoded) {
            EXPECT_TRUE(log.lines().empty());
        } else {
            EXPECT_EQ(log.lines(), (std::vector<std::string>{
                                       small ? "ExtractIconFamily: the ic04 element of 16 x 16 cannot be decoded and "
                                               "is left out"
                                             : "ExtractIconFamily: the ic09 element of 512 x 512 cannot be decoded "
                                               "and is left out"}));
        }
        // Whatever becomes of the JPEG 2000 element, only the 32 x 32 group from il32 is read.
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0]->resourceWidth(), 32);
    }
}

TEST_F(IcnsFileTest, OpenDropJpeg2000ElementsShareTheFilesWorkBudget) {
    // Streams of one resolution, 16 by 16 precincts and 4095 layers: 4096 x 4
    // x 16 x 16 packet places and 1024 code-blocks, 4,202,496 units of work
    // each; the file's 6,291,456 pay for one.
    const auto costly = [](std::uint32_t side) {
        gw::testing::Jpeg2000Codestream stream;
        stream.size.right = stream.size.bottom = stream.size.tileWidth = stream.size.tileHeight = side;
        const auto precinct = static_cast<std::uint8_t>(side == 256 ? 0x44 : 0x55);
        stream.main.cod = gw::testing::Jpeg2000Cod{4095, {0, 4, 4, {precinct}}};
        return gw::testing::BuildJpeg2000Codestream(stream);
    };
    gw::platform::mac::IconFamily variant;
    variant.SetElement(FourCC("ic08"), costly(256));
    variant.SetElement(FourCC("ic09"), costly(512));
    gw::platform::mac::IconFamily family;
    family.SetData(FourCC("il32"), std::vector<std::uint8_t>(32 * 32 * 4, 0x40));
    family.SetElement(FourCC("l8mk"), std::vector<std::uint8_t>(32 * 32, 0xFF));
    // The costly elements sit in the open-drop variant, so they land in groups of state
    // kIMStateOpenDrop.
    family.SetVariant(gw::platform::mac::kOpenDropVariant, variant);
    for (const char* system : {"10.5", "10.6"}) {
        SCOPED_TRACE(system);
        ::setenv("GW_SYSTEM_VERSION", system, 1);
        gw::platform::LogCapture log;
        BQResourceContentArray read;
        bool changed = false;
        EXPECT_EQ(ExtractIconFamily(read, &changed, family), 0);
        // The 512 row comes first and is paid for.
        EXPECT_EQ(log.lines(),
                  (std::vector<std::string>{
                      "ExtractIconFamily: the ic08 element of 256 x 256 cannot be decoded and is left out"}));
        // The 512 group decodes within the budget, and the 256 group, refused for lack of it, is
        // absent.
        ASSERT_NE(FindGroup(read, 512, kIMStateOpenDrop), nullptr);
        EXPECT_EQ(FindGroup(read, 256, kIMStateOpenDrop), nullptr);
    }
}

TEST_F(IcnsFileTest, AFileOf1024Jpeg2000ElementsOpensItsOneReaderElement) {
    // The readers take 'ic04' alone of the file's elements; it is the first,
    // so the family's work budget pays for it.
    const auto path = environment.Path("many.icns");
    const auto bytes = gw::testing::IcnsOf1024Jpeg2000Elements();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ::setenv("GW_SYSTEM_VERSION", "10.6", 1);
    gw::platform::LogCapture log;
    BQResourceContentArray read;
    bool changed = false;
    ASSERT_EQ(ReadMacICNS(path, read, &changed), 0);
    EXPECT_TRUE(log.lines().empty());
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->resourceWidth(), 16);
}

TEST_F(IcnsFileTest, DamagedElementsAreSkipped) {
    // A family whose 'il32' cannot be unpacked and whose 'is32' mask is short.
    gw::platform::mac::IconFamily family;
    // A single byte, too little to unpack into il32 data; its full 1024-byte mask does not save
    // it.
    family.SetElement(FourCC("il32"), {0x80});
    family.SetElement(FourCC("l8mk"), std::vector<std::uint8_t>(1024, 0xFF));
    family.SetData(FourCC("is32"), std::vector<std::uint8_t>(16 * 16 * 4, 0x40));
    // 255 bytes, one short of a 16 x 16 one-byte mask, so is32 is skipped with no log line. ICN#
    // below is also 255 bytes and is skipped the same way.
    family.SetElement(FourCC("s8mk"), std::vector<std::uint8_t>(255, 0xFF));
    family.SetElement(FourCC("ICN#"), std::vector<std::uint8_t>(255, 0xFF));
    // The only whole element, 64 bytes, which yields the single 16 x 16 group.
    family.SetData(FourCC("ics#"), std::vector<std::uint8_t>(64, 0xFF));
    ::setenv("GW_SYSTEM_VERSION", "10.5", 1);
    gw::platform::LogCapture log;
    BQResourceContentArray read;
    bool changed = false;
    EXPECT_EQ(ExtractIconFamily(read, &changed, family), 0);
    ASSERT_EQ(read.size(), 1u) << "only the 16 x 16 1-bit element is whole";
    EXPECT_EQ(read[0]->resourceWidth(), 16);
    EXPECT_EQ(read[0]->depth1bit()->resourceIsValid(), 1);
    // Short elements are skipped as missing ones are; data that cannot be
    // unpacked is said so.
    EXPECT_EQ(log.lines(), std::vector<std::string>{
                               "ExtractIconFamily: the il32 element of 32 x 32 cannot be decoded and is left out"});
}

TEST_F(IcnsFileTest, UndecodableImagesOfTheImageSourceAreSkipped) {
    gw::platform::mac::IconFamily family;
    family.SetElement(FourCC("il32"), {0x80});
    family.SetElement(FourCC("l8mk"), std::vector<std::uint8_t>(1024, 0xFF));
    family.SetElement(FourCC("ic08"), {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D',
                                       'R',  0,   0,   1,   0,    0,    0,    1,    0, 8, 6, 0,  0,   0});
    ::setenv("GW_SYSTEM_VERSION", "10.6", 1);
    gw::platform::LogCapture log;
    BQResourceContentArray read;
    bool changed = false;
    // With nothing decodable, the result is kMacErrEmptyFamily, read stays empty and changed stays
    // false, yet both failures are logged, largest size first.
    EXPECT_EQ(ExtractIconFamily(read, &changed, family), kMacErrEmptyFamily);
    EXPECT_TRUE(read.empty());
    EXPECT_FALSE(changed);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "ExtractIconFamily: the ic08 element of 256 x 256 cannot be decoded and is left out",
                               "ExtractIconFamily: the il32 element of 32 x 32 cannot be decoded and is left out"}));

    // A whole is32 with its full 256-byte mask is enough to turn the same family into a success.
    family.SetData(FourCC("is32"), std::vector<std::uint8_t>(16 * 16 * 4, 0x40));
    family.SetElement(FourCC("s8mk"), std::vector<std::uint8_t>(16 * 16, 0xFF));
    EXPECT_EQ(ExtractIconFamily(read, &changed, family), 0);
    ASSERT_EQ(read.size(), 1u) << "only the whole 16 x 16 image is merged";
    EXPECT_EQ(read[0]->resourceWidth(), 16);
}

TEST_F(IcnsFileTest, MultipleWritesOneFilePerGroupWithItsStatePrefix) {
    // Percent signs and %d in the folder name check that only the file name part of the template
    // is filled in.
    const auto folder = environment.folder / "100% %d done";
    fs::create_directories(folder);
    const std::string pathTemplate = (folder / "name_%@%dx%d.icns").string();
    // The 24 and 64 groups yield no file; the state 1 group gets the odrp_ prefix.
    BQResourceContentArray document = {Group(32, 32, 1, {3}), Group(32, 32, 0, {3}), Group(24, 24, 0, {3}),
                                       Group(64, 64, 0, {3})};
    ASSERT_EQ(WriteMacICNSMultiple(pathTemplate, document), 0);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"name_32x32.icns", "name_odrp_32x32.icns"}));
    auto openDrop = ReadIconFile(folder / "name_odrp_32x32.icns");
    ASSERT_TRUE(openDrop.has_value());
    // The open-drop file holds a single element, of type odrp.
    ASSERT_EQ(openDrop->Elements().size(), 1u);
    EXPECT_EQ(openDrop->Elements()[0].type, FourCC("odrp"));
}

TEST_F(IcnsFileTest, FailedWritesAreReportedAndKeepTheOldFile) {
    BQResourceContentArray document = {Group(16, 16, 0, {3})};
    // Each failing write returns non-zero, and writing over a directory must leave it and its
    // child in place.
    EXPECT_NE(WriteMacICNS(environment.Path("missing-folder/x.icns"), document), 0);
    fs::create_directories(environment.folder / "taken.icns" / "inside");
    EXPECT_NE(WriteMacICNS(environment.Path("taken.icns"), document), 0);
    EXPECT_TRUE(fs::is_directory(environment.folder / "taken.icns" / "inside"));
    EXPECT_NE(WriteMacICNSMultiple(environment.Path("missing-folder/x_%@%dx%d.icns"), document), 0);
    // A document whose only group is 24 x 24 has nothing to write, so no file may be created.
    EXPECT_EQ(WriteMacICNS(environment.Path("empty.icns"), {Group(24, 24, 0, {3})}), kMacErrEmptyFamily);
    EXPECT_FALSE(fs::exists(environment.Path("empty.icns")));
}

// Another program's decoder reads every size of a file we wrote.
TEST_F(IcnsFileTest, IndependentDecoderReadsEverySize) {
    // Skipped when python3 with PIL cannot be imported.
    if (std::system("/usr/bin/python3 -c 'import PIL.IcnsImagePlugin' >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "python3 with PIL is not installed";
    }
    const auto document = FullDocument();
    const auto path = environment.Path("pil.icns");
    ASSERT_EQ(WriteMacICNS(path, document), 0);
    const auto script = environment.Path("decode.py");
    // For each size the script reopens the file, picks that size by setting a three-part size, and
    // prints RGBA at three points. The point (size - 2, size // 2) lies just inside the
    // transparent frame.
    std::ofstream(script) << "import sys\n"
                             "from PIL import Image\n"
                             "out = open(sys.argv[2], 'w')\n"
                             "for size in (16, 32, 48, 128, 256, 512):\n"
                             "    im = Image.open(sys.argv[1])\n"
                             "    im.size = (size, size, 1)\n"
                             "    im.load()\n"
                             "    px = im.convert('RGBA').load()\n"
                             "    for (x, y) in ((0, 0), (5, 3), (size - 2, size // 2)):\n"
                             "        out.write('%d %d %d %d %d %d %d\\n' % ((size, x, y) + px[x, y]))\n";
    const auto report = environment.Path("report.txt");
    ASSERT_EQ(std::system(("/usr/bin/python3 '" + script + "' '" + path + "' '" + report + "'").c_str()), 0);
    std::ifstream in(report);
    int size, x, y, r, g, b, a, lines = 0;
    while (in >> size >> x >> y >> r >> g >> b >> a) {
        ++lines;
        const auto* group = FindGroup(document, size, 0);
        ASSERT_NE(group, nullptr);
        const auto pixels = SlotPixels(*group, 3);
        // Compared against the source document rather than a read-back, so only the other
        // decoder's output is under test.
        const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * size + x) * 4];
        EXPECT_EQ(std::vector<int>({r, g, b, a}), std::vector<int>({p[0], p[1], p[2], p[3]}))
            << size << " at " << x << "," << y;
    }
    // Six sizes times three points give 18 lines, so a size the script could not decode fails
    // here.
    EXPECT_EQ(lines, 18);
}

}  // namespace
}  // namespace gw::documents
