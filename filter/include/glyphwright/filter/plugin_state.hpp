// The plug-in's process-wide state, overwritten by every call of PluginMain,
// and the routines behind the exports.
#pragma once

#include <cstdint>
#include <memory>

#include "glyphwright/platform/host_api/bundle.hpp"
#include "glyphwright/platform/host_api/editor_bundle.h"
#include "glyphwright/platform/host_api/filter_interface.h"

namespace gw::filter {

// The identifier in Glyphwright.plugin/Contents/Info.plist.
inline constexpr const char* kPluginBundleIdentifier = "org.glyphwright.Glyphwright";
inline constexpr const char* kEditorBundleResourceName = "GlyphwrightBundle.bundle";
inline constexpr uint32_t kMinimumSystemVersion = 0x1040;
inline constexpr int32_t kNewHostMajorVersion = 7;  // hosts from here fetch the image during start

extern FilterRecordPtr gFilterRecord;  // null during the about selector
extern AboutRecord* gAboutRecord;      // set during the about selector only
extern int16_t* gResult;
extern PropertyProcs* sPSProperty;
extern HandleProcs* sPSHandle;
extern int32_t gVersionMajor;
extern int32_t gVersionMinor;
extern int32_t gVersionFix;
// Bound afresh on every call.
extern ShowDialogProc gShowDialog;
extern GetImageProc gGetImage;

using BundleRef = std::unique_ptr<platform::host_api::Bundle>;

// Hands back the editor bundle in the plug-in's own Resources; fnfErr when
// the plug-in's bundle or the resource is not found.
OSErr GetCocoaBundleRef(BundleRef* bundleRef);

bool HostAdvanceStateAvailable();

// Sets the host's result word, when the host gave one.
void SetResult(int16_t value);

// What came of a call into the editor: none (an alert has said why), a
// failed run (the editor's console line has said why), or its answer: no (a
// run closed without applying, no image) or yes.
enum class EditorAnswer { kNotCalled, kFailed, kNo, kYes };

// DoUI's work: shows the editor over the layer for one editing run.
EditorAnswer ShowEditor();
// DoImage's work: has the editor write its last applied image.
EditorAnswer FetchImage();

// From the property suite; 0.0.0 without one, 4.0.0 when the query fails.
void ReadHostVersion();

// The target layer's index and name (at most 255 bytes, NUL-terminated);
// empty name and index 0 when the host does not give them.
void ReadTargetLayer(LayerRecord* layer);

// The records handed to ShowDialog and GetImage, from the filter record.
LayerRecord DialogLayerRecord();
LayerRecord ImageLayerRecord();
HostVersion CurrentHostVersion();

// After advanceState: whether the rectangles lie inside the image and the
// buffers can hold them, so that the editor is never handed a bad buffer.
bool LayerBuffersUsable(const FilterRecord& record, bool needInput);

}  // namespace gw::filter
