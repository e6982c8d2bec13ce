#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

#include <string_view>

namespace gw::viewer {

class ViewerSettings;

// The documents opened lately, most recent first, for the Open Recent menu.
// With settings they last from one run to the next: they are read when the
// object is made, without the files that are gone, and stored at each change.
class RecentDocuments : public QObject {
    Q_OBJECT

public:
    static constexpr int kMaximumCount = 10;
    static constexpr std::string_view kSettingsKey = "RecentDocuments";

    explicit RecentDocuments(ViewerSettings* settings = nullptr);
    void noteNewRecentDocumentURL(const QUrl& url);
    const QList<QUrl>& urls() const { return urls_; }

signals:
    void changed();

private:
    ViewerSettings* settings_;
    QList<QUrl> urls_;
};

}  // namespace gw::viewer
