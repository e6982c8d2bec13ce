#include "glyphwright/documents/common/ReaderAlerts.h"

#include "glyphwright/documents/common/ReaderEnvironment.h"

namespace gw::documents {

std::int32_t ShowDocumentAlert(std::string_view messageKey, std::string_view defaultButtonKey,
                               std::string_view alternateButtonKey,
                               const std::vector<gw::platform::FormatArg>& arguments) {
  auto& environment = CurrentReaderEnvironment();
  if (!environment.showAlert) return 1;
  return environment.showAlert(messageKey, defaultButtonKey, alternateButtonKey, arguments);
}

std::int32_t DocumentSettingInteger(std::string_view key) {
  auto& environment = CurrentReaderEnvironment();
  return environment.integerSetting ? environment.integerSetting(key) : 0;
}

bool DocumentSettingBool(std::string_view key) {
  auto& environment = CurrentReaderEnvironment();
  return environment.boolSetting ? environment.boolSetting(key) : false;
}

ReaderEnvironment& CurrentReaderEnvironment() {
  static ReaderEnvironment environment;
  return environment;
}

}  // namespace gw::documents
