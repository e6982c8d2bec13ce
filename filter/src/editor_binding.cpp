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
  const auto own = host_api::Bundle::WithIdentifier(kPluginBundleIdentifier);
  if (!own) return fnfErr;
  const auto editorURL = own->ResourceURL(kEditorBundleResourceName);
  if (!editorURL) return fnfErr;
  *bundleRef = host_api::Bundle::Create(*editorURL);
  return noErr;
}

namespace {

void* bindFunction(host_api::Bundle& bundle, const char* name) {
  void* function = bundle.FunctionPointerForName(name);
  if (function == nullptr && bundle.LoadExecutable()) function = bundle.FunctionPointerForName(name);
  return function;
}

// The editor bundle with NAME bound, or nothing after the matching alert.
BundleRef bindEditor(const char* name, void** function) {
  *function = nullptr;
  BundleRef bundle;
  if (GetCocoaBundleRef(&bundle) != noErr || !bundle) {
    host_api::ShowNoteAlert(texts::kCannotFindTitle, texts::kCannotFindText);
    return nullptr;
  }
  *function = bindFunction(*bundle, name);
  if (*function == nullptr) {
    host_api::ShowNoteAlert(texts::kCannotLoadTitle, texts::kCannotLoadText);
    return nullptr;
  }
  return bundle;
}

// The layer as the host answered advanceState, checked before the editor sees it.
bool loadCheckedLayer(bool needInput) {
  LoadLayerImage();
  if (LayerBuffersUsable(*gFilterRecord, needInput)) return true;
  host_api::ShowNoteAlert(texts::kCannotReadLayerTitle, texts::kCannotReadLayerText);
  return false;
}

}  // namespace
}  // namespace gw::filter

using namespace gw::filter;

extern "C" bool DoUI(void) {
  void* function = nullptr;
  const BundleRef bundle = bindEditor(kShowDialogName, &function);
  gShowDialog = reinterpret_cast<ShowDialogProc>(function);
  if (!bundle || !loadCheckedLayer(true)) return false;
  HostVersion version = CurrentHostVersion();
  LayerRecord layer = DialogLayerRecord();
  const int result = gShowDialog(&version, &layer, gFilterRecord->inData, gFilterRecord->outData);
  return (result & 0xFF) != 0;
}

extern "C" bool DoImage(void) {
  void* function = nullptr;
  const BundleRef bundle = bindEditor(kGetImageName, &function);
  gGetImage = reinterpret_cast<GetImageProc>(function);
  if (!bundle || !loadCheckedLayer(false)) return false;
  HostVersion version = CurrentHostVersion();
  LayerRecord layer = ImageLayerRecord();
  const int result = gGetImage(&version, &layer, gFilterRecord->outData);
  return (result & 0xFF) != 0;
}
