#pragma once
// The commands on the document's depth slots: build (capture the slot's
// window of the layer, give it a colour table, build its images), update
// (render built slots again from their pixels), set (render every valid slot
// from its pixels) and clear, for every group, the selected group or the
// selected slot; the preview-mode change; adding and removing a group; and
// what follows a change of a group's or a slot's properties.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "glyphwright/documents/BQResourceContent.hpp"
#include "glyphwright/documents/RGBAImage.hpp"
#include "glyphwright/editor/core/EditingHooks.hpp"

namespace gw::editor {

// The four settings every depth operation reads afresh, so that options
// edited but not yet saved take effect at the next slot.
struct DepthRenderSettings {
    std::int32_t renderMode = 0;
    std::int32_t colorTable = 0;
    float alphaThreshold = 0.0f;
    std::int32_t previewMode = 0;

    static DepthRenderSettings read(const platform::Settings& settings);
};

// The group at the table's selected row (table order), null without one.
std::shared_ptr<BQResourceContent> selectedGroup(const EditingContext& context);
// The slot of the selected group at the selected resource column, null
// without a selected row or for a column that maps to no depth.
std::shared_ptr<BQDepthContent> selectedSlot(const EditingContext& context);

// Depth operations; the group operations run them on depths 3, 2, 1, 0.
void buildDepthContent(const EditingContext& context, BQDepthContent& slot);
void updateDepthContent(const EditingContext& context, BQDepthContent& slot, bool previewOnly);
// Set reads only the settings: it also serves an open, whose readers store pixels.
void setDepthContent(const platform::Settings& settings, BQDepthContent& slot);
void clearDepthContent(BQDepthContent& slot);
void buildResourceContent(const EditingContext& context, BQResourceContent& group);
void updateResourceContent(const EditingContext& context, BQResourceContent& group, bool previewOnly);
void setResourceContent(const platform::Settings& settings, BQResourceContent& group);
void clearResourceContent(BQResourceContent& group);

// What every command that changed slots does afterwards (an open too): the
// resource views, then the table's cells.
void refreshAfterCommand(WindowRefresh& refresh);

// Commands on every group walk the storage order; commands on the selection
// use the table order.
void buildResourceAll(const EditingContext& context);
void buildResourceGroup(const EditingContext& context);
void buildResource(const EditingContext& context);
void updateResourceAll(const EditingContext& context);
void clearResourceAll(const EditingContext& context);
void clearResourceGroup(const EditingContext& context);
void clearResource(const EditingContext& context);
void changePreviewMode(const EditingContext& context);
void addResourceGroup(const EditingContext& context);
void removeResourceGroup(const EditingContext& context);

// The layer has a name whose first character is not NUL.
bool layerNameIsAvailable(const ControllerState& state);
// The resource image of the first built slot: groups in table order, depths
// 32-bit down to 1-bit; null when nothing is built.
documents::RGBAImageRef iconImage(const ResourceArrayController& resources);

// The twenty key paths observed on the array controller, in the order they
// are registered: the group keys, then each slot key for the four depths.
std::vector<std::string> observedContentKeyPaths();
// "content.resourceWidth" and "content.resourceHeight".
bool isSizeKeyPath(std::string_view keyPath);
// Runs on the notice sent before a change of an observed key path: for the
// size key paths it notes every group's size.
void resourceContentWillChange(const EditingContext& context, std::string_view keyPath);
// Runs after every change notice of an observed key path. A group whose size
// differs from the size noted before loses its pixels and images; a change of
// the list's membership announces the size key paths too, and clears nothing.
void resourceContentDidChange(const EditingContext& context, std::string_view keyPath);

}  // namespace gw::editor
