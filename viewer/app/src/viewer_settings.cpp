/*
 * A string-only wrapper over the platform Settings for the viewer's domain, kept in the given
 * file. A read gives nothing for a missing or non-string value, and each write saves at once and
 * returns whether the save succeeded.
 */
#include "glyphwright/viewer/app/viewer_settings.hpp"

namespace gw::viewer {

ViewerSettings::ViewerSettings(std::filesystem::path file) : settings_(std::string(kViewerDomain), std::move(file)) {}

std::filesystem::path ViewerSettings::defaultFile() { return gw::platform::Settings::fileForDomain(kViewerDomain); }

std::optional<std::string> ViewerSettings::stringForKey(std::string_view key) const {
    const gw::platform::Value value = settings_.value(key);
    if (!value.isString()) return std::nullopt;
    return value.toString();
}

bool ViewerSettings::setString(std::string_view key, std::string_view value) {
    settings_.setValue(key, std::string(value));
    return settings_.save();
}

}  // namespace gw::viewer
