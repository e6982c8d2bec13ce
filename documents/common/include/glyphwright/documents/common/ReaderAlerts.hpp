#pragma once
// What readers and writers ask the user and read from the settings.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "glyphwright/platform/format.hpp"

namespace gw::documents {

// A modal alert of localized keys: the title key, the informative text
// key + "Description" formatted with the arguments, the button keys (an empty
// alternate key: one button). 1 when the default button was chosen.
std::int32_t ShowDocumentAlert(std::string_view messageKey, std::string_view defaultButtonKey,
                               std::string_view alternateButtonKey,
                               const std::vector<gw::platform::FormatArg>& arguments);

// The value of an integer or boolean setting as every reader sees it (pending
// changes included).
std::int32_t DocumentSettingInteger(std::string_view key);
bool DocumentSettingBool(std::string_view key);

}  // namespace gw::documents
