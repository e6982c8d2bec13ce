/*
 * Checks a preset's groups against the rules of each output format and gathers the findings as
 * localized message keys with their format arguments. Each builder walks the groups, reads their
 * size, state and depth slots, and fills one ReportSection with errors and warnings. Some builders
 * also add summary findings once the whole list has been seen. buildReportSections picks which
 * builders run from the verify-type setting. reportMessageText and reportReplacements then turn a
 * section into the text placed into a report template's placeholders.
 */
#include "glyphwright/editor/core/ReportRules.hpp"

#include <cmath>
#include <initializer_list>

#include "glyphwright/engine/IMResourceGroup.h"
#include "glyphwright/platform/settings.hpp"
#include "glyphwright/platform/strings_table.hpp"

namespace gw::editor {

namespace {

// The depths from the deepest: 32-bit, 8-bit, 4-bit, 1-bit.
constexpr std::array<std::int32_t, 4> kDeepestFirst{3, 2, 1, 0};

// A snapshot of one group: width, height, whether its state is 0, and the state's display name for
// messages.
struct GroupFacts {
    std::int32_t w;
    std::int32_t h;
    bool normal;
    std::string stateName;
};

GroupFacts factsOf(const BQResourceContent& group) {
    return {group.resourceWidth(), group.resourceHeight(), group.resourceState() == 0, group.resourceStateName()};
}

// Square and of a listed size: 32 by 32 passes for kMacSizes, while 32 by 16 and 64 by 64 fail.
bool isSquareOf(const GroupFacts& g, std::initializer_list<std::int32_t> sizes) {
    if (g.w != g.h) return false;
    for (const std::int32_t size : sizes)
        if (g.w == size) return true;
    return false;
}

bool isOneOf(std::int32_t value, std::initializer_list<std::int32_t> values) {
    for (const std::int32_t v : values)
        if (value == v) return true;
    return false;
}

bool slotIsOn(const BQDepthContent& slot) { return slot.resourceIsValid() != 0; }
// Whatever the writers leave out of an on slot is reported, a failed capture too.
bool slotIsUnbuilt(const BQDepthContent& slot) { return slotIsOn(slot) && !slot.hasWritableImage(); }
// A null depth name becomes an empty string, so message arguments never hold a null.
std::string depthName(const BQDepthContent& slot) { return slot.resourceDepthName() ? slot.resourceDepthName() : ""; }

// Marks the message for formatting with its arguments; unformatted keeps the localized text as it
// is.
ReportMessage message(const char* key, std::vector<platform::FormatArg> arguments = {}) {
    return {key, std::move(arguments), true};
}

ReportMessage unformatted(const char* key) { return {key, {}, false}; }

void addUnbuilt(ReportSection& section, const GroupFacts& g, const BQDepthContent& slot) {
    if (slotIsUnbuilt(slot)) section.errors.push_back(message("ErrorAllPreset", {g.w, g.h, depthName(slot)}));
}

constexpr std::initializer_list<std::int32_t> kMacSizes{16, 32, 48, 128, 256, 512};
constexpr std::initializer_list<std::int32_t> kIcoSizes{16, 24, 32, 48, 256};

// The size rule of the ICO and favicon sections; true when the group is skipped.
bool skipsIcoSize(ReportSection& section, const GroupFacts& g, const char* nonStandardKey) {
    // A size outside the list is always skipped, but only a side above 256 makes it an error. 300
    // by 300 is an error, 64 by 64 or 256 by 128 a warning under nonStandardKey.
    if (isSquareOf(g, kIcoSizes)) return false;
    if (g.w > 256 || g.h > 256) section.errors.push_back(message("ErrorIcoMaxSize", {g.w, g.h}));
    else section.warnings.push_back(message(nonStandardKey, {g.w, g.h}));
    return true;
}

void addState(ReportSection& section, const GroupFacts& g, const char* formatWord, const char* key = "WarningState") {
    // Only a group whose state is not 0 is reported, with the format word filling the message.
    if (!g.normal) section.warnings.push_back(message(key, {g.w, g.h, g.stateName, formatWord}));
}

// The 1-bit rules of the ICO and favicon sections.
void addIcoOneBit(ReportSection& section, const GroupFacts& g, const BQDepthContent& slot, std::int32_t depth,
                  const ReportOptions& options) {
    // Only the 1-bit slot, and only when it is on. The ignore-resources option turns the error
    // into a warning that names the depth.
    if (depth != 0 || !slotIsOn(slot)) return;
    if (options.ignoreResources) section.warnings.push_back(message("WarningIcoIgnore", {depthName(slot), g.w, g.h}));
    else section.errors.push_back(message("ErrorIco1bit", {g.w, g.h}));
}

void addIcoBadDisplay(ReportSection& section, const GroupFacts& g, const BQDepthContent& slot, std::int32_t depth) {
    // The 4-bit slot of a group larger than 48 in both sides is an error: 128 by 128 reports, 48
    // by 48 does not.
    if (depth == 1 && slotIsOn(slot) && g.w > 48 && g.h > 48)
        section.errors.push_back(message("ErrorIcoBadDisplay", {depthName(slot), g.w, g.h}));
}

// BMP, GIF and PNG: one slot, no size rule.
ReportSection buildImageSection(const BQResourceContentArray& groups, const char* headerKey, std::int32_t depth,
                                const char* formatWord, const char* missingKey) {
    // Every group is checked, with no size rule. The state warning comes first, then either a
    // missing-slot error or, for an on slot, the unbuilt check.
    ReportSection section{headerKey, {}, {}};
    for (const auto& group : groups) {
        const GroupFacts g = factsOf(*group);
        const auto slot = group->contentForDepth(depth);
        addState(section, g, formatWord);
        if (!slotIsOn(*slot)) section.errors.push_back(message(missingKey, {g.w, g.h, formatWord}));
        else addUnbuilt(section, g, *slot);
    }
    return section;
}

std::string linesOf(const std::vector<ReportMessage>& messages, const char* linePrefixKey, const char* summaryPrefixKey,
                    const char* noneKey) {
    std::string lines;
    // An empty list still yields one line, the summary prefix followed by the "none" text.
    // Otherwise each message gets its own prefixed line.
    if (messages.empty())
        return platform::LocalizedString(summaryPrefixKey) + platform::LocalizedString(noneKey) + "\n";
    const std::string prefix = platform::LocalizedString(linePrefixKey);
    for (const ReportMessage& m : messages) lines += prefix + reportMessageText(m) + "\n";
    return lines;
}

}  // namespace

ReportOptions ReportOptions::read(const platform::Settings& settings) {
    ReportOptions options;
    options.verifyType = settings.intValue("InterfaceVerifyType");
    options.ignoreResources = settings.boolValue("FilesIgnoreResources");
    options.compressPNG = settings.boolValue("WindowsCompressPNG");
    options.optimizeResources = settings.boolValue("FilesOptimizeResources");
    return options;
}

// Groups that are not a square Mac size are warned about and skipped, and do not count toward the
// sizes seen. Groups of 16, 32 and 48 need their 1-bit slot. With groups of 128 and 32 only, the
// closing warning appears because 16 is missing.
ReportSection buildReportMac(const BQResourceContentArray& groups) {
    ReportSection section{"FormatMac", {}, {}};
    bool saw128 = false, saw32 = false, saw16 = false;
    for (const auto& group : groups) {
        const GroupFacts g = factsOf(*group);
        if (!isSquareOf(g, kMacSizes)) {
            section.warnings.push_back(message("WarningMacNoSave", {g.w, g.h}));
            continue;
        }
        for (const std::int32_t depth : kDeepestFirst) {
            const auto slot = group->contentForDepth(depth);
            if (depth == 0 && !slotIsOn(*slot) && isOneOf(g.w, {16, 32, 48}))
                section.errors.push_back(message("ErrorMac1bit", {g.w, g.h}));
            addUnbuilt(section, g, *slot);
        }
        if (g.w > 48) section.warnings.push_back(message("WarningMacOS9", {g.w, g.h}));
        saw128 = saw128 || g.w == 128;
        saw32 = saw32 || g.w == 32;
        saw16 = saw16 || g.w == 16;
    }
    if (saw128 && (!saw32 || !saw16)) section.warnings.push_back(unformatted("WarningMacMissingSmaller"));
    return section;
}

// The 48-by-48 and larger-than-128 findings are gathered over all on slots and reported once each
// after the loop, not per group. A 4-bit slot that is on and a 32-bit slot that is off are each
// warned about per group.
ReportSection buildReportIcns(const BQResourceContentArray& groups) {
    ReportSection section{"FormatIcns", {}, {}};
    bool uses48 = false, usesLarge = false;
    for (const auto& group : groups) {
        const GroupFacts g = factsOf(*group);
        if (!isSquareOf(g, kMacSizes)) {
            section.warnings.push_back(message("WarningIcnsNoSave", {g.w, g.h}));
            continue;
        }
        for (const std::int32_t depth : kDeepestFirst) {
            const auto slot = group->contentForDepth(depth);
            const bool on = slotIsOn(*slot);
            if (depth == 0 && !on && isOneOf(g.w, {16, 32, 48}))
                section.errors.push_back(message("ErrorIcns1bit", {g.w, g.h}));
            if (depth == 1 && on) section.warnings.push_back(message("WarningIcns4bit", {g.w, g.h}));
            if (depth == 3 && !on) section.warnings.push_back(message("WarningIcns32bit", {g.w, g.h}));
            if (on && g.w == 48 && g.h == 48) uses48 = true;
            if (on && g.w > 128 && g.h > 128) usesLarge = true;
            addUnbuilt(section, g, *slot);
        }
    }
    if (uses48) section.warnings.push_back(message("WarningIcnsNotRecommended", {48, 48}));
    if (usesLarge) section.warnings.push_back(message("WarningIcnsVastorg"));
    return section;
}

ReportSection buildReportIco(const BQResourceContentArray& groups, const ReportOptions& options) {
    ReportSection section{"FormatIco", {}, {}};
    // Given once when the option is set, even if there are no groups.
    if (options.compressPNG) section.warnings.push_back(message("WarningIcoCompressPNG"));
    for (const auto& group : groups) {
        const GroupFacts g = factsOf(*group);
        if (skipsIcoSize(section, g, "WarningIcoNonStandard")) continue;
        addState(section, g, "ICO");
        for (const std::int32_t depth : kDeepestFirst) {
            const auto slot = group->contentForDepth(depth);
            addIcoOneBit(section, g, *slot, depth, options);
            addIcoBadDisplay(section, g, *slot, depth);
            addUnbuilt(section, g, *slot);
        }
        // Only square listed sizes reach here, so 24 means 24 by 24; that size is an error, while
        // 48 and 256 only warn.
        if (g.w == 24) section.errors.push_back(message("ErrorIcoBadDisplayToolbar", {24, g.h}));
        if (g.w == 48) section.warnings.push_back(message("WarningIcoXPOnly", {48, g.h}));
        if (g.w == 256) section.warnings.push_back(message("WarningIcoLonghorn", {256, g.h}));
    }
    return section;
}

// Sizes outside the ICO list are skipped under the favorites key before the per-group rules.
// Listed sizes other than 16 and 32 get the same key again after their slots are checked, so 48 by
// 48 passes the size rule and is still warned about.
ReportSection buildReportFavicon(const BQResourceContentArray& groups, const ReportOptions& options) {
    ReportSection section{"FormatFavicon", {}, {}};
    bool saw32 = false, saw16 = false;
    for (const auto& group : groups) {
        const GroupFacts g = factsOf(*group);
        if (skipsIcoSize(section, g, "WarningIcoFavorites")) continue;
        addState(section, g, "ICO");
        for (const std::int32_t depth : kDeepestFirst) {
            const auto slot = group->contentForDepth(depth);
            addIcoOneBit(section, g, *slot, depth, options);
            if (depth == 3 && slotIsOn(*slot) && isOneOf(g.w, {16, 32}))
                section.warnings.push_back(message("WarningIcoIncluding32bitFavorite", {g.w, g.h}));
            addIcoBadDisplay(section, g, *slot, depth);
            addUnbuilt(section, g, *slot);
        }
        if (g.w == 24) section.errors.push_back(message("ErrorIcoBadDisplayToolbar", {24, g.h}));
        if (!isOneOf(g.w, {16, 32})) section.warnings.push_back(message("WarningIcoFavorites", {g.w, g.h}));
        saw32 = saw32 || g.w == 32;
        saw16 = saw16 || g.w == 16;
    }
    // Skipped groups do not count, so an empty list, or one with no valid 32 and 16 groups, gets
    // both findings; a missing 16 is an error, a missing 32 only a warning.
    if (!saw32) section.warnings.push_back(unformatted("WarningIcoMissingLargeFavorite"));
    if (!saw16) section.errors.push_back(unformatted("ErrorIcoMissingSmallFavorite"));
    return section;
}

ReportSection buildReportBmp(const BQResourceContentArray& groups) {
    // BMP and GIF need the 8-bit slot (depth 2), PNG the 32-bit one (depth 3).
    return buildImageSection(groups, "FormatBmp", 2, "BMP", "Error8bit");
}

ReportSection buildReportGif(const BQResourceContentArray& groups) {
    return buildImageSection(groups, "FormatGif", 2, "GIF", "Error8bit");
}

ReportSection buildReportPng(const BQResourceContentArray& groups) {
    return buildImageSection(groups, "FormatPng", 3, "PNG", "Error32bit");
}

ReportSection buildReportTiff(const BQResourceContentArray& groups, const ReportOptions& options) {
    ReportSection section{"FormatTiff", {}, {}};
    // The reference size: the smallest area, the first of equal areas.
    std::int32_t referenceWidth = 32767, referenceHeight = 32767;
    std::int64_t referenceArea = 2147483647;
    for (const auto& group : groups) {
        const std::int32_t w = IMResourceGroupWidth(group->groupId());
        const std::int32_t h = IMResourceGroupHeight(group->groupId());
        // With the optimize option only groups of at least 32 in both sides may be the reference.
        // If none qualify, the reference stays 32767 by 32767.
        if (options.optimizeResources && !(w >= 32 && h >= 32)) continue;
        const std::int64_t area = std::int64_t{w} * h;
        if (area < referenceArea) {
            referenceArea = area;
            referenceWidth = w;
            referenceHeight = h;
        }
    }
    for (const auto& group : groups) {
        const GroupFacts g = factsOf(*group);
        // Single precision, as the writer computes it.
        const float fx = static_cast<float>(g.w) / static_cast<float>(referenceWidth);
        const float fy = static_cast<float>(g.h) / static_cast<float>(referenceHeight);
        // The multi-size TIFF takes every state; only the per-size files leave it out.
        addState(section, g, "TIFF", "WarningStateTiff");
        if (options.optimizeResources) {
            const char* skipKey = nullptr;
            // The size skip needs both sides under 32, so 16 by 64 is not skipped here but goes on
            // to the scale test.
            if (g.w < 32 && g.h < 32) skipKey = "WarningTiffOptimizeSize";
            else if (fx != std::floor(fx)) skipKey = "WarningTiffOptimizeScale";
            else if (fx > 4.0f) skipKey = "WarningTiffOptimizeMaximum";
            if (skipKey) {
                section.warnings.push_back(message(skipKey, {g.w, g.h, static_cast<double>(fx)}));
                continue;
            }
        }
        const auto slot = group->contentForDepth(3);
        if (!slotIsOn(*slot)) {
            section.errors.push_back(message("Error32bit", {g.w, g.h, "TIFF"}));
            continue;
        }
        // Unequal scales mean a different shape from the reference: 64 by 32 against 32 by 32
        // gives 2 and 1, an error.
        if (fx != fy) section.errors.push_back(message("ErrorTiffAspect", {g.w, g.h, referenceWidth, referenceHeight}));
        addUnbuilt(section, g, *slot);
    }
    return section;
}

std::vector<ReportSection> buildReportSections(const BQResourceContentArray& groups, const ReportOptions& options) {
    // 0 runs all eight builders in a fixed order, 1 to 5 one format each, and 6 the four image
    // formats. Any other value yields no sections.
    switch (options.verifyType) {
        case 0:
            return {buildReportMac(groups),          buildReportIcns(groups),
                    buildReportIco(groups, options), buildReportFavicon(groups, options),
                    buildReportBmp(groups),          buildReportGif(groups),
                    buildReportPng(groups),          buildReportTiff(groups, options)};
        case 1:
            return {buildReportMac(groups)};
        case 2:
            return {buildReportIcns(groups)};
        case 3:
            return {buildReportTiff(groups, options)};
        case 4:
            return {buildReportIco(groups, options)};
        case 5:
            return {buildReportFavicon(groups, options)};
        case 6:
            return {buildReportBmp(groups), buildReportGif(groups), buildReportPng(groups),
                    buildReportTiff(groups, options)};
        default:
            return {};
    }
}

std::string reportMessageText(const ReportMessage& message) {
    const std::string text = platform::LocalizedString(message.key);
    if (!message.formatted) return text;
    return platform::formatWithArgs(text, message.arguments);
}

// Five template placeholders: the section title, the error and warning lines, and their counts as
// decimal text. The list entries also carry a flag that is true when that list is empty.
std::array<ReportReplacement, 5> reportReplacements(const ReportSection& section) {
    return {{
        {"[rt]", platform::LocalizedString(section.headerKey)},
        {"[el]", linesOf(section.errors, "ErrorAllLinePrefix", "ErrorAllSummaryPrefix", "ErrorAllNone"),
         section.errors.empty()},
        {"[ec]", platform::formatString("%d", static_cast<std::int32_t>(section.errors.size()))},
        {"[wl]", linesOf(section.warnings, "WarningAllLinePrefix", "WarningAllSummaryPrefix", "WarningAllNone"),
         section.warnings.empty()},
        {"[wc]", platform::formatString("%d", static_cast<std::int32_t>(section.warnings.size()))},
    }};
}

}  // namespace gw::editor
