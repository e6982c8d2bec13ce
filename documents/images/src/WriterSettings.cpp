#include "glyphwright/documents/images/WriterSettings.h"

#include "glyphwright/documents/common/ReaderAlerts.h"
#include "glyphwright/documents/images/setting_bytes.hpp"

namespace gw::images {

namespace {

gw::platform::Value ValueOf(std::string_view key) {
  const auto& source = WriterValueSource();
  return source ? source(key) : gw::platform::Value();
}

}  // namespace

std::function<gw::platform::Value(std::string_view key)>& WriterValueSource() {
  static std::function<gw::platform::Value(std::string_view key)> source;
  return source;
}

uint8_t ThresholdByte(float windowsAlphaThreshold) {
  return FractionToByte(static_cast<double>(windowsAlphaThreshold));
}

WriterSettings ReadWriterSettings() {
  WriterSettings settings;
  settings.filesIgnoreResources = gw::documents::DocumentSettingBool("FilesIgnoreResources");
  settings.filesOptimizeResources = gw::documents::DocumentSettingBool("FilesOptimizeResources");
  settings.windowsCompressPNG = gw::documents::DocumentSettingBool("WindowsCompressPNG");
  settings.windowsSaveBoth = gw::documents::DocumentSettingBool("WindowsSaveBoth");
  settings.windowsAlphaThreshold = static_cast<float>(ValueOf("WindowsAlphaThreshold").toDouble(0.0));
  if (const std::optional<gw::platform::Color> color = ValueOf("SaveFormatBmpBackground").toColor()) {
    settings.bmpBackground = {FractionToByte(color->red), FractionToByte(color->green), FractionToByte(color->blue)};
  }
  return settings;
}

}  // namespace gw::images
