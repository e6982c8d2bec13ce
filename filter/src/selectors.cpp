// The selector routines: the start and continue steps, the about box and the
// routines that nothing calls.
#include "glyphwright/filter/plugin_entry.h"
#include "glyphwright/filter/plugin_state.hpp"
#include "glyphwright/platform/host_api/system_services.hpp"
#include "glyphwright/platform/mac/gestalt.hpp"
#include "plugin_texts.hpp"

using namespace gw::filter;
using gw::platform::host_api::ShowNoteAlert;

extern "C" void DoAbout(void) { ShowNoteAlert(texts::kAboutTitle, texts::kAboutText); }

extern "C" void DoPrepare(void) {}

extern "C" void DoFinish(void) {}

extern "C" OSErr ReadScriptParameters(void* /*data*/) { return errAEParamMissed; }

extern "C" OSErr WriteScriptParameters(void) { return errAEParamMissed; }

// The routines below are exported, so they may be called outside PluginMain:
// without a filter record there is nothing to do.
extern "C" void DoStart(void) {
    if (gFilterRecord == nullptr) return;
    int32_t systemVersion = 0;
    if (gw::platform::mac::Gestalt(gw::platform::mac::gestaltSystemVersion, &systemVersion) != noErr ||
        static_cast<uint32_t>(systemVersion) < kMinimumSystemVersion) {
        ShowNoteAlert(texts::kUnsupportedSystemTitle, texts::kUnsupportedSystemText);
        return;
    }
    if (!HostAdvanceStateAvailable()) {
        ShowNoteAlert(texts::kCannotRunTitle, texts::kCannotRunText);
        return;
    }
    // Old hosts fetch the image in continue. Without descriptor parameters the
    // host cannot say whether to show the dialog, so it is shown.
    const bool newHost = gVersionMajor >= kNewHostMajorVersion;
    const PIDescriptorParameters* descriptor = gFilterRecord->descriptorParameters;
    if (!newHost && descriptor != nullptr && descriptor->playInfo != plugInDialogDisplay) return;
    const EditorAnswer answer = ShowEditor();
    // Closed without applying: the host keeps its layer and ends the run. A
    // failure the editor already reported (a failed script) stays a failure.
    if (answer == EditorAnswer::kNo && (gResult == nullptr || *gResult == noErr)) SetResult(userCanceledErr);
    if (newHost && answer == EditorAnswer::kYes) DoImage();
}

extern "C" void DoContinue(void) {
    if (gFilterRecord == nullptr) return;
    if (gVersionMajor < kNewHostMajorVersion) DoImage();
    // Empty rectangles tell the host that the filter wants no more data.
    gFilterRecord->inRect = VRect{0, 0, 0, 0};
    gFilterRecord->outRect = VRect{0, 0, 0, 0};
    gFilterRecord->maskRect = VRect{0, 0, 0, 0};
}
