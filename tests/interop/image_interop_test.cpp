// BMP, GIF, PNG and TIFF files as PIL decodes them: the format and pixel
// mode each writer promises, resolution, compression, transparency, and the
// pixels of every group, upright and in the right channels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "external_tools.hpp"
#include "glyphwright/documents/images/ImageWriters.hpp"
#include "glyphwright/testing/temporary_folder.hpp"
#include "interop_document.hpp"
#include "writer_session.hpp"

namespace gw::interop {
namespace {

namespace fs = std::filesystem;

const std::vector<std::int32_t> kSizes{16, 32, 48, 128, 256, 512};
// Rows whose length is no multiple of 4 bytes at 8 bits, and a group whose
// proportions differ from the smallest one's (no page of the multi-page TIFF).
const std::vector<std::pair<std::int32_t, std::int32_t>> kOddSizes{{37, 37}, {45, 30}};
constexpr std::uint8_t kBackground[3] = {255, 0, 255};  // SaveFormatBmpBackground below

// 8-bit tables of a Windows save: adaptive, Windows, Mac.
constexpr std::int32_t kAdaptiveTable = 0, kWindowsTable = 1, kMacTable = 2;

using Writer = std::int32_t (*)(const std::string&, const BQResourceContentArray&);

// Each test process writes only the files its test reads.
struct ImageFiles {
    gw::testing::TemporaryFolder folder{"gw-interop-images"};
    std::map<std::int32_t, BQResourceContentArray> documents;  // by 8-bit table
    std::map<std::string, std::int32_t> results;               // by destination
    std::vector<std::string> alerts;                           // message keys, in order
    std::string skipReason;
    fs::path python;
};

ImageFiles& Files() {
    static std::unique_ptr<ImageFiles> files;
    if (files) return *files;
    files = std::make_unique<ImageFiles>();
    if (const auto python = PythonWithPIL()) {
        files->python = *python;
    } else {
        files->skipReason = "no Python with PIL ($GW_PYTHON)";
    }
    return *files;
}

const BQResourceContentArray& Document(std::int32_t table) {
    auto& documents = Files().documents;
    if (const auto found = documents.find(table); found != documents.end()) return found->second;
    auto& document = documents[table];
    AddGroups(document, kSizes, kIMStateNormal);
    for (const auto& [width, height] : kOddSizes) AddGroup(document, width, height);
    AddGroups(document, {32}, kIMStateOpenDrop);  // a page of the multi-page TIFF only
    UseWindowsTables(document, table);
    return document;
}

// Runs WRITER once with the document of TABLE into DESTINATION (a template
// or a path in the shared folder); its result.
std::int32_t Written(Writer writer, const std::string& destination, std::int32_t table = kWindowsTable) {
    auto& results = Files().results;
    if (const auto found = results.find(destination); found != results.end()) return found->second;
    WriterSession session;
    session.Set("WindowsAlphaThreshold", 0.5);
    session.Set("SaveFormatBmpBackground",
                gw::platform::Color{kBackground[0] / 255.0, kBackground[1] / 255.0, kBackground[2] / 255.0, 1.0});
    session.Set("FilesOptimizeResources", false);
    const std::int32_t result = writer((Files().folder / destination).string(), Document(table));
    for (const auto& alert : session.alerts().alerts()) Files().alerts.push_back(alert.messageKey.value_or(""));
    return results[destination] = result;
}

struct Kind {
    const char* extension;
    const char* format;            // PIL's name
    const char* mode;              // of the stored frame
    std::int32_t depth;            // the slot written
    const char* compression;       // or null: none reported
    double dpi;                    // 0: no resolution
    bool transparentIsBackground;  // BMP: no alpha, the background colour instead
    Writer writer;
};

const Kind kKinds[] = {
    {"bmp", "BMP", "P", kIMDepth8Bit, "0", 0, true, documents::WriteBMP},
    {"gif", "GIF", "P", kIMDepth8Bit, nullptr, 0, false, documents::WriteGIF},
    {"png", "PNG", "RGBA", kIMDepth32Bit, nullptr, 0, false, documents::WritePNG},
    {"tif", "TIFF", "RGBA", kIMDepth32Bit, "tiff_lzw", 72, false, documents::WriteTIFFMultiple},
};

struct Case {
    const Kind* kind;
    std::int32_t width;
    std::int32_t height;
    std::int32_t table = kWindowsTable;
};

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (const Kind& kind : kKinds) {
        for (std::int32_t size : kSizes) cases.push_back({&kind, size, size});
        for (const auto& [width, height] : kOddSizes) cases.push_back({&kind, width, height});
    }
    // The other tables move the transparent index (Mac: 254, before black at 255).
    for (std::int32_t table : {kAdaptiveTable, kMacTable}) {
        for (const Kind& kind : kKinds) {
            if (kind.depth != kIMDepth8Bit) continue;
            for (std::int32_t size : kSizes) cases.push_back({&kind, size, size, table});
        }
    }
    return cases;
}

std::string Property(const DecodedImage& image, const std::string& key) {
    const auto found = image.properties.find(key);
    return found == image.properties.end() ? "" : found->second;
}

// PIL's "dpi=X,Y": both within half a dot of DPI; none or zero for 0.
void ExpectResolution(const DecodedImage& image, double dpi) {
    const std::string text = Property(image, "dpi");
    if (dpi == 0) {
        EXPECT_TRUE(text.empty() || text == "0.000,0.000") << text;
        return;
    }
    ASSERT_FALSE(text.empty()) << "no resolution";
    const double x = std::strtod(text.c_str(), nullptr);
    const double y = std::strtod(text.c_str() + text.find(',') + 1, nullptr);
    EXPECT_NEAR(x, dpi, 0.5);
    EXPECT_NEAR(y, dpi, 0.5);
}

class ImageFile : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        if (!Files().skipReason.empty()) GTEST_SKIP() << Files().skipReason;
    }
};

