/*
 * Keeps a most-recent-first list of local file URLs, capped at kMaximumCount and stored in the
 * settings as one encoded URL per line. Loading drops invalid, non-local and duplicate entries and
 * files that no longer exist. Each note moves a URL to the front, trims the list, saves it and
 * emits changed, which the controller uses to rebuild its menu.
 */
#include "glyphwright/viewer/app/recent_documents.hpp"

#include <QFileInfo>
#include <QString>

#include <string>

#include "glyphwright/viewer/app/viewer_settings.hpp"

namespace gw::viewer {
namespace {

// One encoded URL a line: encoding leaves no line break inside a URL.
QList<QUrl> urlsFromText(const std::string& text) {
    QList<QUrl> urls;
    const QList<QByteArray> lines = QByteArray::fromStdString(text).split('\n');
    for (const QByteArray& line : lines) {
        // StrictMode rejects malformed lines, and an empty line gives an invalid URL, so both are
        // skipped.
        const QUrl url = QUrl::fromEncoded(line, QUrl::StrictMode);
        if (url.isValid() && url.isLocalFile()) urls.append(url);
    }
    return urls;
}

std::string textFromUrls(const QList<QUrl>& urls) {
    QByteArray text;
    for (const QUrl& url : urls) {
        if (!text.isEmpty()) text.append('\n');
        text.append(url.toEncoded());
    }
    return text.toStdString();
}

}  // namespace

RecentDocuments::RecentDocuments(ViewerSettings* settings) : settings_(settings) {
    if (!settings_) return;
    const auto stored = settings_->stringForKey(kSettingsKey);
    if (!stored) return;
    for (const QUrl& url : urlsFromText(*stored)) {
        // Stored entries beyond the cap are ignored, counting only those kept.
        if (urls_.size() == kMaximumCount) break;
        if (!urls_.contains(url) && QFileInfo::exists(url.toLocalFile())) urls_.append(url);
    }
}

void RecentDocuments::noteNewRecentDocumentURL(const QUrl& url) {
    // Removing before prepending moves a reopened file to the front instead of listing it twice.
    urls_.removeAll(url);
    urls_.prepend(url);
    while (urls_.size() > kMaximumCount) urls_.removeLast();
    if (settings_) settings_->setString(kSettingsKey, textFromUrls(urls_));
    emit changed();
}

}  // namespace gw::viewer
