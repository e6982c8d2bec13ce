// The exports the filter plug-in binds by name, with C linkage.
#include "glyphwright/editor/bundle/EditorBundle.hpp"

extern "C" {

int ShowDialog(HostVersion* version, LayerRecord* layer, void* inPixels, void* outPixels) {
    return gw::editor::showDialog(version, layer, inPixels, outPixels);
}

int GetImage(HostVersion* version, LayerRecord* layer, void* outPixels) {
    return gw::editor::getImage(version, layer, outPixels);
}

void CopyImage(LayerRecord* layer, void* source, void* destination) {
    gw::editor::copyImage(layer, source, destination);
}

int RunScript(void) { return 0; }

}  // extern "C"
