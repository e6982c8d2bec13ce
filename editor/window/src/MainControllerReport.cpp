// The verification report in the report pane.
#include <QFile>
#include <QTextBrowser>
#include <QTextDocument>

#include "ReportDocument.hpp"
#include "ReportPane.hpp"
#include "glyphwright/editor/core/ReportRules.hpp"
#include "glyphwright/editor/window/MainController.hpp"

namespace gw::editor {

// Reads Report.html under the resource path as UTF-8; a file that cannot be opened gives the
// built-in fallback template instead.
QString MainController::loadTemplate() const {
    QFile file(QString::fromStdString((resourcePath_ / "Report.html").string()));
    if (!file.open(QIODevice::ReadOnly)) return fallbackReportTemplate();
    return QString::fromUtf8(file.readAll());
}

void MainController::refreshReport() {
    if (!outlets_.reportScrollView || !outlets_.resourceArrayController) return;
    const std::vector<ReportSection> sections =
        buildReportSections(outlets_.resourceArrayController->arrangedObjects(), ReportOptions::read(settings_));
    // _hasErrors is worked out again on each refresh: it is true only when some section has at
    // least one error.
    state_._hasErrors = false;
    for (const ReportSection& section : sections) state_._hasErrors = state_._hasErrors || !section.errors.empty();
    // The pane is made on the first refresh and reused after that.
    if (!reportPane_) reportPane_ = std::make_shared<ReportPane>();
    // The template is passed as a function, not as text, so the pane decides whether it is loaded.
    reportPane_->show(*outlets_.reportScrollView->document(), sections, [this] { return loadTemplate(); });
}

}  // namespace gw::editor
