// ICO files as an independent icon tool (icotool of icoutils) lists and
// extracts them: every image in the writer's order with its size, bit count
// and palette, PNG images for 256 x 256 when compressed, one file per group,
// and the pixels of every extracted image.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "external_tools.hpp"
#include "glyphwright/documents/windows/WinICO.hpp"
#include "glyphwright/testing/temporary_folder.hpp"
#include "interop_document.hpp"
#include "writer_session.hpp"

namespace gw::interop {
namespace {

namespace fs = std::filesystem;

const std::vector<std::int32_t> kSizes{16, 32, 48, 128, 256, 512};

struct Variant {
    const char* name;
    bool compress;
    // 0, 1 and 2 are the values passed to UseWindowsTables.
    std::int32_t colorTable;       // of the 8-bit slots: 0 adaptive, 1 Windows, 2 Mac
    bool ignoreResources = false;  // FilesIgnoreResources: no 1-bit image, no group above 256
};

// Only "compressed", "mac8" and "ignoreResources" store PNG images, and only "ignoreResources"
// drops the 1-bit images and the groups above 256.
const Variant kVariants[] = {{"plain", false, 1},
                             {"compressed", true, 1},
                             {"adaptive", false, 0},
                             {"mac8", true, 2},
                             {"ignoreResources", true, 1, true}};

// Each test process writes only the files its test reads.
struct IcoFiles {
    gw::testing::TemporaryFolder folder{"gw-interop-ico"};
    // Each variant's document is built on first use by Document.
    std::map<std::string, BQResourceContentArray> documents;  // by variant name
    std::map<std::string, std::int32_t> results;              // by variant name, "group" for one file per group
    std::string skipReason;
    fs::path icotool;
    fs::path python;
};

// Only the two tools are found here; documents and files are made on demand by Document and
// Written.
IcoFiles& Files() {
    static std::unique_ptr<IcoFiles> files;
    if (files) return *files;
    files = std::make_unique<IcoFiles>();
    const auto tool = FindProgram("icotool");
    const auto python = PythonWithPIL();
    if (!tool) files->skipReason = "icotool (Debian package icoutils) is not installed";
    if (!python) files->skipReason = "no Python with PIL ($GW_PYTHON)";
    if (!files->skipReason.empty()) return *files;
    files->icotool = *tool;
    files->python = *python;
    return *files;
}

// Each document is built on first request and cached by variant name. Entries of a std::map keep
// their address, so a returned reference stays valid after more variants are added.
const BQResourceContentArray& Document(const Variant& variant) {
    auto& documents = Files().documents;
    if (const auto found = documents.find(variant.name); found != documents.end()) return found->second;
    auto& document = documents[variant.name];
    AddGroups(document, kSizes, kIMStateNormal);
    AddGroup(document, 300, 200);                 // wider than a directory byte holds
    AddGroup(document, 37, 37);                   // rows padded at every bit count
    AddGroups(document, {32}, kIMStateOpenDrop);  // never in an icon file
    // colorTable picks the palette used by the 8-bit slots.
    UseWindowsTables(document, variant.colorTable);
    return document;
}

// Writes the variant's file VARIANT.ico, or with perGroup one file per group
// (group_WxH.ico), once; the writer's result.
std::int32_t Written(const Variant& variant, bool perGroup = false) {
    // Every per-group request shares the key "group", so the variant of the first call decides how
    // those files are written.
    const std::string key = perGroup ? "group" : variant.name;
    auto& results = Files().results;
    if (const auto found = results.find(key); found != results.end()) return found->second;
    WriterSession session;
    // These settings are made on the session before the document is built and written.
    session.Set("WindowsAlphaThreshold", 0.5);
    session.Set("FilesIgnoreResources", variant.ignoreResources);
    session.Set("WindowsSaveBoth", false);
    session.Set("WindowsCompressPNG", variant.compress);
    const auto& document = Document(variant);
    // The result is cached even when it is a failure, so later tests see the same result without
    // writing again.
    return results[key] = perGroup
                              ? documents::WriteWinICOMultiple((Files().folder / "group_%dx%d.ico").string(), document)
                              : documents::WriteWinICO((Files().folder / (key + ".ico")).string(), document);
}

// One image as icotool -l lists it.
struct Listed {
    std::int32_t index = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bits = 0;
    std::int32_t palette = 0;
    // The defaulted == compares all five fields; on a mismatch, PrintTo shows each entry.
    bool operator==(const Listed&) const = default;
};

void PrintTo(const Listed& listed, std::ostream* out) {
    *out << "#" << listed.index << " " << listed.width << "x" << listed.height << "x" << listed.bits << " palette "
         << listed.palette;
}

std::vector<Listed> List(const fs::path& file) {
    const auto run = RunProgram(Files().icotool, {"-l", file.string()});
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    static const std::regex line(
        R"(--icon --index=(\d+) --width=(\d+) --height=(\d+) --bit-depth=(\d+) --palette-size=(\d+))");
    std::vector<Listed> listed;
    // Only lines matching the pattern count; any other output from icotool is ignored.
    for (std::sregex_iterator it(run.output.begin(), run.output.end(), line), end; it != end; ++it) {
        listed.push_back(
            {std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4]), std::stoi((*it)[5])});
    }
    return listed;
}

