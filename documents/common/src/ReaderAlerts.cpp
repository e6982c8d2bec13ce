/*
 * Forwards document alerts and setting lookups to the platform's alert function and shared
 * settings object.
 */
#include "glyphwright/documents/common/ReaderAlerts.hpp"

#include <string>

#include "glyphwright/platform/alert.hpp"
#include "glyphwright/platform/settings.hpp"

namespace gw::documents {

std::int32_t ShowDocumentAlert(std::string_view messageKey, std::string_view defaultButtonKey,
                               std::string_view alternateButtonKey,
                               const std::vector<gw::platform::FormatArg>& arguments) {
    // Owned copies are needed because the platform call takes C strings, and a string_view need
    // not end in a null.
    const std::string message(messageKey);
    const std::string defaultButton(defaultButtonKey);
    const std::string alternateButton(alternateButtonKey);
    const std::string informative = message + "Description";
    // An empty alternate key is passed as null rather than as an empty string.
    return gw::platform::showAlertWithArgs(message.c_str(), defaultButton.c_str(),
                                           alternateButton.empty() ? nullptr : alternateButton.c_str(),
                                           informative.c_str(), arguments);
}

// Reads go straight to the shared settings object on each call, with nothing cached here.
std::int32_t DocumentSettingInteger(std::string_view key) { return gw::platform::Settings::shared().intValue(key); }

bool DocumentSettingBool(std::string_view key) { return gw::platform::Settings::shared().boolValue(key); }

}  // namespace gw::documents
