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
    QTextDocument section;
    section.setHtml(templateHtml);
    for (const ReportReplacement& replacement : replacements) {
        QTextCursor token =
            section.find(QString::fromStdString(replacement.token), 0, QTextDocument::FindCaseSensitively);
        if (token.isNull()) continue;
        // The format of the token's first character: the one just after its start.
        QTextCursor first(&section);
        first.setPosition(token.selectionStart() + 1);
        QTextCharFormat format = first.charFormat();
        if (replacement.plainColour) format.clearForeground();
        token.insertText(QString::fromStdString(replacement.text), format);
    }
    QTextCursor end(&report);
    end.movePosition(QTextCursor::End);
    // A new paragraph, so that the copy's first one does not run on from the last section.
    if (!report.isEmpty()) end.insertBlock();
    end.insertFragment(QTextDocumentFragment(&section));
}

void buildReportDocument(QTextDocument& report, const QString& templateHtml,
                         const std::vector<ReportSection>& sections) {
    report.clear();
    for (const ReportSection& section : sections)
        appendReportSection(report, templateHtml, reportReplacements(section));
}

}  // namespace gw::editor
