#include "glyphwright/viewer/app/recent_documents.h"

namespace glyphwright::viewer {

void RecentDocuments::noteNewRecentDocumentURL(const QUrl& url) {
  urls_.removeAll(url);
  urls_.prepend(url);
  while (urls_.size() > kMaximumCount) urls_.removeLast();
  emit changed();
}

}  // namespace glyphwright::viewer
