#include "glyphwright/viewer/app/viewer_settings.h"

#include <QSettings>
#include <QString>

#include <cstdlib>

namespace glyphwright::viewer {
namespace {

QString toQString(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }
QString toQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

ViewerSettings::ViewerSettings(std::filesystem::path file) : file_(std::move(file)) {}

std::filesystem::path ViewerSettings::defaultFile() {
  std::filesystem::path base;
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) {
    base = config;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::filesystem::path(home) / ".config";
  } else {
    base = std::filesystem::temp_directory_path();
  }
  return base / "Glyphscope" / "Glyphscope.conf";
}

std::optional<std::string> ViewerSettings::stringForKey(std::string_view key) const {
  const QSettings settings(toQString(file_), QSettings::IniFormat);
  const QVariant value = settings.value(toQString(key));
  if (!value.isValid()) return std::nullopt;
  return value.toString().toStdString();
}

void ViewerSettings::setString(std::string_view key, std::string_view value) {
  QSettings settings(toQString(file_), QSettings::IniFormat);
  settings.setValue(toQString(key), toQString(value));
  settings.sync();
}

}  // namespace glyphwright::viewer
