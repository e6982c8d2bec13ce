#pragma once
// The report pane's rich text: every section is a fresh copy of the template
// "Report.html" whose tokens are replaced in order, each replacement taking
// the character format of its token's first character (a "none" line
// without the token's colour, so it reads as plain text).

#include <QString>
#include <array>
#include <vector>

#include "glyphwright/editor/core/ReportRules.hpp"

class QTextDocument;
class QTextDocumentFragment;

namespace gw::editor {

// A template for when "Report.html" cannot be read: the five tokens in plain text.
QString fallbackReportTemplate();

// Fills one copy of the template (HTML) and appends it to the report. A
// token that the template lacks is skipped; the text around it stays.
void appendReportSection(QTextDocument& report, const QString& templateHtml,
                         const std::array<ReportReplacement, 5>& replacements);
// The same from the template read once: parsing its styles is the slow part.
void appendReportSection(QTextDocument& report, const QTextDocumentFragment& templateCopy,
                         const std::array<ReportReplacement, 5>& replacements);

// The whole report of the sections, each from its own copy of the template.
void buildReportDocument(QTextDocument& report, const QString& templateHtml,
                         const std::vector<ReportSection>& sections);

}  // namespace gw::editor
