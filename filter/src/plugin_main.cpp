// The entry point: records the host's call, works out the host's version and
// dispatches the selector.
#include <string>

#include "glyphwright/filter/plugin_entry.h"
#include "glyphwright/filter/plugin_state.hpp"
#include "glyphwright/platform/host_api/system_services.hpp"

namespace gw::filter {

// Each of these is overwritten on every call of PluginMain.
FilterRecordPtr gFilterRecord = nullptr;
AboutRecord* gAboutRecord = nullptr;
int16_t* gResult = nullptr;
PropertyProcs* sPSProperty = nullptr;
HandleProcs* sPSHandle = nullptr;
int32_t gVersionMajor = 0;
int32_t gVersionMinor = 0;
int32_t gVersionFix = 0;

void ReadHostVersion() {
    gVersionMajor = gVersionMinor = gVersionFix = 0;
    if (sPSProperty == nullptr || sPSProperty->getPropertyProc == nullptr) return;
    intptr_t value = 0;
    // A failed query leaves major 4 with minor and fix at 0.
    if (sPSProperty->getPropertyProc(kPhotoshopSignature, propVersion, 0, &value, nullptr) != noErr) {
        gVersionMajor = 4;
        return;
    }
    // Packed as major in the bits from 16 up, minor in bits 8 to 15 and fix in the low byte. For
    // example, 0x00070102 gives 7.1.2.
    const auto version = static_cast<int32_t>(static_cast<uint32_t>(value));
    gVersionMajor = version >> 16;
    gVersionMinor = (version >> 8) & 0xFF;
    gVersionFix = version & 0xFF;
}

bool HostAdvanceStateAvailable() { return gFilterRecord != nullptr && gFilterRecord->advanceState != nullptr; }

HostVersion CurrentHostVersion() { return HostVersion{gVersionMajor, gVersionMinor, gVersionFix}; }

void SetResult(int16_t value) {
    if (gResult != nullptr) *gResult = value;
}

namespace {

// The parameters selector does nothing and leaves noErr. Unknown selectors get
// filterBadParameters.
void dispatch(uint16_t selector) {
    switch (selector) {
        case filterSelectorAbout:
            DoAbout();
            break;
        case filterSelectorParameters:
            break;
        case filterSelectorPrepare:
            DoPrepare();
            break;
        case filterSelectorStart:
            DoStart();
            break;
        case filterSelectorContinue:
            DoContinue();
            break;
        case filterSelectorFinish:
            DoFinish();
            break;
        default:
            SetResult(filterBadParameters);
            break;
    }
}

}  // namespace
}  // namespace gw::filter

extern "C" void PluginMain(int16_t selector, void* filterRecord, intptr_t* /*data*/, int16_t* result) {
    using namespace gw::filter;
    // Compared unsigned, so a selector that is negative as int16_t still matches its constant.
    const auto unsignedSelector = static_cast<uint16_t>(selector);
    gResult = result;
    if (unsignedSelector == filterSelectorAbout) {
        // During about, the record is an AboutRecord. The filter record and suites are cleared so
        // nothing from an earlier call stays live.
        gFilterRecord = nullptr;
        gAboutRecord = static_cast<AboutRecord*>(filterRecord);
        sPSProperty = nullptr;
        sPSHandle = nullptr;
        gVersionMajor = gVersionMinor = gVersionFix = 0;
    } else {
        gAboutRecord = nullptr;
        gFilterRecord = static_cast<FilterRecordPtr>(filterRecord);
        // The suites come from the record afresh on each call.
        sPSProperty = gFilterRecord != nullptr ? gFilterRecord->propertyProcs : nullptr;
        sPSHandle = gFilterRecord != nullptr ? gFilterRecord->handleProcs : nullptr;
        ReadHostVersion();
    }
    // The result is reset first, so the selector routines write it only when something goes wrong.
    SetResult(noErr);
    // Without a record there is nothing to work on; answer as for a bad selector.
    if (unsignedSelector != filterSelectorAbout && gFilterRecord == nullptr) {
        SetResult(filterBadParameters);
    } else {
        dispatch(unsignedSelector);
    }
    // A run closed without applying is the user's choice, not a fault.
    if (gResult != nullptr && *gResult != noErr && *gResult != userCanceledErr) {
        // Any other nonzero result, including filterBadParameters, gets a beep and a console line.
        gw::platform::host_api::SysBeep(30);
        gw::platform::host_api::WriteConsoleLine("Glyphwright: PluginMain: gResult = " + std::to_string(*gResult));
    }
}
