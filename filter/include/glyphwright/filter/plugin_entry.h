/* The routines the Glyphwright plug-in exports. The host calls only
 * PluginMain; the others are exported for the interface's utility code and
 * take their state from PluginMain's last call. */
#ifndef GLYPHWRIGHT_FILTER_PLUGIN_ENTRY_H
#define GLYPHWRIGHT_FILTER_PLUGIN_ENTRY_H

#include <stdbool.h>

#include "glyphwright/platform/host_api/filter_interface.h"

#ifdef __cplusplus
extern "C" {
#endif

#define GW_PLUGIN_EXPORT __attribute__((visibility("default")))

GW_PLUGIN_EXPORT void PluginMain(int16_t selector, void* filterRecord, intptr_t* data, int16_t* result);

GW_PLUGIN_EXPORT void DoAbout(void);
GW_PLUGIN_EXPORT void DoPrepare(void);
GW_PLUGIN_EXPORT void DoStart(void);
GW_PLUGIN_EXPORT void DoContinue(void);
GW_PLUGIN_EXPORT void DoFinish(void);
GW_PLUGIN_EXPORT OSErr ReadScriptParameters(void* data);
GW_PLUGIN_EXPORT OSErr WriteScriptParameters(void);

/* Asks the host for the filter rectangle as four interleaved 8-bit planes
 * (red, green, blue, transparency); returns the host's advanceState result. */
GW_PLUGIN_EXPORT OSErr LoadLayerImage(void);
/* Shows the editor over the layer; true when the user applied. */
GW_PLUGIN_EXPORT bool DoUI(void);
/* Has the editor write its last applied image into the host's output. */
GW_PLUGIN_EXPORT bool DoImage(void);

#ifdef __cplusplus
}
#endif

#endif
