/* The interface headers compiled as C, as a host or an editor written in C
 * would include them; the static assertions of the records hold here too. */
#include <stddef.h>

#include "glyphwright/filter/plugin_entry.h"
#include "glyphwright/platform/host_api/editor_bundle.h"
#include "glyphwright/platform/host_api/filter_interface.h"

size_t GwCSizeOfFilterRecord(void) { return sizeof(FilterRecord); }
size_t GwCOffsetOfDescriptorParameters(void) { return offsetof(FilterRecord, descriptorParameters); }
size_t GwCOffsetOfHaveMask(void) { return offsetof(FilterRecord, haveMask); }
size_t GwCSizeOfLayerRecord(void) { return sizeof(LayerRecord); }
size_t GwCSizeOfHostVersion(void) { return sizeof(HostVersion); }

/* The entry points keep their types when declared from C. */
static PluginMainProc const pluginMain = PluginMain;
static ShowDialogProc const showDialogType = (ShowDialogProc)0;
int GwCEntryPointDeclared(void) { return pluginMain != 0 && showDialogType == 0; }
