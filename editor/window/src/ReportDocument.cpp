#include "ReportDocument.hpp"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace gw::editor {

QString fallbackReportTemplate() {
    return QStringLiteral("<p><b>[rt]</b></p><p>[el]</p><p>[ec]</p><p>[wl]</p><p>[wc]</p>");
}

void appendReportSection(QTextDocument& report, const QString& templateHtml,
                         const std::array<ReportReplacement, 5>& replacements) {
    QTextDocument templateDocument;
    templateDocument.setHtml(templateHtml);
    appendReportSection(report, QTextDocumentFragment(&templateDocument), replacements);
}

void appendReportSection(QTextDocument& report, const QTextDocumentFragment& templateCopy,
                         const std::array<ReportReplacement, 5>& replacements) {
    QTextCursor end(&report);
    end.movePosition(QTextCursor::End);
    // A new paragraph, so that the copy's first one does not run on from the last section.
    if (!report.isEmpty()) end.insertBlock();
    // Filled where it lands: a token is looked for in this section's copy only.
    const int sectionStart = end.position();
    end.insertFragment(templateCopy);
    for (const ReportReplacement& replacement : replacements) {
        QTextCursor token =
            report.find(QString::fromStdString(replacement.token), sectionStart, QTextDocument::FindCaseSensitively);
        if (token.isNull()) continue;
        // The format of the token's first character: the one just after its start.
        QTextCursor first(&report);
        first.setPosition(token.selectionStart() + 1);
        QTextCharFormat format = first.charFormat();
        if (replacement.plainColour) format.clearForeground();
        token.insertText(QString::fromStdString(replacement.text), format);
    }
}

void buildReportDocument(QTextDocument& report, const QString& templateHtml,
                         const std::vector<ReportSection>& sections) {
    report.clear();
    for (const ReportSection& section : sections)
        appendReportSection(report, templateHtml, reportReplacements(section));
}

}  // namespace gw::editor
