/*
 * Rebuilds the report pane only when the pane is a different document, when something else has
 * edited it, or when its replacement texts differ from those last shown. The template is parsed
 * into a fragment once, and again only when its HTML changes. A watcher object connected to the
 * pane's contentsChanged flags outside edits and ignores the edits this class makes while
 * building.
 */
#include "ReportPane.hpp"

#include <QTextCursor>

#include "ReportDocument.hpp"

namespace gw::editor {

namespace {

using SectionTexts = std::array<ReportReplacement, 5>;

bool sameTexts(const std::vector<SectionTexts>& a, const std::vector<SectionTexts>& b) {
    // Sizes must match first; each section's five replacements are then compared pair by pair on
    // token and text.
    if (a.size() != b.size()) return false;
    for (std::size_t s = 0; s < a.size(); ++s)
        for (std::size_t r = 0; r < a[s].size(); ++r)
            if (a[s][r].token != b[s][r].token || a[s][r].text != b[s][r].text) return false;
    return true;
}

}  // namespace

bool ReportPane::show(QTextDocument& pane, const std::vector<ReportSection>& sections,
                      const std::function<QString()>& loadTemplate) {
    std::vector<SectionTexts> texts;
    texts.reserve(sections.size());
    for (const ReportSection& section : sections) texts.push_back(reportReplacements(section));
    // An unchanged report costs only the replacements and this comparison; the template is not
    // loaded.
    if (pane_ == &pane && !changedElsewhere_ && sameTexts(texts, shown_)) return false;

    const QString html = loadTemplate();
    if (!template_ || html != templateHtml_) {
        QTextDocument parsed;
        parsed.setHtml(html);
        template_ = QTextDocumentFragment(&parsed);
        templateHtml_ = html;
    }
    if (pane_ != &pane) {
        // Replacing the watcher destroys the old one, and that drops its connection to the
        // previous pane.
        watcher_ = std::make_unique<QObject>();
        QObject::connect(&pane, &QTextDocument::contentsChanged, watcher_.get(), [this] {
            if (!building_) changedElsewhere_ = true;
        });
        pane_ = &pane;
    }
    // building_ stops the pane's own contentsChanged signals from marking it as changed elsewhere.
    building_ = true;
    // Built in place as one edit: laid out once, and nothing to undo.
    const bool undo = pane.isUndoRedoEnabled();
    pane.setUndoRedoEnabled(false);
    pane.clear();
    QTextCursor edit(&pane);
    edit.beginEditBlock();
    for (const SectionTexts& section : texts) appendReportSection(pane, *template_, section);
    edit.endEditBlock();
    pane.setUndoRedoEnabled(undo);
    building_ = false;

    shown_ = std::move(texts);
    changedElsewhere_ = false;
    return true;
}

}  // namespace gw::editor
