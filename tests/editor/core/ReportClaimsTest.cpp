// What the report tells the user about the files, against the files: each
// report line that says whether (or how) an image is written, shown with
// the shipped texts for a small document that triggers it, then a save of
// the formats it speaks of, and its claim checked in the files written.
#include <FreeImage.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "glyphwright/documents/mac/MacResource.hpp"
#include "glyphwright/editor/core/ReportRules.hpp"
#include "glyphwright/editor/core/SaveCommands.hpp"
#include "glyphwright/platform/settings.hpp"
#include "glyphwright/platform/strings_table.hpp"
#include "glyphwright/testing/temporary_folder.hpp"
#include "support/EditorCoreTestSupport.hpp"
#include "support/SavedIconFiles.hpp"

namespace gw::editor {
namespace {

namespace fs = std::filesystem;
using gw::documents::ReadMacResource;
using test::builtGroup;
using test::icnsTypes;
using test::icoEntries;
using test::makeGroup;
using test::SlotSpec;

// The resources folder comes from the GW_RESOURCES_DIR definition and is used to load the shipped
// English strings.
const fs::path kResources = GW_RESOURCES_DIR;

// The report reads its options from these shared settings, and the save takes the same object, so
// both see what each test sets.
platform::Settings& settings() { return platform::Settings::shared(); }

int tiffPages(const fs::path& file) {
    // The arguments open the file without creating it, read-only and cached in memory.
    FIMULTIBITMAP* tiff = FreeImage_OpenMultiBitmap(FIF_TIFF, file.c_str(), FALSE, TRUE, TRUE, 0);
    // -1 for a file that cannot be opened makes a page-count check fail instead of crashing on a
    // null handle.
    if (tiff == nullptr) return -1;
    const int pages = FreeImage_GetPageCount(tiff);
    FreeImage_CloseMultiBitmap(tiff, 0);
    return pages;
}

// Where a save put its files: a folder for several, beside it for one.
struct Output {
    fs::path folder;

