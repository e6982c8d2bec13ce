/*
 * Reads the image writers' options from the shared settings store into a WriterSettings, turning
 * fractional values into bytes.
 */
#include "glyphwright/documents/images/WriterSettings.hpp"

#include <optional>

#include "glyphwright/documents/images/SettingBytes.hpp"
#include "glyphwright/platform/color_text.hpp"
#include "glyphwright/platform/settings.hpp"

namespace gw::documents {

namespace {

// A colour setting holds colour text; a Color value is taken as it is.
std::optional<gw::platform::Color> ColorSetting(const gw::platform::Value& value) {
    // A stored Color is used directly; otherwise the value's text is parsed, and if neither works
    // there is no colour.
    if (std::optional<gw::platform::Color> color = value.toColor()) return color;
    return gw::platform::colorFromText(value.toString());
}

}  // namespace

uint8_t ThresholdByte(float windowsAlphaThreshold) {
    return FractionToByte(static_cast<double>(windowsAlphaThreshold));
}

WriterSettings ReadWriterSettings() {
    const gw::platform::Settings& values = gw::platform::Settings::shared();
    WriterSettings settings;
    settings.filesIgnoreResources = values.boolValue("FilesIgnoreResources");
    settings.filesOptimizeResources = values.boolValue("FilesOptimizeResources");
    settings.windowsCompressPNG = values.boolValue("WindowsCompressPNG");
    settings.windowsSaveBoth = values.boolValue("WindowsSaveBoth");
    settings.windowsAlphaThreshold = static_cast<float>(values.doubleValue("WindowsAlphaThreshold"));
    // An absent or unreadable background setting keeps the WriterSettings default. Each colour
    // component is a fraction that becomes a byte, so red 1.0 gives 255 and 0.5 gives 127.
    if (const std::optional<gw::platform::Color> color = ColorSetting(values.value("SaveFormatBmpBackground"))) {
        settings.bmpBackground = {FractionToByte(color->red), FractionToByte(color->green),
                                  FractionToByte(color->blue)};
    }
    return settings;
}

}  // namespace gw::documents