// The images the writer stores, in its order: bit count ascending, then
// larger sizes first. icotool reads a PNG image's own header: 32 bits, no palette.
struct Stored {
    std::int32_t width;
    std::int32_t height;
    std::int32_t depth;
    bool png;
};

// Depth is the outer loop, so all 1-bit images come first, then 4, 8 and 32 bits. ExpectedListing
// indexes kBits and kPalette by depth, so the depths must run 0 to 3. For example, ignoreResources
// gives 3 depths of 6 sizes, 18 images; the others give 4 x 8 = 32.
std::vector<Stored> StoredImages(const Variant& variant) {
    // By area: 512 x 512, 256 x 256, 300 x 200 (60000), then the smaller squares.
    const std::vector<std::pair<std::int32_t, std::int32_t>> sizes{{512, 512}, {256, 256}, {300, 200}, {128, 128},
                                                                   {48, 48},   {37, 37},   {32, 32},   {16, 16}};
    std::vector<Stored> stored;
    for (std::int32_t depth = variant.ignoreResources ? kIMDepth4Bit : kIMDepth1Bit; depth <= kIMDepth32Bit; ++depth) {
        for (const auto& [width, height] : sizes) {
            if (variant.ignoreResources && (width > 256 || height > 256)) continue;
            // Only a compressed 256 x 256 image is stored as PNG, at each of its four depths.
            stored.push_back({width, height, depth, variant.compress && width == 256 && height == 256});
        }
    }
    return stored;
}

std::vector<Listed> ExpectedListing(const Variant& variant) {
    static const std::int32_t kBits[] = {1, 4, 8, 32};
    static const std::int32_t kPalette[] = {2, 16, 256, 0};
    std::vector<Listed> expected;
    for (const Stored& image : StoredImages(variant)) {
        // icotool numbers images from 1.
        const std::int32_t index = static_cast<std::int32_t>(expected.size()) + 1;
        // For example, a plain 16 x 16 at 4 bits is listed as {n, 16, 16, 4, 16}, while a PNG
        // image is listed as 32 bits with palette 0, whatever its depth.
        expected.push_back({index, image.width, image.height, image.png ? 32 : kBits[image.depth],
                            image.png ? 0 : kPalette[image.depth]});
    }
    return expected;
}

class IcoInterop : public ::testing::TestWithParam<Variant> {
protected:
    void SetUp() override {
        if (!Files().skipReason.empty()) GTEST_SKIP() << Files().skipReason;
        // Writes the variant's file on first use; every test of the variant then reads it.
        ASSERT_EQ(Written(GetParam()), 0);
        file_ = Files().folder / (std::string(GetParam().name) + ".ico");
    }
    fs::path file_;
};

TEST_P(IcoInterop, ListsEveryNormalImageInTheWritersOrder) { EXPECT_EQ(List(file_), ExpectedListing(GetParam())); }

TEST_P(IcoInterop, StoresPngExactlyForTheCompressed256Images) {
    // An ICO file starts with a 6-byte header followed by one 16-byte directory entry per image.
    const auto bytes = gw::testing::ReadFileBytes(file_);
    const auto stored = StoredImages(GetParam());
    ASSERT_GE(bytes.size(), 6 + 16 * stored.size());
    static const std::int32_t kBits[] = {1, 4, 8, 32};
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const std::uint8_t* entry = &bytes[6 + 16 * i];
        // Entry bytes 12 to 15 give the image's offset, little-endian. The top byte is widened to
        // uint32_t first, so shifting it to bit 31 does not overflow int.
        const std::uint32_t offset = entry[12] | entry[13] << 8 | entry[14] << 16 | std::uint32_t(entry[15]) << 24;
        // This keeps the four signature bytes read below inside the file.
        ASSERT_LE(std::uint64_t(offset) + 8, bytes.size());
        const bool png =
            bytes[offset] == 0x89 && bytes[offset + 1] == 'P' && bytes[offset + 2] == 'N' && bytes[offset + 3] == 'G';
        EXPECT_EQ(png, stored[i].png) << "image " << i + 1 << " of " << stored[i].width << "x" << stored[i].height;
        // The directory's bit count (bytes 6 and 7) follows the slot's depth even for a PNG image,
        // which icotool lists as 32 bits.
        EXPECT_EQ(entry[6] | entry[7] << 8, kBits[stored[i].depth]) << "directory bit count of image " << i + 1;
    }
}

