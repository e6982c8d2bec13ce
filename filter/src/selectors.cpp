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

namespace {

// A call into the editor that could not be made, or a run that failed, is an
// error the host can tell from the user's close (userCanceledErr).
bool Failed(EditorAnswer answer) { return answer == EditorAnswer::kNotCalled || answer == EditorAnswer::kFailed; }

void Refuse(const char* title, const char* text, int16_t result) {
    ShowNoteAlert(title, text);
    SetResult(result);
}

}  // namespace

// The routines below are exported, so they may be called outside PluginMain:
// without a filter record there is nothing to do.
extern "C" void DoStart(void) {
    if (gFilterRecord == nullptr) return;
    int32_t systemVersion = 0;
    if (gw::platform::mac::Gestalt(gw::platform::mac::gestaltSystemVersion, &systemVersion) != noErr ||
        static_cast<uint32_t>(systemVersion) < kMinimumSystemVersion) {
        Refuse(texts::kUnsupportedSystemTitle, texts::kUnsupportedSystemText, filterBadParameters);
        return;
    }
    if (!HostAdvanceStateAvailable()) {
        Refuse(texts::kCannotRunTitle, texts::kCannotRunText, errPlugInHostInsufficient);
        return;
    }
    // Old hosts fetch the image in continue. Without descriptor parameters the
    // host cannot say whether to show the dialog, so it is shown.
    const bool newHost = gVersionMajor >= kNewHostMajorVersion;
    const PIDescriptorParameters* descriptor = gFilterRecord->descriptorParameters;
    if (!newHost && descriptor != nullptr && descriptor->playInfo != plugInDialogDisplay) return;
    const EditorAnswer answer = ShowEditor();
    if (Failed(answer)) {
        SetResult(filterBadParameters);
    } else if (answer == EditorAnswer::kNo) {
        // Closed without applying: the host keeps its layer and ends the run.
        SetResult(userCanceledErr);
    } else if (newHost && Failed(FetchImage())) {
        SetResult(filterBadParameters);
    }
}

extern "C" void DoContinue(void) {
    if (gFilterRecord == nullptr) return;
    // Without advanceState, start has failed the run already.
    if (gVersionMajor < kNewHostMajorVersion && HostAdvanceStateAvailable() && Failed(FetchImage()))
        SetResult(filterBadParameters);
    // Empty rectangles tell the host that the filter wants no more data.
    gFilterRecord->inRect = VRect{0, 0, 0, 0};
    gFilterRecord->outRect = VRect{0, 0, 0, 0};
    gFilterRecord->maskRect = VRect{0, 0, 0, 0};
}
