// icns files as an independent icns reader (icns2png of libicns) lists and
// extracts them: every element type at every size, the open/drop variant,
// one file per group, and the pixels of each extracted image.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "external_tools.hpp"
#include "glyphwright/documents/mac/MacICNS.hpp"
#include "glyphwright/testing/temporary_folder.hpp"
#include "interop_document.hpp"
#include "writer_session.hpp"

namespace gw::interop {
namespace {

namespace fs = std::filesystem;
using gw::documents::WriteMacICNS;
using gw::documents::WriteMacICNSMultiple;

// These are the normal groups, and also the sizes whose group files group_NxN.icns are listed.
const std::vector<std::int32_t> kSizes{16, 32, 48, 128, 256, 512};

// Everything written and read once for all tests of this file.
struct IcnsFiles {
    // The one folder that all tests share; extraction folders are made below it.
    gw::testing::TemporaryFolder folder{"gw-interop-icns"};
    BQResourceContentArray document;
    // Stays -1 until the writers run; SetUp requires 0 from both.
    std::int32_t wholeResult = -1;
    std::int32_t perGroupResult = -1;
    std::string skipReason;
    fs::path icns2png;
    fs::path python;
};

// The files are built once per process on the first call and kept in a static. When a tool is
// missing, only skipReason is set and nothing is written; if both are missing, the Python message
// wins because it is assigned last. Otherwise six normal groups and one 32 open/drop group are
// written, both as one file and as one file per group.
IcnsFiles& Files() {
    static std::unique_ptr<IcnsFiles> files;
    if (files) return *files;
    files = std::make_unique<IcnsFiles>();
    const auto tool = FindProgram("icns2png");
    const auto python = PythonWithPIL();
    if (!tool) files->skipReason = "icns2png (Debian package icnsutils) is not installed";
    if (!python) files->skipReason = "no Python with PIL ($GW_PYTHON)";
    if (!files->skipReason.empty()) return *files;
    files->icns2png = *tool;
    files->python = *python;
    WriterSession session;
    AddGroups(files->document, kSizes, kIMStateNormal);
    AddGroups(files->document, {32}, kIMStateOpenDrop);
    UseMacTables(files->document);
    files->wholeResult = WriteMacICNS((files->folder / "whole.icns").string(), files->document);
    // By the names the tests read, a normal group gives group_32x32.icns and the open/drop group
    // gives group_odrp_32x32.icns.
    files->perGroupResult = WriteMacICNSMultiple((files->folder / "group_%@%dx%d.icns").string(), files->document);
    return *files;
}

std::string List(const fs::path& file) {
    // A failing exit status is only a non-fatal failure, so the output is still returned and
    // searched.
    const auto run = RunProgram(Files().icns2png, {"-l", file.string()});
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    return run.output;
}

// Extracts FILE into a fresh folder below the shared one; returns the folder.
fs::path Extract(const fs::path& file, const std::string& name) {
    // Each name gets its own folder, so images of different files do not mix. A repeated name
    // reuses its folder.
    const fs::path target = Files().folder / ("extracted_" + name);
    fs::create_directories(target);
    const auto run = RunProgram(Files().icns2png, {"-x", "-o", target.string(), file.string()});
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    return target;
}

// The extracted PNG whose name ends in SUFFIX (icns2png names them after the
// file, the variant and SIZExSIZExBITS), or an empty path.
fs::path FindExtracted(const fs::path& folder, const std::string& suffix, bool variant) {
    // The first match wins; a name holding "odrp" counts as the open/drop variant and must agree
    // with variant.
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        const bool isVariant = name.find("odrp") != std::string::npos;
        if (isVariant == variant && name.size() >= suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            return entry.path();
        }
    }
    return {};
}

class IcnsInterop : public ::testing::Test {
protected:
    void SetUp() override {
        // Every test is skipped when a tool is missing, and fails when either writer returned
        // non-zero.
        if (!Files().skipReason.empty()) GTEST_SKIP() << Files().skipReason;
        ASSERT_EQ(Files().wholeResult, 0);
        ASSERT_EQ(Files().perGroupResult, 0);
    }
};

struct Element {
    const char* type;
    std::int32_t size;
    std::int32_t bits;
    const char* listed;  // what icns2png -l says about it
};

// The listed strings must match icns2png's -l output word for word, since they are found by plain
// substring search.
const Element kElements[] = {
    {"ics#", 16, 1, "'ics#' 16x16 1-bit icon with mask"}, {"ics4", 16, 4, "'ics4' 16x16 4-bit icon"},
    {"ics8", 16, 8, "'ics8' 16x16 8-bit icon"},           {"is32", 16, 32, "'is32' 16x16 32-bit icon"},
    {"s8mk", 16, 8, "'s8mk' 16x16 8-bit mask"},           {"ICN#", 32, 1, "'ICN#' 32x32 1-bit icon with mask"},
    {"icl4", 32, 4, "'icl4' 32x32 4-bit icon"},           {"icl8", 32, 8, "'icl8' 32x32 8-bit icon"},
    {"il32", 32, 32, "'il32' 32x32 32-bit icon"},         {"l8mk", 32, 8, "'l8mk' 32x32 8-bit mask"},
    {"ich#", 48, 1, "'ich#' 48x48 1-bit icon with mask"}, {"ich4", 48, 4, "'ich4' 48x48 4-bit icon"},
    {"ich8", 48, 8, "'ich8' 48x48 8-bit icon"},           {"ih32", 48, 32, "'ih32' 48x48 32-bit icon"},
    {"h8mk", 48, 8, "'h8mk' 48x48 8-bit mask"},           {"it32", 128, 32, "'it32' 128x128 32-bit icon"},
    {"t8mk", 128, 8, "'t8mk' 128x128 8-bit mask"},        {"ic08", 256, 32, "'ic08' 256x256 32-bit icon"},
    {"ic09", 512, 32, "'ic09' 512x512 32-bit icon"},
};

class IcnsElementListed : public IcnsInterop, public ::testing::WithParamInterface<Element> {};

TEST_P(IcnsElementListed, InTheWholeFileAndInItsGroupsFile) {
    const Element& element = GetParam();
    EXPECT_NE(List(Files().folder / "whole.icns").find(element.listed), std::string::npos);
    const std::string size = std::to_string(element.size);
    // The element must also appear in the group file of its own size, for example 'il32' in
    // group_32x32.icns.
    const std::string groupListing = List(Files().folder / ("group_" + size + "x" + size + ".icns"));
    EXPECT_NE(groupListing.find(element.listed), std::string::npos) << groupListing;
}

// For example, 'ics#' must be absent from every group file from 32 x 32 up to 512 x 512.
TEST_P(IcnsElementListed, OfEverySizeButItsOwnMissingFromItsGroupsFile) {
    const Element& element = GetParam();
    for (std::int32_t size : kSizes) {
        if (size == element.size) continue;
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        EXPECT_EQ(List(Files().folder / ("group_" + name + ".icns")).find(element.listed), std::string::npos)
            << "group_" << name << ".icns";
    }
}

INSTANTIATE_TEST_SUITE_P(IcnsElements, IcnsElementListed, ::testing::ValuesIn(kElements), [](const auto& info) {
    std::string name = info.param.type;
    for (char& c : name) {
        // gtest names allow only letters, digits and underscores, so "ics#" becomes "ics_" and
        // "ICN#" becomes "ICN_".
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
});

TEST_F(IcnsInterop, OpenDropGroupIsAVariantHoldingItsElements) {
    const std::string listing = List(Files().folder / "group_odrp_32x32.icns");
    EXPECT_NE(listing.find("'odrp' icon variant"), std::string::npos) << listing;
    // The count of exactly 1 element in the open/drop file is the variant element, which holds the
    // five listed below.
    EXPECT_TRUE(
        std::regex_search(listing, std::regex(R"((^|\n)1 elements total found in \S*group_odrp_32x32\.icns\.)")))
        << "the file of an open/drop group holds its variant element alone\n"
        << listing;
    for (const char* listed : {"'ICN#' 32x32 1-bit icon with mask", "'icl4' 32x32 4-bit icon",
                               "'icl8' 32x32 8-bit icon", "'il32' 32x32 32-bit icon", "'l8mk' 32x32 8-bit mask"}) {
        EXPECT_NE(listing.find(listed), std::string::npos) << listed << "\n" << listing;
    }
    EXPECT_NE(List(Files().folder / "whole.icns").find("'odrp' icon variant"), std::string::npos);
    // Only the 32 group has an open/drop state, so no other odrp file may exist.
    EXPECT_FALSE(fs::exists(Files().folder / "group_odrp_16x16.icns"));
}

struct Image {
    std::int32_t size;
    std::int32_t bits;
    std::int32_t depth;
};

const Image kImages[] = {
    {16, 1, kIMDepth1Bit},    {16, 4, kIMDepth4Bit},    {16, 8, kIMDepth8Bit},    {16, 32, kIMDepth32Bit},
    {32, 1, kIMDepth1Bit},    {32, 4, kIMDepth4Bit},    {32, 8, kIMDepth8Bit},    {32, 32, kIMDepth32Bit},
    {48, 1, kIMDepth1Bit},    {48, 4, kIMDepth4Bit},    {48, 8, kIMDepth8Bit},    {48, 32, kIMDepth32Bit},
    {128, 32, kIMDepth32Bit}, {256, 32, kIMDepth32Bit}, {512, 32, kIMDepth32Bit},
};

// Gives SIZExSIZExBITS, for example "48x48x32"; it is used both in the extracted file's name and
// in the test names.
std::string ImageName(const Image& image) {
    return std::to_string(image.size) + "x" + std::to_string(image.size) + "x" + std::to_string(image.bits);
}

class IcnsExtractedImage : public IcnsInterop, public ::testing::WithParamInterface<Image> {
protected:
    void ExpectShowsSlot(const fs::path& file, const std::string& folderName, std::int32_t state) {
        const Image& image = GetParam();
        const fs::path folder = Extract(file, folderName);
        // For example, the 48-size 32-bit image is found by the suffix "_48x48x32.png".
        const fs::path png = FindExtracted(folder, "_" + ImageName(image) + ".png", state == kIMStateOpenDrop);
        ASSERT_FALSE(png.empty()) << "icns2png extracted no " << ImageName(image) << " image from " << file.filename();
        const auto decoded = DecodeWithPIL(Files().python, png);
        ASSERT_EQ(decoded.failure, "");
        ASSERT_EQ(decoded.width, image.size);
        ASSERT_EQ(decoded.height, image.size);
        const BQResourceContent* group = FindGroup(Files().document, image.size, image.size, state);
        ASSERT_NE(group, nullptr);
        // The slot's depth tells ExpectedPixels which of the group's images to build, and it is
        // compared with PIL's decoding of what icns2png extracted.
        EXPECT_EQ(CompareRGBA(ExpectedPixels(*group, image.depth), decoded.rgba, image.size), "");
    }
};

TEST_P(IcnsExtractedImage, ShowsTheSlotsPixels) {
    ExpectShowsSlot(Files().folder / "whole.icns", "whole", kIMStateNormal);
}

INSTANTIATE_TEST_SUITE_P(IcnsImages, IcnsExtractedImage, ::testing::ValuesIn(kImages),
                         [](const auto& info) { return "s" + ImageName(info.param); });

class IcnsExtractedVariantImage : public IcnsExtractedImage {};

TEST_P(IcnsExtractedVariantImage, ShowsTheOpenDropSlotsPixels) {
    ExpectShowsSlot(Files().folder / "group_odrp_32x32.icns", "odrp", kIMStateOpenDrop);
}

INSTANTIATE_TEST_SUITE_P(IcnsVariantImages, IcnsExtractedVariantImage,
                         ::testing::Values(Image{32, 1, kIMDepth1Bit}, Image{32, 4, kIMDepth4Bit},
                                           Image{32, 8, kIMDepth8Bit}, Image{32, 32, kIMDepth32Bit}),
                         [](const auto& info) { return "s" + ImageName(info.param); });

// A second reader: PIL opens an icns file at its largest 32-bit image.
class IcnsGroupFileInPil : public IcnsInterop, public ::testing::WithParamInterface<std::int32_t> {};

// Each group file holds a single size, so PIL's largest image is that size, and it must match the
// artwork drawn for it.
TEST_P(IcnsGroupFileInPil, ShowsTheGroupsArtwork) {
    const std::int32_t size = GetParam();
    const std::string name = "group_" + std::to_string(size) + "x" + std::to_string(size) + ".icns";
    const auto decoded = DecodeWithPIL(Files().python, Files().folder / name);
    ASSERT_EQ(decoded.failure, "");
    EXPECT_EQ(decoded.properties.at("format"), "ICNS");
    ASSERT_EQ(decoded.width, size);
    ASSERT_EQ(decoded.height, size);
    EXPECT_EQ(CompareRGBA(Artwork(size, size), decoded.rgba, size), "");
}

// With no name generator, gtest numbers these tests 0 to 5.
INSTANTIATE_TEST_SUITE_P(IcnsGroupFiles, IcnsGroupFileInPil, ::testing::ValuesIn(kSizes));

}  // namespace
}  // namespace gw::interop