TEST_P(IcoInterop, ExtractedImagesShowTheSlotsPixels) {
    const fs::path folder = Files().folder / (std::string("extracted_") + GetParam().name);
    fs::create_directories(folder);
    const auto run = RunProgram(Files().icotool, {"-x", "-o", folder.string(), file_.string()});
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const auto stored = StoredImages(GetParam());
    const auto listed = List(file_);
    ASSERT_EQ(listed.size(), stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const Listed& image = listed[i];
        // The name follows icotool's extraction naming, for example "compressed_1_512x512x1.png"
        // for the first image of compressed.ico.
        const std::string name = file_.stem().string() + "_" + std::to_string(image.index) + "_" +
                                 std::to_string(image.width) + "x" + std::to_string(image.height) + "x" +
                                 std::to_string(image.bits) + ".png";
        SCOPED_TRACE(name);
        const auto decoded = DecodeWithPIL(Files().python, folder / name);
        ASSERT_EQ(decoded.failure, "");
        const BQResourceContent* group = FindGroup(Document(GetParam()), stored[i].width, stored[i].height);
        ASSERT_NE(group, nullptr);
        // The slot's pixels are compared at decoded.width, so an image decoded at the wrong width
        // fails the comparison.
        EXPECT_EQ(CompareRGBA(ExpectedPixels(*group, stored[i].depth), decoded.rgba, decoded.width), "");
    }
}

INSTANTIATE_TEST_SUITE_P(IcoFiles, IcoInterop, ::testing::ValuesIn(kVariants),
                         [](const auto& info) { return std::string(info.param.name); });

class IcoPerGroup : public ::testing::TestWithParam<std::int32_t> {
protected:
    void SetUp() override {
        if (!Files().skipReason.empty()) GTEST_SKIP() << Files().skipReason;
        // Per-group files are written only from kVariants[0], "plain", which stores no PNG.
        ASSERT_EQ(Written(kVariants[0], true), 0);
    }
};

TEST_P(IcoPerGroup, FileListsTheFourDepthsOfItsGroup) {
    const std::int32_t size = GetParam();
    const auto name = "group_" + std::to_string(size) + "x" + std::to_string(size) + ".ico";
    // Each per-group file lists its four depths in ascending order, with palettes of 2, 16 and 256
    // entries and none at 32 bits.
    EXPECT_EQ(List(Files().folder / name),
              (std::vector<Listed>{
                  {1, size, size, 1, 2}, {2, size, size, 4, 16}, {3, size, size, 8, 256}, {4, size, size, 32, 0}}));
}

// A second reader: PIL opens the file at its best image, the 32-bit one.
TEST_P(IcoPerGroup, PilShowsTheFilesBestImage) {
    const std::int32_t size = GetParam();
    const auto name = "group_" + std::to_string(size) + "x" + std::to_string(size) + ".ico";
    const auto decoded = DecodeWithPIL(Files().python, Files().folder / name);
    ASSERT_EQ(decoded.failure, "");
    EXPECT_EQ(decoded.properties.at("format"), "ICO");
    ASSERT_EQ(decoded.width, size);
    ASSERT_EQ(decoded.height, size);
    EXPECT_EQ(CompareRGBA(Artwork(size, size), decoded.rgba, size), "");
}

// 512 and 300 x 200 are left out because no file is written for them; IcoPerGroupAbove256 checks
// this.
INSTANTIATE_TEST_SUITE_P(IcoGroupSizes, IcoPerGroup, ::testing::Values(16, 32, 37, 48, 128, 256));

TEST(IcoPerGroupAbove256, WritesNoFile) {
    if (!Files().skipReason.empty()) GTEST_SKIP() << Files().skipReason;
    ASSERT_EQ(Written(kVariants[0], true), 0);
    // 256 x 256 is still written, while a group with a side over 256 gets no file.
    EXPECT_TRUE(fs::exists(Files().folder / "group_256x256.ico"));
    EXPECT_FALSE(fs::exists(Files().folder / "group_512x512.ico"));
    EXPECT_FALSE(fs::exists(Files().folder / "group_300x200.ico"));
}

}  // namespace
}  // namespace gw::interop
