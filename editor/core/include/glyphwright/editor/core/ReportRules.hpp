#pragma once
// The verification report's rules: for each output format, the errors and
// warnings that the document would meet, as message keys with their
// arguments. The rules restate the writers' limits for the user; they never
// call a writer and never change the document. Rendering the sections into
// the rich-text template is the window's work; the texts that replace the
// template's tokens are made here.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "glyphwright/documents/BQResourceContent.hpp"
#include "glyphwright/platform/format.hpp"

namespace gw::platform {
class Settings;
}

namespace gw::editor {

// A key of the strings table used as a format for its arguments, or, when
// not formatted, shown as its plain text.
struct ReportMessage {
    std::string key;
    std::vector<platform::FormatArg> arguments;
    bool formatted = true;
};

// One section: the header key and the messages in the order the rules
// produced them.
struct ReportSection {
    std::string headerKey;
    std::vector<ReportMessage> errors;
    std::vector<ReportMessage> warnings;
};

struct ReportOptions {
    std::int32_t verifyType = 0;     // InterfaceVerifyType
    bool ignoreResources = false;    // FilesIgnoreResources
    bool compressPNG = false;        // WindowsCompressPNG
    bool optimizeResources = false;  // FilesOptimizeResources

    static ReportOptions read(const platform::Settings& settings);
};

// The sections of the verify type, each built from the groups in the order
// the resource table shows them; none for a type outside 0 to 6.
std::vector<ReportSection> buildReportSections(const BQResourceContentArray& tableOrder, const ReportOptions& options);

ReportSection buildReportMac(const BQResourceContentArray& tableOrder);
ReportSection buildReportIcns(const BQResourceContentArray& tableOrder);
ReportSection buildReportIco(const BQResourceContentArray& tableOrder, const ReportOptions& options);
ReportSection buildReportFavicon(const BQResourceContentArray& tableOrder, const ReportOptions& options);
ReportSection buildReportBmp(const BQResourceContentArray& tableOrder);
ReportSection buildReportGif(const BQResourceContentArray& tableOrder);
ReportSection buildReportPng(const BQResourceContentArray& tableOrder);
ReportSection buildReportTiff(const BQResourceContentArray& tableOrder, const ReportOptions& options);

// The message as the user reads it.
std::string reportMessageText(const ReportMessage& message);

// A template token and the text that replaces it.
struct ReportReplacement {
    std::string token;
    std::string text;
    // The "none" line of an empty list: it reports nothing wrong, so it is
    // drawn in the report's plain text colour rather than its token's.
    bool plainColour = false;
};

// The five replacements of one section, in the order they are made:
// [rt], [el], [ec], [wl], [wc].
std::array<ReportReplacement, 5> reportReplacements(const ReportSection& section);

}  // namespace gw::editor
