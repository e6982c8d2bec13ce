/*
 * Opens addresses and files with the desktop's handlers. The recording variant only notes each
 * request, as "url …" or "file …", and reports success.
 */
#include "glyphwright/editor/window/Workspace.hpp"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace gw::editor {

bool DesktopWorkspace::openURL(const std::string& url) {
    // Strict parsing rejects a malformed address, so nothing opens and false returns.
    const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
    return address.isValid() && QDesktopServices::openUrl(address);
}

bool DesktopWorkspace::openFile(const std::filesystem::path& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path.string())));
}

bool RecordingWorkspace::openURL(const std::string& url) {
    opened.push_back("url " + url);
    return true;
}

bool RecordingWorkspace::openFile(const std::filesystem::path& path) {
    opened.push_back("file " + path.string());
    return true;
}

}  // namespace gw::editor
