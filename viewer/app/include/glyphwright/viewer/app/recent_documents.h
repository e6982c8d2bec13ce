#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

namespace glyphwright::viewer {

// The documents opened lately, most recent first, for the Open Recent menu.
class RecentDocuments : public QObject {
  Q_OBJECT

 public:
  static constexpr int kMaximumCount = 10;
  void noteNewRecentDocumentURL(const QUrl& url);
  const QList<QUrl>& urls() const { return urls_; }

 signals:
  void changed();

 private:
  QList<QUrl> urls_;
};

}  // namespace glyphwright::viewer
