#pragma once
// Where the alerts and settings of ReaderAlerts.h come from: the editor
// binds them to its alert presenter and settings; tests script them.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "glyphwright/platform/format.hpp"

namespace gw::documents {

struct ReaderEnvironment {
  std::function<std::int32_t(std::string_view messageKey, std::string_view defaultButtonKey,
                             std::string_view alternateButtonKey,
                             const std::vector<gw::platform::FormatArg>& arguments)>
      showAlert;
  std::function<std::int32_t(std::string_view key)> integerSetting;
  std::function<bool(std::string_view key)> boolSetting;
};

ReaderEnvironment& CurrentReaderEnvironment();

}  // namespace gw::documents
