/*
 * Tests the output naming and colour-table helpers. nameForOutput counts the files a save would
 * write from the ticked formats, the per-type count settings and the built slots of each group. It
 * proposes a file name with one extension for one file, or a folder name ending in " Icons" for
 * several. baseNameForFileName strips what an earlier proposal added, so the name can be redone as
 * ticks change. setOutputColorTableFor gives every slot a colour type and table for Mac or Windows
 * output, and fileExistsWithBase looks in a folder for earlier output with a given base name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "glyphwright/editor/core/OutputNaming.hpp"
#include "glyphwright/engine/IMColorTables.hpp"
#include "glyphwright/engine/IMResourceGroup.h"
#include "glyphwright/testing/temporary_folder.hpp"
#include "support/EditorCoreTestSupport.hpp"

namespace gw::editor {
namespace {

using test::builtGroup;
using test::makeGroup;
using test::SlotSpec;

// One row of the count table: the name field's text is reduced with baseNameForFileName before
// counting, and the result is compared with count and proposed.
struct CountCase {
    const char* name;
    SaveFormats formats;
    SaveCountSettings settings;
    std::function<BQResourceContentArray()> document;
    const char* typedName;  // what stands in the panel's name field
    std::int32_t count;
    const char* proposed;
};

// Sets one format through a pointer to a bool member and leaves every other format false.
SaveFormats only(bool SaveFormats::*format) {
    SaveFormats formats;
    formats.*format = true;
    return formats;
}

// As the cases below show, the icns, ico and tiff settings are 0 for one file, 1 for one per group
// and 2 for both. twins fills both twin flags, and ico needs both of them set.
SaveCountSettings types(std::int32_t icns, std::int32_t ico, std::int32_t tiff, bool twins = false) {
    return {icns, ico, tiff, twins, twins};
}

// Two built groups, 32 by 32 and 16 by 16, with a depth-3 slot each.
BQResourceContentArray twoNormal32() { return {builtGroup(32, 32, {3}), builtGroup(16, 16, {3})}; }

const std::vector<CountCase>& countCases() {
    static const std::vector<CountCase> cases{
        {"NothingTicked", {}, {}, twoNormal32, "Foo", 0, "Foo"},
        {"IcnsOneFile", only(&SaveFormats::icns), {}, twoNormal32, "Foo", 1, "Foo.icns"},
        {"TypedIcnsNamePlusPngWithTwoGroups",
         {false, true, false, false, false, true, false},
         {},
         twoNormal32,
         "Foo.icns",
         3,
         "Foo Icons"},
        {"IcoOneFileWithItsCompressedTwin", only(&SaveFormats::ico), types(0, 0, 0, true), twoNormal32, "Foo", 2,
         "Foo Icons"},
        {"IcoTwinNeedsBothSettings", only(&SaveFormats::ico), {0, 0, 0, true, false}, twoNormal32, "Foo", 1, "Foo.ico"},
        {"BmpOnly",
         only(&SaveFormats::bmp),
         {},
         [] {
             return BQResourceContentArray{builtGroup(32, 32, {3, 2})};
         },
         "Foo",
         1,
         "Foo.bmp"},
        {"MacOnlyHasNoExtension", only(&SaveFormats::mac), {}, twoNormal32, "Foo", 1, "Foo"},
        {"IcnsPerGroupCountsSquareIconSizesOnly", only(&SaveFormats::icns), types(1, 0, 0),
         [] {
             // Only the 16 by 16 group counts for per-group icns: 24 by 24 adds nothing, and 32 by
             // 16 is not square.
             return BQResourceContentArray{builtGroup(16, 16, {3}), builtGroup(24, 24, {3}), builtGroup(32, 16, {3})};
         },
         "Foo", 1, "Foo.icns"},
        {"IcnsBothAddsTheOneFile", only(&SaveFormats::icns), types(2, 0, 0),
         [] {
             // Both icns modes: one file for each of the two square groups plus the one file, 3 in
             // all.
             return BQResourceContentArray{builtGroup(16, 16, {3}), builtGroup(512, 512, {0})};
         },
         "Foo", 3, "Foo Icons"},
        {"OpenDropCountsForIcnsPerGroup", only(&SaveFormats::icns), types(1, 0, 0),
         [] {
             // builtGroup's fourth argument sets the group state to 1; per-group icns still counts
             // such a group.
             return BQResourceContentArray{builtGroup(32, 32, {3, 2}, 1)};
         },
         "Foo", 1, "Foo.icns"},
        {"OpenDropNeverCountsForWindowsOrImages",
         {false, false, true, true, true, true, true},
         types(0, 1, 1),
         [] {
             // The same state-1 group gives no files in the Windows and image formats.
             return BQResourceContentArray{builtGroup(32, 32, {3, 2}, 1)};
         },
         "Foo",
         0,
         "Foo"},
        {"UnbuiltSlotsAddNothing",
         {false, true, true, true, true, true, true},
         types(1, 1, 1),
         [] {
             // Slots that are switched on but not built give no files in any format.
             return BQResourceContentArray{
                 makeGroup(32, 32, 0, {SlotSpec{3, {}, 0, 0, false}, SlotSpec{2, {}, 0, 0, false}})};
         },
         "Foo",
         0,
         "Foo"},
        {"TiffOneFileWithoutAny32BitImage",
         only(&SaveFormats::tiff),
         {},
         [] { return BQResourceContentArray{builtGroup(32, 32, {2})}; },
         "Foo",
         1,
         "Foo.tif"},
        {"TiffBoth", only(&SaveFormats::tiff), types(0, 0, 2), twoNormal32, "Foo", 3, "Foo Icons"},
        {"IcoPerGroupWithTwinsOnlyAt256", only(&SaveFormats::ico), types(0, 1, 0, true),
         [] {
             // Three groups give three files; going by the case name, the compressed twin is added
             // only for the 256 by 256 group.
             return BQResourceContentArray{builtGroup(256, 256, {3}), builtGroup(16, 16, {3}),
                                           builtGroup(512, 512, {3})};
         },
         "Foo", 3, "Foo Icons"},
        {"IcoBothWithTwins", only(&SaveFormats::ico), types(0, 2, 0, true),
         [] { return BQResourceContentArray{builtGroup(256, 256, {3})}; }, "Foo", 4, "Foo Icons"},
        {"GifAndPngCountTheirDepths",
         {false, false, false, false, true, true, false},
         {},
         [] {
             return BQResourceContentArray{builtGroup(32, 32, {2}), builtGroup(16, 16, {3})};
         },
         "Foo",
         2,
         "Foo Icons"},
        {"TypeOutsideTheRangeIsOneFile", only(&SaveFormats::icns), types(7, 0, 0), twoNormal32, "Foo", 1, "Foo.icns"},
        {"FolderNameTypedBack", only(&SaveFormats::icns), {}, twoNormal32, "Foo Icons", 1, "Foo.icns"},
    };
    return cases;
}

class OutputCountTable : public ::testing::TestWithParam<CountCase> {};

TEST_P(OutputCountTable, CountsFilesAndProposesTheName) {
    const test::EditorCoreEnvironment environment;
    const CountCase& c = GetParam();
    // The typed name is reduced to its base first, so a typed "Foo.icns" or "Foo Icons" counts as
    // "Foo".
    const OutputName output = nameForOutput(baseNameForFileName(c.typedName), c.formats, c.settings, c.document());
    EXPECT_EQ(output.fileCount, c.count);
    EXPECT_EQ(output.name, c.proposed);
}

// Names each instance after its case, so a failure names its row.
INSTANTIATE_TEST_SUITE_P(Cases, OutputCountTable, ::testing::ValuesIn(countCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OutputNaming, BaseNamesComeBackFromTypedNames) {
    const test::EditorCoreEnvironment environment;
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Foo Icons", "Foo"}, {"Foo.icns", "Foo"},    {"Foo.bar Icons", "Foo.bar"},
        {"a.b.c", "a.b"},     {"Foo", "Foo"},         {"Icons Icons", "Icons"},
        {" Icons", ""},       {".hidden", ".hidden"}, {"Foo Icons.ico", "Foo Icons"},
    };
    // Only one trailing part is removed: "Foo Icons.ico" loses just its extension, "a.b.c" keeps
    // "a.b", and a leading dot is not taken as an extension.
    for (const auto& [typed, base] : cases) EXPECT_EQ(baseNameForFileName(typed), base) << typed;
    // Ticking formats back and forth never piles up suffixes or extensions.
    std::string name = "Foo";
    // Each round adds an extension, then the folder suffix, to the base of the last result; the
    // base strips exactly what was added, so three rounds end where one does.
    for (int round = 0; round < 3; ++round) {
        name = baseNameForFileName(name) + ".ico";
        name = baseNameForFileName(name) + " Icons";
    }
    EXPECT_EQ(name, "Foo Icons");
}

TEST(OutputNaming, SummaryAndButtonFollowTheCount) {
    const test::EditorCoreEnvironment environment;
    // From two files on, the summary says the save writes a folder.
    EXPECT_EQ(saveSummaryForCount(0).text, "No files.");
    EXPECT_FALSE(saveSummaryForCount(0).savesFolder);
    EXPECT_EQ(saveSummaryForCount(1).text, "1 file.");
    EXPECT_FALSE(saveSummaryForCount(1).savesFolder);
    EXPECT_EQ(saveSummaryForCount(2).text, "2 files.");
    EXPECT_TRUE(saveSummaryForCount(2).savesFolder);
}

// Copies a slot's colour table as count RGB triplets, or gives an empty vector when the slot has
// no table.
std::vector<std::uint8_t> tableOf(const BQResourceContent& group, std::int32_t depth) {
    const std::uint8_t* colors = IMResourceColors(group.groupId(), depth);
    const std::int32_t count = IMResourceNumColors(group.groupId(), depth);
    return colors ? std::vector<std::uint8_t>(colors, colors + count * 3) : std::vector<std::uint8_t>{};
}

// Copies a fixed table of the given number of RGB entries, for comparison with tableOf.
std::vector<std::uint8_t> fixed(const std::uint8_t* table, std::size_t entries) { return {table, table + entries * 3}; }

TEST(OutputColorTables, EachOutputGivesEverySlotItsPlatformsTypeAndTable) {
    struct Case {
        std::int32_t output;
        std::int32_t windowsColorTable;
        std::int32_t eightBitType;
        std::int32_t smallType;
    };
    // Mac output gives Mac tables at every depth. Windows output gives Windows tables for the
    // 4-bit and 1-bit slots, and windowsColorTable picks the 8-bit type: 0 adaptive, 2 Mac, and 1
    // or any other value Windows.
    const std::vector<Case> cases{
        {kOutputMac, 0, kIMColorTypeMac, kIMColorTypeMac},
        {kOutputWindows, 0, kIMColorTypeAdaptive, kIMColorTypeWindows},
        {kOutputWindows, 1, kIMColorTypeWindows, kIMColorTypeWindows},
        {kOutputWindows, 2, kIMColorTypeMac, kIMColorTypeWindows},
        {kOutputWindows, 9, kIMColorTypeWindows, kIMColorTypeWindows},
        {2, 2, kIMColorTypeMac, kIMColorTypeWindows},  // any non-zero output is Windows output
    };
    const test::EditorCoreEnvironment environment;
    for (const Case& c : cases) {
        // The second group's 4-bit slot is a clone: it counts with the 8-bit pixels it shares.
        const BQResourceContentArray document{
            builtGroup(16, 16, {3, 2, 1, 0}, 1),
            makeGroup(32, 32, 0, {SlotSpec{2}, SlotSpec{1, {}, 0, 0, true, true}}),
        };
        // A return of 0 is success; every group, the one with the clone included, is then checked.
        ASSERT_EQ(setOutputColorTableFor(document, c.output, c.windowsColorTable), 0);
        for (const auto& group : document) {
            IMResourceGroup* id = group->groupId();
            EXPECT_EQ(IMResourceColorType(id, 2), c.eightBitType) << c.output << "/" << c.windowsColorTable;
            EXPECT_EQ(IMResourceColorType(id, 1), c.smallType);
            const bool mac = c.smallType == kIMColorTypeMac;
            EXPECT_EQ(tableOf(*group, 1), fixed(mac ? engine::Mac4Bit : engine::Win4Bit, 16));
            // An adaptive table is checked only for its size of 256 entries.
            if (c.eightBitType != kIMColorTypeAdaptive)
                EXPECT_EQ(tableOf(*group, 2),
                          fixed(c.eightBitType == kIMColorTypeMac ? engine::Mac8Bit : engine::Win8Bit, 256));
            else EXPECT_EQ(tableOf(*group, 2).size(), 256u * 3);
        }
        // Only the first group has a 1-bit slot, so only its table is checked.
        EXPECT_EQ(tableOf(*document[0], 0),
                  fixed(c.smallType == kIMColorTypeMac ? engine::Mac1Bit : engine::Win1Bit, 2));
        // No output choice writes any log line.
        EXPECT_TRUE(environment.logLines().empty());
    }
}

TEST(OutputColorTables, SlotsWithoutPixelsAndTheirTablesAreLeftAsTheyWere) {
    const test::EditorCoreEnvironment environment;
    auto group = makeGroup(16, 16, 0, {SlotSpec{3}});
    // Marking depth 2 as a valid clone and removing depth 3 leaves no pixels at depth 2, as the
    // ASSERT below checks.
    group->contentForDepth(2)->setResourceIsValid(true);  // a clone of nothing: no pixels
    IMSetResourceIsClone(group->groupId(), 2, 0);
    IMRemoveResource(group->groupId(), 3);
    ASSERT_EQ(IMResourcePixels(group->groupId(), 2), nullptr);
    // The call still succeeds; the slot keeps its Mac type and gets no table, even for Windows
    // output.
    ASSERT_EQ(setOutputColorTableFor({group}, kOutputWindows, 1), 0);
    EXPECT_EQ(IMResourceColorType(group->groupId(), 2), kIMColorTypeMac);
    EXPECT_EQ(IMResourceColors(group->groupId(), 2), nullptr);
}

TEST(OutputNaming, FileExistsWithBaseMatchesTheStartOfTheNameAndTheExactExtension) {
    testing::TemporaryFolder folder("gw-naming");
    folder.write("FOO_16x16.png", std::string("x"));
    folder.write("other.ico", std::string("x"));
    const std::string path = folder.path().string();
    // The base is matched against the start of the file name regardless of case, so "foo" finds
    // "FOO_16x16.png", but extensions must match exactly.
    EXPECT_TRUE(fileExistsWithBase("foo", path, {"bmp", "png"}));
    EXPECT_FALSE(fileExistsWithBase("foo", path, {"PNG"}));
    EXPECT_FALSE(fileExistsWithBase("OO", path, {"png"})) << "the match starts at the first character";
    EXPECT_TRUE(fileExistsWithBase("oth", path, {"ico"}));
    // An empty extension list or a missing folder finds nothing.
    EXPECT_FALSE(fileExistsWithBase("foo", path, {}));
    EXPECT_FALSE(fileExistsWithBase("foo", path + "/missing", {"png"}));
}

}  // namespace
}  // namespace gw::editor
