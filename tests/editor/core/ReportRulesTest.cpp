/*
 * Table-driven tests for the report builder and its helpers. Each case builds a fresh document
 * through a factory and runs `buildReportSections` with given options. Every message is flattened
 * by `describe` into a string, and the resulting sections are compared in order against the
 * expected header, errors and warnings. Separate tests check the token replacements for one
 * section, unformatted message text, and reading `ReportOptions` from the settings.
 */
#include <gtest/gtest.h>

#include <map>

#include "glyphwright/editor/core/ReportRules.hpp"
#include "glyphwright/platform/settings.hpp"
#include "support/EditorCoreTestSupport.hpp"

namespace gw::editor {
namespace {

using test::builtGroup;
using test::makeGroup;
using test::SlotSpec;

// "Key(1,2,text)" for a formatted message, "Key" alone for an unformatted one.
std::string describe(const ReportMessage& message) {
    // Unformatted messages compare by key only, so their arguments never reach the expected
    // strings.
    if (!message.formatted) return message.key;
    std::string text = message.key + "(";
    for (std::size_t i = 0; i < message.arguments.size(); ++i) {
        const auto& data = message.arguments[i].data();
        // The comma goes before every argument but the first, so one argument gives "Key(a)" and
        // none gives "Key()".
        text += i ? "," : "";
        // Doubles go through "%g" so that 1.5 reads "1.5" rather than "1.500000"; "%g" keeps six
        // significant digits, which is why small ratios appear as 0.000488296.
        if (std::holds_alternative<double>(data)) text += platform::formatString("%g", std::get<double>(data));
        else text += platform::formatWithArgs("%@", std::span(&message.arguments[i], 1));
    }
    // The closing parenthesis is added even when there are no arguments, matching expectations
    // such as "WarningIcnsVastorg()".
    return text + ")";
}

// One expected section: its header key plus the described errors and warnings, each list in the
// exact order the builder emits them.
struct ExpectedSection {
    std::string header;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};

// `name` becomes the test's suffix, so it must be unique within the table and a valid identifier.
struct ReportCase {
    const char* name;
    // The document is a factory, so groups are made only when the test body runs, after its
    // `EditorCoreEnvironment` exists, and each run gets new groups.
    std::function<BQResourceContentArray()> document;  // in table order
    ReportOptions options;
    // An empty list asserts that the builder returns no section at all.
    std::vector<ExpectedSection> sections;
};

// Aggregate initialisation fills `ReportOptions` in declaration order, so these parameters must
// stay in the order of its members.
ReportOptions type(std::int32_t verifyType, bool ignore = false, bool compress = false, bool optimize = false) {
    return {verifyType, ignore, compress, optimize};
}

// A group with the 32-bit slot on and built and the 1-bit slot as given.
std::shared_ptr<BQResourceContent> icon(std::int32_t size, bool oneBit = true, std::int32_t state = 0) {
    // As the expected messages read, the codes in these lists name slots as 3 for 32-bit, 2 for
    // 8-bit, 1 for 4-bit and 0 for 1-bit.
    return oneBit ? builtGroup(size, size, {3, 0}, state) : builtGroup(size, size, {3}, state);
}

const std::vector<ReportCase>& reportCases() {
    // Built once on first use; `ValuesIn` copies each case into the parameterised suite.
    static const std::vector<ReportCase> cases{
        {"EmptyDocumentAllFormats",
         [] { return BQResourceContentArray{}; },
         type(0),
         {{"FormatMac", {}, {}},
          {"FormatIcns", {}, {}},
          {"FormatIco", {}, {}},
          {"FormatFavicon", {"ErrorIcoMissingSmallFavorite"}, {"WarningIcoMissingLargeFavorite"}},
          {"FormatBmp", {}, {}},
          {"FormatGif", {}, {}},
          {"FormatPng", {}, {}},
          {"FormatTiff", {}, {}}}},
        {"EmptyDocumentIcoWithCompressedPng",
         [] { return BQResourceContentArray{}; },
         type(4, false, true),
         {{"FormatIco", {}, {"WarningIcoCompressPNG()"}}}},
        {"VerifyTypeOutsideTheTableGivesNoSection", [] { return BQResourceContentArray{icon(16)}; }, type(7), {}},
        {"NegativeVerifyType", [] { return BQResourceContentArray{icon(16)}; }, type(-1), {}},
        {"NonStandardIcoSizeIsSkipped",
         [] {
             // Groups of 20 by 20 get only the non-standard warning; the 4-bit slot present here
             // produces no message of its own.
             return BQResourceContentArray{builtGroup(20, 20, {3, 0, 1})};
         },
         type(4),
         {{"FormatIco", {}, {"WarningIcoNonStandard(20,20)"}}}},
        {"OversizedIcoGroups",
         [] {
             // Either dimension over the limit is enough, so 300 by 200 is reported alongside 300
             // by 300.
             return BQResourceContentArray{builtGroup(300, 300, {3}), builtGroup(300, 200, {3})};
         },
         type(4),
         {{"FormatIco", {"ErrorIcoMaxSize(300,300)", "ErrorIcoMaxSize(300,200)"}, {}}}},
        {"OpenDropIcoGroupGoesOnAfterItsStateWarning",
         [] {
             // State 1 gives the Open/Drop warning, yet the checks go on: the unbuilt 8-bit slot
             // and the built 1-bit slot still add their errors.
             return BQResourceContentArray{
                 makeGroup(48, 48, 1, {SlotSpec{3}, SlotSpec{2, {}, 0, 0, false}, SlotSpec{0}})};
         },
         type(4),
         {{"FormatIco",
           {"ErrorAllPreset(48,48,8-bit)", "ErrorIco1bit(48,48)"},
           {"WarningState(48,48,Open/Drop,ICO)", "WarningIcoXPOnly(48,48)"}}}},
        {"IgnoredOneBitIcoImages",
         [] { return BQResourceContentArray{icon(48)}; },
         type(4, true),
         {{"FormatIco", {}, {"WarningIcoIgnore(1-bit,48,48)", "WarningIcoXPOnly(48,48)"}}}},
        {"IcoFourBitAboveFortyEightAndToolbarSize",
         [] {
             // The 256 group draws both a 4-bit display error and a warning, while 24 by 24 is
             // flagged for its size alone.
             return BQResourceContentArray{builtGroup(256, 256, {3, 1}), builtGroup(24, 24, {3})};
         },
         type(4),
         {{"FormatIco",
           {"ErrorIcoBadDisplay(4-bit,256,256)", "ErrorIcoBadDisplayToolbar(24,24)"},
           {"WarningIcoLonghorn(256,256)"}}}},
        {"TwoIcnsGroupsOfFortyEightWarnOnce",
         [] {
             // Each 48 group lacking a 1-bit slot gets its own error, but the not-recommended
             // warning is emitted only once.
             return BQResourceContentArray{icon(48, false), icon(48, false)};
         },
         type(2),
         {{"FormatIcns", {"ErrorIcns1bit(48,48)", "ErrorIcns1bit(48,48)"}, {"WarningIcnsNotRecommended(48,48)"}}}},
        {"IcnsDepthRules",
         [] {
             // A 32 group without a 32-bit slot but with a 4-bit one warns twice, 20 by 20 cannot
             // be saved, and a 256 group adds one argument-less warning.
             return BQResourceContentArray{builtGroup(32, 32, {1, 0}), builtGroup(20, 20, {3}), icon(256)};
         },
         type(2),
         {{"FormatIcns",
           {},
           {"WarningIcns32bit(32,32)", "WarningIcns4bit(32,32)", "WarningIcnsNoSave(20,20)", "WarningIcnsVastorg()"}}}},
        {"MacLargeIconWithoutSixteen",
         [] {
             // A 128 group with 32 but no 16 draws the missing-smaller warning after the 128
             // warning.
             return BQResourceContentArray{icon(128), icon(32)};
         },
         type(1),
         {{"FormatMac", {}, {"WarningMacOS9(128,128)", "WarningMacMissingSmaller"}}}},
        {"MacLargeIconWithBothSmallerSizes",
         [] {
             // With both 32 and 16 present, only the per-group 128 warning remains.
             return BQResourceContentArray{icon(128), icon(32), icon(16)};
         },
         type(1),
         {{"FormatMac", {}, {"WarningMacOS9(128,128)"}}}},
        {"MacWithoutALargeIcon", [] { return BQResourceContentArray{icon(32)}; }, type(1), {{"FormatMac", {}, {}}}},
        {"MacRules",
         [] {
             // Errors come before warnings regardless of group order: the 16 group lacks a 1-bit
             // slot, and the 32 group's 32-bit slot is unbuilt.
             return BQResourceContentArray{icon(256), icon(16, false), builtGroup(20, 20, {3}),
                                           makeGroup(32, 32, 0, {SlotSpec{3, {}, 0, 0, false}, SlotSpec{0}})};
         },
         type(1),
         {{"FormatMac",
           {"ErrorMac1bit(16,16)", "ErrorAllPreset(32,32,32-bit)"},
           {"WarningMacOS9(256,256)", "WarningMacNoSave(20,20)"}}}},
        {"Favicon",
         [] {
             // No 16 group gives the error. The 32 group with a 32-bit slot and the 20 and 48
             // groups each warn. The large-favourite warning of the empty document disappears once
             // a 32 group exists.
             return BQResourceContentArray{icon(32, false), builtGroup(20, 20, {3}), builtGroup(48, 48, {3})};
         },
         type(5),
         {{"FormatFavicon",
           {"ErrorIcoMissingSmallFavorite"},
           {"WarningIcoIncluding32bitFavorite(32,32)", "WarningIcoFavorites(20,20)", "WarningIcoFavorites(48,48)"}}}},
        {"ImageFormatsOfAnOpenDropGroupWithoutItsEightBitSlot",
         [] { return BQResourceContentArray{icon(32, false, 1)}; },
         type(6),
         {{"FormatBmp", {"Error8bit(32,32,BMP)"}, {"WarningState(32,32,Open/Drop,BMP)"}},
          {"FormatGif", {"Error8bit(32,32,GIF)"}, {"WarningState(32,32,Open/Drop,GIF)"}},
          {"FormatPng", {}, {"WarningState(32,32,Open/Drop,PNG)"}},
          {"FormatTiff", {}, {"WarningStateTiff(32,32,Open/Drop,TIFF)"}}}},
        {"ImageFormatsWithUnbuiltSlots",
         [] {
             // BMP and GIF report the unbuilt 8-bit slot, while PNG and TIFF report the unbuilt
             // 32-bit slot.
             return BQResourceContentArray{
                 makeGroup(16, 16, 0, {SlotSpec{3, {}, 0, 0, false}, SlotSpec{2, {}, 0, 0, false}})};
         },
         type(6),
         {{"FormatBmp", {"ErrorAllPreset(16,16,8-bit)"}, {}},
          {"FormatGif", {"ErrorAllPreset(16,16,8-bit)"}, {}},
          {"FormatPng", {"ErrorAllPreset(16,16,32-bit)"}, {}},
          {"FormatTiff", {"ErrorAllPreset(16,16,32-bit)"}, {}}}},
        {"TiffOptimisedScales",
         [] {
             // Scales are taken against the 32 group: 48/32 = 1.5 warns, 128/32 = 4 passes, 160/32
             // = 5 is over the maximum, and 16/32 = 0.5 warns as a size.
             return BQResourceContentArray{icon(32), icon(48), icon(128), icon(160), icon(16)};
         },
         type(3, false, false, true),
         {{"FormatTiff",
           {},
           {"WarningTiffOptimizeScale(48,48,1.5)", "WarningTiffOptimizeMaximum(160,160,5)",
            "WarningTiffOptimizeSize(16,16,0.5)"}}}},
        {"TiffAspectAgainstTheSmallestArea",
         [] {
             // The last group takes part in the search without a 32-bit slot.
             return BQResourceContentArray{builtGroup(64, 32, {3}), builtGroup(32, 16, {3}), builtGroup(64, 64, {3}),
                                           builtGroup(32, 16, {2})};
         },
         type(3),
         {{"FormatTiff", {"ErrorTiffAspect(64,64,32,16)", "Error32bit(32,16,TIFF)"}, {}}}},
        {"TiffFirstOfEqualAreasIsTheReference",
         [] {
             // Both groups have area 512; the first one listed becomes the reference, so the
             // second is reported against 32 by 16.
             return BQResourceContentArray{builtGroup(32, 16, {3}), builtGroup(16, 32, {3})};
         },
         type(3),
         {{"FormatTiff", {"ErrorTiffAspect(16,32,32,16)"}, {}}}},
        {"TiffOptimisedWithoutAnyGroupOfThirtyTwo",
         [] { return BQResourceContentArray{builtGroup(16, 64, {3})}; },
         type(3, false, false, true),
         {{"FormatTiff", {}, {"WarningTiffOptimizeScale(16,64,0.000488296)"}}}},
    };
    // Returns the single static table; the reference stays valid for the whole run.
    return cases;
}

class ReportRulesTable : public ::testing::TestWithParam<ReportCase> {};

// Each parameter runs the builder once and compares sections by index.
TEST_P(ReportRulesTable, SectionsHoldTheExpectedMessagesInOrder) {
    // The environment must be created before `c.document()` runs, because the group factories
    // depend on it.
    const test::EditorCoreEnvironment environment;
    const ReportCase& c = GetParam();
    const auto sections = buildReportSections(c.document(), c.options);
    // A fatal assertion here stops the loop from indexing past the expected sections.
    ASSERT_EQ(sections.size(), c.sections.size());
    for (std::size_t i = 0; i < sections.size(); ++i) {
        std::vector<std::string> errors, warnings;
        for (const auto& m : sections[i].errors) errors.push_back(describe(m));
        for (const auto& m : sections[i].warnings) warnings.push_back(describe(m));
        EXPECT_EQ(sections[i].headerKey, c.sections[i].header);
        // The header is streamed with each failure so a mismatch names the section it came from.
        EXPECT_EQ(errors, c.sections[i].errors) << c.sections[i].header;
        EXPECT_EQ(warnings, c.sections[i].warnings) << c.sections[i].header;
    }
}

// Test names come from each case's `name` field instead of the default numeric index.
INSTANTIATE_TEST_SUITE_P(Cases, ReportRulesTable, ::testing::ValuesIn(reportCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The replacements come back in the fixed order [rt], [el], [ec], [wl], [wc]. Each message takes
// its own line with an "E: " prefix. The counts are decimal strings, and an empty list gives ">>
// no warnings".
TEST(ReportRules, ReplacementsFillTheTokensInOrderWithPrefixedLinesAndCounts) {
    const test::EditorCoreEnvironment environment;
    ReportSection section{"FormatIcns", {}, {}};
    section.errors.push_back({"ErrorAllPreset", {16, 16, std::string("8-bit")}, true});
    section.errors.push_back({"ErrorIco1bit", {16, 16}, true});
    const auto replacements = reportReplacements(section);
    const std::vector<std::pair<std::string, std::string>> expected{
        {"[rt]", "icns file"}, {"[el]", "E: 16x16: the 8-bit image is not built\nE: ErrorIco1bit\n"},
        {"[ec]", "2"},         {"[wl]", ">> no warnings\n"},
        {"[wc]", "0"},
    };
    ASSERT_EQ(replacements.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(replacements[i].token, expected[i].first);
        EXPECT_EQ(replacements[i].text, expected[i].second);
        // Only the "none" line of the empty warning list reads as plain text.
        EXPECT_EQ(replacements[i].plainColour, i == 3) << expected[i].first;
    }
    // Once the lists swap, the plain-colour flag follows them: the now-empty error list (index 1)
    // becomes plain and the warning list (index 3) does not.
    section.errors.clear();
    section.warnings.push_back({"WarningIcns4bit", {16, 16}, true});
    const auto swapped = reportReplacements(section);
    EXPECT_TRUE(swapped[1].plainColour);
    EXPECT_FALSE(swapped[3].plainColour);
}

TEST(ReportRules, UnformattedMessagesKeepTheirPercentSigns) {
    const test::EditorCoreEnvironment environment;
    // An unformatted message's text is returned with "%" untouched; only the formatted one fills
    // its placeholders.
    EXPECT_EQ(reportMessageText({"WarningMacMissingSmaller", {}, false}), "100% sure %d");
    EXPECT_EQ(reportMessageText({"ErrorAllPreset", {32, 16, std::string("4-bit")}, true}),
              "32x16: the 4-bit image is not built");
}

// Each settings key maps to one `ReportOptions` field; distinct values for each field show that
// none is read from the wrong key.
TEST(ReportRules, OptionsAreReadFromTheSettings) {
    test::EditorCoreEnvironment environment;
    environment.set("InterfaceVerifyType", 5);
    environment.set("FilesIgnoreResources", true);
    environment.set("WindowsCompressPNG", false);
    environment.set("FilesOptimizeResources", true);
    const ReportOptions options = ReportOptions::read(platform::Settings::shared());
    EXPECT_EQ(options.verifyType, 5);
    EXPECT_TRUE(options.ignoreResources);
    EXPECT_FALSE(options.compressPNG);
    EXPECT_TRUE(options.optimizeResources);
}

}  // namespace
}  // namespace gw::editor
