// Finding the editor bundle inside the plug-in's own bundle, binding its
// entry points by name and handing it the layer.
#include "glyphwright/filter/plugin_entry.h"
#include "glyphwright/filter/plugin_state.hpp"
#include "glyphwright/platform/host_api/system_services.hpp"
#include "plugin_texts.hpp"

namespace gw::filter {

ShowDialogProc gShowDialog = nullptr;
GetImageProc gGetImage = nullptr;

OSErr GetCocoaBundleRef(BundleRef* bundleRef) {
    bundleRef->reset();
    const auto own = platform::host_api::Bundle::WithIdentifier(kPluginBundleIdentifier);
    if (!own) return fnfErr;
    const auto editorURL = own->ResourceURL(kEditorBundleResourceName);
    if (!editorURL) return fnfErr;
    *bundleRef = platform::host_api::Bundle::Create(*editorURL);
    return noErr;
}

namespace {

void* bindFunction(platform::host_api::Bundle& bundle, const char* name) {
    void* function = bundle.FunctionPointerForName(name);
    if (function == nullptr && bundle.LoadExecutable()) function = bundle.FunctionPointerForName(name);
    return function;
}

// Binds NAME in the editor bundle, asks the host for the layer and checks
// it, then calls the editor; kNotCalled after the matching alert when any
// step fails.
template <typename Function, typename Call>
EditorAnswer callEditor(const char* name, Function* bound, bool needInput, Call call) {
    *bound = nullptr;
    if (gFilterRecord == nullptr) return EditorAnswer::kNotCalled;
    // Start has already said so ("Cannot run filter"); an old host's continue
    // must not add a second alert for the same host.
    if (!HostAdvanceStateAvailable()) return EditorAnswer::kNotCalled;
    BundleRef bundle;
    if (GetCocoaBundleRef(&bundle) != noErr || !bundle) {
        platform::host_api::ShowNoteAlert(texts::kCannotFindTitle, texts::kCannotFindText);
        return EditorAnswer::kNotCalled;
    }
    *bound = reinterpret_cast<Function>(bindFunction(*bundle, name));
    if (*bound == nullptr) {
        platform::host_api::ShowNoteAlert(texts::kCannotLoadTitle, texts::kCannotLoadText);
        return EditorAnswer::kNotCalled;
    }
    LoadLayerImage();
    if (!LayerBuffersUsable(*gFilterRecord, needInput)) {
        platform::host_api::ShowNoteAlert(texts::kCannotReadLayerTitle, texts::kCannotReadLayerText);
        return EditorAnswer::kNotCalled;
    }
    HostVersion version = CurrentHostVersion();
    const int result = call(*bound, &version);
    // A failed run must not pass for a close without applying.
    if ((result & kShowDialogFailed) != 0) return EditorAnswer::kFailed;
    return (result & 0xFF) != 0 ? EditorAnswer::kYes : EditorAnswer::kNo;
}

}  // namespace

EditorAnswer ShowEditor() {
    return callEditor(kShowDialogName, &gShowDialog, true, [](ShowDialogProc showDialog, HostVersion* version) {
        LayerRecord layer = DialogLayerRecord();
        return showDialog(version, &layer, gFilterRecord->inData, gFilterRecord->outData);
    });
}

EditorAnswer FetchImage() {
    return callEditor(kGetImageName, &gGetImage, false, [](GetImageProc getImage, HostVersion* version) {
        LayerRecord layer = ImageLayerRecord();
        // Only the apply flag: GetImage has no failure of its own to report.
        return getImage(version, &layer, gFilterRecord->outData) & 0xFF;
    });
}

}  // namespace gw::filter

using namespace gw::filter;

extern "C" bool DoUI(void) { return ShowEditor() == EditorAnswer::kYes; }

extern "C" bool DoImage(void) { return FetchImage() == EditorAnswer::kYes; }
