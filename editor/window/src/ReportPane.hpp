#pragma once
// The report pane's text, built again only when it would read differently.
// Building the rich text costs many times what a view refresh may, and the
// views are refreshed at every click; what the report says follows wholly
// from the texts that replace the template's tokens, so those texts are what
// is compared. A change of the document, of a setting the report reads or of
// the formats chosen in its pop-up changes them; so does the table's order.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "glyphwright/editor/core/ReportRules.hpp"

namespace gw::editor {

class ReportPane {
public:
    ReportPane() = default;
    // Watches the pane on behalf of this object: not to be copied.
    ReportPane(const ReportPane&) = delete;
    ReportPane& operator=(const ReportPane&) = delete;

    // Shows the sections in the pane's document, filled into copies of the
    // template that `loadTemplate` gives. Leaves the document alone, and does
    // not ask for the template, when it shows those texts already and nothing
    // else has changed it since. True when the document was built again.
    bool show(QTextDocument& pane, const std::vector<ReportSection>& sections,
              const std::function<QString()>& loadTemplate);

private:
    // The template as read last, and parsed once.
    QString templateHtml_;
    std::optional<QTextDocumentFragment> template_;
    // What the pane was last given, and whether anything else has changed
    // its text since (heard while connected to it through watcher_).
    std::vector<std::array<ReportReplacement, 5>> shown_;
    QPointer<QTextDocument> pane_;
    std::unique_ptr<QObject> watcher_;
    bool building_ = false;
    bool changedElsewhere_ = true;
};

}  // namespace gw::editor