TEST_P(ImageFile, DecodesAsTheFormatWithTheGroupsPixels) {
    const Kind& kind = *GetParam().kind;
    const std::int32_t width = GetParam().width;
    const std::int32_t height = GetParam().height;
    const std::int32_t table = GetParam().table;
    const std::string prefix = "table" + std::to_string(table) + "_";
    ASSERT_EQ(Written(kind.writer, prefix + "%dx%d." + kind.extension, table), 0);
    const std::string name = prefix + std::to_string(width) + "x" + std::to_string(height) + "." + kind.extension;
    const auto decoded = DecodeWithPIL(Files().python, Files().folder / name);
    ASSERT_EQ(decoded.failure, "");
    EXPECT_EQ(Property(decoded, "format"), kind.format);
    EXPECT_EQ(Property(decoded, "mode"), kind.mode);
    EXPECT_EQ(Property(decoded, "frames"), "1");
    ASSERT_EQ(decoded.width, width);
    ASSERT_EQ(decoded.height, height);
    EXPECT_EQ(Property(decoded, "compression"), kind.compression ? kind.compression : "");
    ExpectResolution(decoded, kind.dpi);
    if (std::string(kind.format) == "GIF") {
        EXPECT_NE(Property(decoded, "transparency"), "") << "no transparent index";
        EXPECT_EQ(Property(decoded, "loop"), "") << "a GIF of one play holds no looping block";
    }

    const BQResourceContent* group = FindGroup(Document(table), width, height);
    ASSERT_NE(group, nullptr);
    // The indexed files keep one palette entry for transparent pixels, so an
    // opaque pixel takes the nearest of the other entries.
    auto expected = kind.depth == kIMDepth32Bit
                        ? ExpectedPixels(*group, kind.depth)
                        : NearestColourPixels(*group, kind.depth, TransparentIndex(*group, kind.depth));
    if (kind.transparentIsBackground) {
        for (std::size_t i = 0; i < expected.size(); i += 4) {
            if (expected[i + 3] == 0) std::copy(kBackground, kBackground + 3, &expected[i]);
            expected[i + 3] = 255;
        }
    }
    EXPECT_EQ(CompareRGBA(expected, decoded.rgba, width), "");
}

TEST(ImageAlerts, OnlyTheGroupOfOtherProportionsIsReported) {
    if (!Files().skipReason.empty()) GTEST_SKIP() << Files().skipReason;
    for (const Kind& kind : kKinds) {
        ASSERT_EQ(Written(kind.writer, std::string("table1_%dx%d.") + kind.extension), 0);
    }
    ASSERT_EQ(Written(documents::WriteTIFF, "pages.tiff"), 0);
    EXPECT_EQ(Files().alerts, std::vector<std::string>{"SaveAspectError"});
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    static const char* const kTableNames[] = {"AdaptiveTable_", "", "MacTable_"};
    return kTableNames[info.param.table] + std::string(info.param.kind->format) + "_" +
           std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

INSTANTIATE_TEST_SUITE_P(ImageGroups, ImageFile, ::testing::ValuesIn(AllCases()), CaseName);

struct Page {
    std::int32_t size;
    std::int32_t state;
    double dpi;  // 72 per inch at the smallest group's size, scaled with the page
};

class MultiPageTiff : public ::testing::TestWithParam<std::pair<int, Page>> {
protected:
    void SetUp() override {
        if (!Files().skipReason.empty()) GTEST_SKIP() << Files().skipReason;
        ASSERT_EQ(Written(documents::WriteTIFF, "pages.tiff"), 0);
    }
};

TEST_P(MultiPageTiff, PageShowsItsGroupAtItsResolution) {
    const auto& [index, page] = GetParam();
    const auto decoded = DecodeWithPIL(Files().python, Files().folder / "pages.tiff", index);
    ASSERT_EQ(decoded.failure, "");
    EXPECT_EQ(Property(decoded, "format"), "TIFF");
    EXPECT_EQ(Property(decoded, "mode"), "RGBA");
    EXPECT_EQ(Property(decoded, "frames"), "8");
    EXPECT_EQ(Property(decoded, "compression"), "tiff_lzw");
    ASSERT_EQ(decoded.width, page.size);
    ASSERT_EQ(decoded.height, page.size);
    ExpectResolution(decoded, page.dpi);
    const BQResourceContent* group = FindGroup(Document(kWindowsTable), page.size, page.size, page.state);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(CompareRGBA(ExpectedPixels(*group, kIMDepth32Bit), decoded.rgba, page.size), "");
}

INSTANTIATE_TEST_SUITE_P(
    TiffPages, MultiPageTiff,
    ::testing::Values(std::pair{0, Page{16, kIMStateNormal, 72}}, std::pair{1, Page{32, kIMStateNormal, 144}},
                      std::pair{2, Page{48, kIMStateNormal, 216}}, std::pair{3, Page{128, kIMStateNormal, 576}},
                      std::pair{4, Page{256, kIMStateNormal, 1152}}, std::pair{5, Page{512, kIMStateNormal, 2304}},
                      std::pair{6, Page{37, kIMStateNormal, 166.5}}, std::pair{7, Page{32, kIMStateOpenDrop, 144}}),
    [](const auto& info) { return "page" + std::to_string(info.param.first); });

}  // namespace
}  // namespace gw::interop
