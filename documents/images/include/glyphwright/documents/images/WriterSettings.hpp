// The settings the Windows icon and image writers read, once per call, as
// every reader of the editor's settings sees them (pending changes included).
#pragma once

#include <array>
#include <cstdint>

namespace gw::documents {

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

}  // namespace gw::documents