    // Lets checks write out / "Out.icns" for a path inside the output folder.
    fs::path operator/(const std::string& name) const { return folder / name; }
    // The files written, AppleDouble sidecars aside.
    std::set<std::string> files() const {
        std::set<std::string> names;
        // Only regular files count, and names that start with "._" are skipped.
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file() && !entry.path().filename().string().starts_with("._"))
                names.insert(entry.path().filename().string());
        return names;
    }
    // The sizes and depths that the Mac resource file gives back when read.
    std::set<std::string> macResourceImages() const {
        BQResourceContentArray read;
        bool changed = false;
        // Reads back the resource file named "Out" and expects a result of 0; the changed flag is
        // not checked.
        EXPECT_EQ(ReadMacResource((folder / "Out").string(), read, &changed), 0);
        std::set<std::string> images;
        // Each valid slot of depths 0 to 3 is recorded as width/depth. Only the width is kept, so
        // a check like "16/3" names the 16-wide group's depth 3.
        for (const auto& group : read)
            for (std::int32_t depth = 0; depth < 4; ++depth)
                if (group->contentForDepth(depth)->resourceIsValid())
                    images.insert(std::to_string(group->resourceWidth()) + "/" + std::to_string(depth));
        return images;
    }
};

struct Claim {
    const char* name;
    std::function<BQResourceContentArray()> document;
    std::vector<std::pair<const char*, platform::Value>> settings;  // formats ticked, their types, options
    std::vector<std::string> lines;                                 // as the report shows them
    std::function<void(const Output&)> check;                       // the claim, in the files
    // nullptr leaves GW_SYSTEM_VERSION untouched for the save.
    const char* systemVersion = nullptr;                            // GW_SYSTEM_VERSION for the save
};

using Names = std::set<std::string>;

// A 32 x 32 group with its 32-bit slot built and its 8-bit slot on, sharing
// the 32-bit pixels, but not built.
std::shared_ptr<BQResourceContent> unbuiltEightBit() {
    // Depth 3 is built and depth 2 is switched on; the final true in the depth 2 spec is what
    // keeps it shared and not built.
    return makeGroup(32, 32, 0, {SlotSpec{3}, SlotSpec{2, {}, 0, 0, false, true}});
}

// A 16 x 16 group with its 8-bit slot built and its 32-bit slot on without pixels.
std::shared_ptr<BQResourceContent> emptyThirtyTwoBit() {
    // Only the 8-bit slot is built. The 32-bit slot is then switched on and marked as no clone, so
    // it is on but holds no pixels.
    auto group = builtGroup(16, 16, {2});
    group->depth32bit()->setResourceIsValid(true);
    group->depth32bit()->setResourceIsClone(false);
    return group;
}

const std::vector<Claim>& claims() {
    // The static table is built on the first call. Each entry becomes one test named after it,
    // pairing a document and settings with report lines and a check on the files.
    static const std::vector<Claim> table{
        // Mac resource file
        {"MacSizeNotWritten",
         [] {
             // The 20 by 20 group is not a Mac size, so only the 16 by 16 group's two depths are
             // read back.
             return BQResourceContentArray{builtGroup(20, 20, {3, 0}), builtGroup(16, 16, {3, 0})};
         },
         {{"SaveFormatMac", true}},
         {"Warning: 20x20: not a Mac OS icon size; not written."},
         [](const Output& out) {
             // The 20-wide group gives no entries.
             EXPECT_EQ(out.macResourceImages(), (Names{"16/0", "16/3"}));
         }},
        {"MacEightBitWithoutMaskIsNotShown",
         [] {
             // There is no depth 0 slot, and only the 32-bit entry is read back.
             return BQResourceContentArray{builtGroup(32, 32, {3, 2})};
         },
         {{"SaveFormatMac", true}},
         {"Error: 32x32: no 1-bit image, which carries the mask; 4- and 8-bit images are written without one, and "
          "Mac OS does not show them."},
         [](const Output& out) { EXPECT_EQ(out.macResourceImages(), (Names{"32/3"})); }},
        // icns
        {"IcnsSizeNotWritten",
         [] {
             // Only Out.icns and a per-size file for 16 by 16 are written; there is no file for 20
             // by 20.
             return BQResourceContentArray{builtGroup(20, 20, {3}), builtGroup(16, 16, {3})};
         },
         {{"SaveFormatIcns", true}, {"SaveFormatIcnsType", 2}},
         {"Warning: 20x20: not an icns size; not written."},
         [](const Output& out) {
             EXPECT_EQ(out.files(), (Names{"Out.icns", "Out_16x16.icns"}));
             EXPECT_EQ(icnsTypes(out / "Out.icns"), (Names{"is32", "s8mk"}));
         }},
        {"IcnsEightBitWithoutMask",
         [] {
             return BQResourceContentArray{builtGroup(32, 32, {3, 2})};
         },
         {{"SaveFormatIcns", true}},
         {"Error: 32x32: no 1-bit image, which carries the mask; 4- and 8-bit images are written without one, and "
          "Mac OS does not show them."},
         [](const Output& out) {
             EXPECT_EQ(icnsTypes(out / "Out.icns"), (Names{"icl8", "il32", "l8mk"}));
         }},
        {"IcnsFourBitOnlyUpToFortyEight",
         [] {
             // Both groups have a 4-bit slot, so the warning appears once for each size.
             return BQResourceContentArray{builtGroup(32, 32, {3, 1, 0}), builtGroup(128, 128, {3, 1})};
         },
         {{"SaveFormatIcns", true}},
         {"Warning: 32x32: Mac OS X does not show 4-bit images; icns files hold them only up to 48x48, for older "
          "systems.",
          "Warning: 128x128: Mac OS X does not show 4-bit images; icns files hold them only up to 48x48, for older "
          "systems."},
         [](const Output& out) {
             EXPECT_EQ(icnsTypes(out / "Out.icns"), (Names{"ICN#", "icl4", "il32", "l8mk", "it32", "t8mk"}));
         }},
        {"IcnsWithoutThirtyTwoBit",
         [] {
             // Neither group has a 32-bit slot. The 128 by 128 group has only an 8-bit slot, and
             // the 32 by 32 group has 8- and 1-bit slots.
             return BQResourceContentArray{builtGroup(128, 128, {2}), builtGroup(32, 32, {2, 0})};
         },
         {{"SaveFormatIcns", true}},
         {"Warning: 128x128: no 32-bit image; up to 48x48 Mac OS X shows a lower depth instead, above that nothing "
          "of this size is written.",
          "Warning: 32x32: no 32-bit image; up to 48x48 Mac OS X shows a lower depth instead, above that nothing of "
          "this size is written."},
         [](const Output& out) {
             // Only two types are expected.
             EXPECT_EQ(icnsTypes(out / "Out.icns"), (Names{"ICN#", "icl8"}));
         }},
        {"IcnsLargeSizesWritten",
         [] {
             // This entry and the next share the same document and differ only in the system
             // version given to the save.
             return BQResourceContentArray{builtGroup(256, 256, {3}), builtGroup(16, 16, {3})};
         },
         {{"SaveFormatIcns", true}},
         {"Warning: Sizes above 128x128 are written only when the system is Mac OS X 10.4 or later, and earlier "
          "systems do not show them."},
         [](const Output& out) {
             EXPECT_EQ(icnsTypes(out / "Out.icns"), (Names{"ic08", "is32", "s8mk"}));
         }},
        {"IcnsLargeSizesNotWrittenOnAnOlderSystem",
         [] {
             return BQResourceContentArray{builtGroup(256, 256, {3}), builtGroup(16, 16, {3})};
         },
         {{"SaveFormatIcns", true}},
         {"Warning: Sizes above 128x128 are written only when the system is Mac OS X 10.4 or later, and earlier "
          "systems do not show them."},
         [](const Output& out) {
             // With the older version, the type from the 256 by 256 group is missing from the set,
             // which leaves just the 16 by 16 pair.
             EXPECT_EQ(icnsTypes(out / "Out.icns"), (Names{"is32", "s8mk"}));
         },
         "10.3.9"},
        // ICO
        {"IcoLargeImagesAsPng",
         [] { return BQResourceContentArray{builtGroup(256, 256, {3})}; },
         {{"SaveFormatIco", true}, {"WindowsCompressPNG", true}, {"WindowsSaveBoth", true}},
         {"Warning: 256x256 images are written as PNG, which Windows XP cannot show; the option to also write an "
          "icon file without PNG serves it."},
         [](const Output& out) {
             // WindowsSaveBoth gives two files: Out_comp.ico holds the image as PNG, and Out.ico
             // holds it without PNG.
             EXPECT_EQ(out.files(), (Names{"Out.ico", "Out_comp.ico"}));
             const auto compressed = icoEntries(out / "Out_comp.ico");
             ASSERT_EQ(compressed.size(), 1u);
             EXPECT_TRUE(compressed[0].png);
             const auto plain = icoEntries(out / "Out.ico");
             ASSERT_EQ(plain.size(), 1u);
             EXPECT_FALSE(plain[0].png);
         }},
        {"IcoOversizeKept",
         [] {
             // 300 by 200 gets no per-size file, but the one-file icon keeps it along with the 32
             // by 32 group.
             return BQResourceContentArray{builtGroup(300, 200, {3}), builtGroup(32, 32, {3})};
         },
         {{"SaveFormatIco", true}, {"SaveFormatIcoType", 2}},
         {"Error: 300x200: above the 256x256 of Windows icons; no per-size file, and the one-file icon holds it "
          "(Normal state only) with a size other programs misread, unless the options leave out sizes over 256."},
         [](const Output& out) {
             EXPECT_EQ(out.files(), (Names{"Out.ico", "Out_32x32.ico"}));
             const auto entries = icoEntries(out / "Out.ico");
             ASSERT_EQ(entries.size(), 2u);
             // The entry's width reads back as 300 mod 256 = 44, while realWidth gives the true
             // 300.
             EXPECT_EQ(entries[0].width, 300u % 256) << "misread as 44 wide";
             EXPECT_EQ(entries[0].realWidth, 300u);
         }},
        {"IcoOversizeLeftOut",
         [] {
             // Same document as above. FilesIgnoreResources drops the 300 by 200 entry, so only
             // the 32 by 32 entry is left, and the report line is the same because it names both
             // outcomes.
             return BQResourceContentArray{builtGroup(300, 200, {3}), builtGroup(32, 32, {3})};
         },
         {{"SaveFormatIco", true}, {"SaveFormatIcoType", 2}, {"FilesIgnoreResources", true}},
         {"Error: 300x200: above the 256x256 of Windows icons; no per-size file, and the one-file icon holds it "
          "(Normal state only) with a size other programs misread, unless the options leave out sizes over 256."},
         [](const Output& out) {
             EXPECT_EQ(out.files(), (Names{"Out.ico", "Out_32x32.ico"}));
             const auto entries = icoEntries(out / "Out.ico");
             ASSERT_EQ(entries.size(), 1u);
             EXPECT_EQ(entries[0].realWidth, 32u);
         }},
        {"IcoNonStandardSizeWritten",
         [] { return BQResourceContentArray{builtGroup(128, 128, {3})}; },
         {{"SaveFormatIco", true}, {"SaveFormatIcoType", 2}},
         {"Warning: 128x128: not a standard Windows icon size; written (Normal state only), but Windows prefers the "
          "standard sizes."},
         [](const Output& out) {
             // 128 fits the entry's width field, so width and realWidth agree.
             EXPECT_EQ(out.files(), (Names{"Out.ico", "Out_128x128.ico"}));
             const auto entries = icoEntries(out / "Out.ico");
             ASSERT_EQ(entries.size(), 1u);
             EXPECT_EQ(entries[0].width, 128u);
             EXPECT_EQ(entries[0].realWidth, 128u);
         }},
        {"IcoOpenDropNotWritten",
         [] {
             // Two 32 by 32 groups, the second given the trailing 1. Each file has a single entry,
             // so that group is written to neither.
             return BQResourceContentArray{builtGroup(32, 32, {3}), builtGroup(32, 32, {3}, 1)};
         },
         {{"SaveFormatIco", true}, {"SaveFormatIcoType", 2}},
         {"Warning: 32x32: the Open/Drop state has no place in ICO files; not written."},
         [](const Output& out) {
             EXPECT_EQ(out.files(), (Names{"Out.ico", "Out_32x32.ico"}));
             EXPECT_EQ(icoEntries(out / "Out.ico").size(), 1u);
             EXPECT_EQ(icoEntries(out / "Out_32x32.ico").size(), 1u);
         }},
        {"IcoOneBitLeftOut",
         [] {
             // FilesIgnoreResources also drops 1-bit images, which leaves only the 32-bit entry.
             return BQResourceContentArray{builtGroup(32, 32, {3, 0})};
         },
         {{"SaveFormatIco", true}, {"FilesIgnoreResources", true}},
         {"Warning: 1-bit 32x32: not written, as the options leave out 1-bit images."},
         [](const Output& out) {
             const auto entries = icoEntries(out / "Out.ico");
             ASSERT_EQ(entries.size(), 1u);
             EXPECT_EQ(entries[0].bitCount, 32u);
         }},
        {"IcoOneBitWritten",
         [] {
             // With the default options the 1-bit entry is written, and it comes first of the two.
             return BQResourceContentArray{builtGroup(32, 32, {3, 0})};
         },
         {{"SaveFormatIco", true}},
         {"Error: 32x32: 1-bit images are written, but Windows seldom shows them; the options can leave them out."},
         [](const Output& out) {
             const auto entries = icoEntries(out / "Out.ico");
             ASSERT_EQ(entries.size(), 2u);
             EXPECT_EQ(entries[0].bitCount, 1u);
         }},
        // Images not built, in icon files and in image files
        {"UnbuiltSharedImage",
         [] { return BQResourceContentArray{unbuiltEightBit()}; },
         {{"SaveFormatIcns", true}, {"SaveFormatIco", true}, {"SaveFormatBmp", true}},
         {"Error: 32x32: the 8-bit image is on but not built; icon files leave it out, BMP, GIF, PNG and TIFF files "
          "take whatever pixels it holds."},
         [](const Output& out) {
             // The BMP is written as a per-size file even though there is only one group, and the
             // icon files hold only the 32-bit images.
             EXPECT_EQ(out.files(), (Names{"Out.icns", "Out.ico", "Out_32x32.bmp"}));
             EXPECT_EQ(icnsTypes(out / "Out.icns"), (Names{"il32", "l8mk"}));
             const auto entries = icoEntries(out / "Out.ico");
             ASSERT_EQ(entries.size(), 1u);
             EXPECT_EQ(entries[0].bitCount, 32u);
         }},
        {"UnbuiltImageWithoutPixels",
         [] { return BQResourceContentArray{emptyThirtyTwoBit()}; },
         {{"SaveFormatBmp", true}, {"SaveFormatPng", true}},
         {"Error: 16x16: the 32-bit image is on but not built; icon files leave it out, BMP, GIF, PNG and TIFF files "
          "take whatever pixels it holds."},
         [](const Output& out) { EXPECT_EQ(out.files(), (Names{"Out_16x16.bmp"})); }},
        // BMP, GIF, PNG
        {"ImageFilesLeaveOutOpenDrop",
         [] {
             // The 32 by 32 group is the one given the trailing 1, and it appears in none of the
             // three formats, so only the 16 by 16 files exist.
             return BQResourceContentArray{builtGroup(32, 32, {3, 2}, 1), builtGroup(16, 16, {3, 2})};
         },
         {{"SaveFormatBmp", true}, {"SaveFormatGif", true}, {"SaveFormatPng", true}},
         {"Warning: 32x32: the Open/Drop state has no place in BMP files; not written.",
          "Warning: 32x32: the Open/Drop state has no place in GIF files; not written.",
          "Warning: 32x32: the Open/Drop state has no place in PNG files; not written."},
         [](const Output& out) {
             EXPECT_EQ(out.files(), (Names{"Out_16x16.bmp", "Out_16x16.gif", "Out_16x16.png"}));
         }},
        {"NoEightBitImage",
         [] {
             // The 32 by 32 group lacks an 8-bit slot, so BMP and GIF get only the 16 by 16 files.
             return BQResourceContentArray{builtGroup(32, 32, {3}), builtGroup(16, 16, {2})};
         },
         {{"SaveFormatBmp", true}, {"SaveFormatGif", true}},
         {"Error: 32x32: BMP files are made from the 8-bit image, which is off; this size is not written.",
          "Error: 32x32: GIF files are made from the 8-bit image, which is off; this size is not written."},
         [](const Output& out) {
             EXPECT_EQ(out.files(), (Names{"Out_16x16.bmp", "Out_16x16.gif"}));
         }},
        {"NoThirtyTwoBitImage",
         [] {
             // The 32 by 32 group lacks a 32-bit slot. With the TIFF type set to 2, a multi-size
             // Out.tif is written beside the per-size files, holding one page.
             return BQResourceContentArray{builtGroup(32, 32, {2}), builtGroup(16, 16, {3})};
         },
         {{"SaveFormatPng", true}, {"SaveFormatTiff", true}, {"SaveFormatTiffType", 2}},
         {"Error: 32x32: PNG files are made from the 32-bit image, which is off; this size is not written.",
          "Error: 32x32: TIFF files are made from the 32-bit image, which is off; this size is not written."},
         [](const Output& out) {
             EXPECT_EQ(out.files(), (Names{"Out_16x16.png", "Out.tif", "Out_16x16.tif"}));
             EXPECT_EQ(tiffPages(out / "Out.tif"), 1);
         }},
        // TIFF
        {"TiffOpenDropOnlyInTheMultiSizeFile",
         [] {
             // The 32 by 32 group given the trailing 1 gets no per-size TIFF, but the multi-size
             // file holds both pages.
             return BQResourceContentArray{builtGroup(32, 32, {3}, 1), builtGroup(16, 16, {3})};
         },
         {{"SaveFormatTiff", true}, {"SaveFormatTiffType", 2}},
         {"Warning: 32x32: the Open/Drop state has no place in per-size TIFF files; not written to them, though the "
          "multi-size file takes it like any other size."},
         [](const Output& out) {
             EXPECT_EQ(out.files(), (Names{"Out.tif", "Out_16x16.tif"}));
             EXPECT_EQ(tiffPages(out / "Out.tif"), 2);
         }},
        {"TiffOptimisedScalesLeftOut",
         [] {
             // With FilesOptimizeResources, each width is divided by 32: 16 gives 0.50, which is
             // below 32; 48 gives 1.50, which is not whole; 160 gives 5.00, which is above 4. Only
             // the 32 by 32 page is left.
             return BQResourceContentArray{builtGroup(16, 16, {3}), builtGroup(32, 32, {3}), builtGroup(48, 48, {3}),
                                           builtGroup(160, 160, {3})};
         },
         {{"SaveFormatTiff", true}, {"FilesOptimizeResources", true}},
         {"Warning: 16x16: below 32x32 (factor 0.50); left out of the multi-size TIFF file.",
          "Warning: 48x48: factor 1.50 is not a whole number; left out of the multi-size TIFF file.",
          "Warning: 160x160: factor 5.00 is above 4; left out of the multi-size TIFF file."},
         [](const Output& out) { EXPECT_EQ(tiffPages(out / "Out.tif"), 1); }},
        {"TiffOtherProportionsLeftOut",
         [] {
             // 64 by 64 does not keep the 2:1 proportions of the 32 by 16 group named in the line,
             // so the multi-size file has one page.
             return BQResourceContentArray{builtGroup(32, 16, {3}), builtGroup(64, 64, {3})};
         },
         {{"SaveFormatTiff", true}},
         {"Error: 64x64: the proportions differ from those of 32x16; left out of the multi-size TIFF file."},
         [](const Output& out) { EXPECT_EQ(tiffPages(out / "Out.tif"), 1); }},
    };
    return table;
}

// Every line of every section, as the report pane shows them.
std::vector<std::string> reportLines(const BQResourceContentArray& document) {
    // Only replacements 1 and 3 of each section are read, and they are split on newlines so each
    // line can be matched whole.
    std::vector<std::string> lines;
    for (const ReportSection& section : buildReportSections(document, ReportOptions::read(settings()))) {
        const auto replacements = reportReplacements(section);
        for (const std::size_t list : {std::size_t{1}, std::size_t{3}}) {
            std::istringstream text(replacements[list].text);
            for (std::string line; std::getline(text, line);) lines.push_back(line);
        }
    }
    return lines;
}

// Lets gtest print a claim by its name in messages instead of as raw bytes.
void PrintTo(const Claim& claim, std::ostream* out) { *out << claim.name; }

class ReportClaims : public ::testing::TestWithParam<Claim> {};

TEST_P(ReportClaims, TheLineSaysWhatTheSaveWrites) {
    const Claim& claim = GetParam();
    test::EditorCoreEnvironment environment;
    // The report lines are compared with the shipped English texts, so the strings table must
    // load; the assertion stops the test if it does not.
    const auto strings = platform::StringsTable::loadFile(kResources / "strings" / "en.lproj" / "Localizable.strings");
    ASSERT_TRUE(strings);
    platform::setLocalizedStringsTable(std::make_shared<platform::StringsTable>(*strings));
    // Every format is switched off and the types, options and other keys are set to fixed values,
    // so that only the claim's own settings shape the report and the save.
    setAllSaveFormats(settings(), false);
    for (const char* key : {"SaveFormatMacType", "SaveFormatIcnsType", "SaveFormatIcoType", "SaveFormatTiffType"})
        environment.set(key, 0);
    for (const char* key : {"FilesIgnoreResources", "WindowsCompressPNG", "WindowsSaveBoth", "FilesOptimizeResources"})
        environment.set(key, false);
    environment.set("InterfaceVerifyType", 0);
    environment.set("FilesUnknownType", 1);
    // The claim's settings are applied last, so they override the values above.
    for (const auto& [key, value] : claim.settings) environment.set(key, value);

    BQResourceContentArray document = claim.document();
    const std::vector<std::string> lines = reportLines(document);
    // Each expected line must appear somewhere in the report; other lines may appear too.
    for (const std::string& line : claim.lines)
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << "no line \"" << line << "\"";

    const gw::testing::TemporaryFolder folder("gw-report-claims");
    // The version is set only for a claim that gives one, and it is unset right after the save so
    // it cannot reach later tests.
    if (claim.systemVersion) setenv("GW_SYSTEM_VERSION", claim.systemVersion, 1);
    // The save targets "Out Icons" in a temporary folder and returns a count, which must be above
    // zero.
    const std::int32_t count = saveIconSheetEnded(document, 1, (folder / "Out Icons").string(), settings());
    unsetenv("GW_SYSTEM_VERSION");
    ASSERT_GT(count, 0);
    // A count of one means the files were put beside the target, in the temporary folder itself;
    // more than one means they went into the "Out Icons" folder.
    claim.check({count == 1 ? folder.path() : folder / "Out Icons"});
}

// Each test is named after its claim, so every name must be a valid gtest name of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Claims, ReportClaims, ::testing::ValuesIn(claims()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gw::editor
