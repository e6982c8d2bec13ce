// The settings the Windows icon and image writers read, once per call, as
// pending values of the editor's settings.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "glyphwright/platform/value.hpp"

namespace gw::images {

struct WriterSettings {
  bool filesIgnoreResources = false;
  bool filesOptimizeResources = false;
  bool windowsCompressPNG = false;
  bool windowsSaveBoth = false;
  float windowsAlphaThreshold = 0.0f;
  std::array<uint8_t, 3> bmpBackground{};  // black when the setting holds no colour
};

WriterSettings ReadWriterSettings();

// The alpha threshold byte of the writers: the float setting widened to
// double, times 255, clamped to a byte.
uint8_t ThresholdByte(float windowsAlphaThreshold);

// Where values of the keys "WindowsAlphaThreshold" (a number) and
// "SaveFormatBmpBackground" (a colour) come from; the editor binds it to its
// settings, tests set it. Unset: no value.
std::function<gw::platform::Value(std::string_view key)>& WriterValueSource();

}  // namespace gw::images
