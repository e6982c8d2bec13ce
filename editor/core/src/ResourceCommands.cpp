/*
 * Editor commands that build, update and clear the pixel slots of resource groups, add and remove
 * groups, and answer observer notices on group and slot key paths. Building captures pixels from
 * the layer image in ControllerState into each valid slot and renders them. Updating re-renders
 * slots that already have an image, and clearing empties valid slots. Render settings are read
 * afresh on every call. Whole-list commands walk a copy of the storage list, while single-group
 * and single-slot commands follow the table selection in arranged order. The will notice for a
 * size change must come before its did notice, which clears the groups whose size changed.
 */
#include "glyphwright/editor/core/ResourceCommands.hpp"

#include <algorithm>
#include <utility>

#include "glyphwright/editor/core/CaptureStepping.hpp"
#include "glyphwright/editor/core/ControllerState.hpp"
#include "glyphwright/editor/core/EditingKeys.hpp"
#include "glyphwright/editor/core/PresetStore.hpp"
#include "glyphwright/editor/core/ResourceArrayController.hpp"
#include "glyphwright/engine/IMTypes.h"
#include "glyphwright/platform/settings.hpp"

namespace gw::editor {

namespace {

constexpr std::int32_t kDepthOrder[] = {kIMDepth32Bit, kIMDepth8Bit, kIMDepth4Bit, kIMDepth1Bit};
// Combined with kSlotKeys and kDepthKeys, these give the 4 group paths and 16 slot paths that
// observedContentKeyPaths returns.
constexpr const char* kGroupKeys[] = {"resourceWidth", "resourceHeight", "resourceState", "resourceName"};
constexpr const char* kSlotKeys[] = {"resourceIsValid", "resourceIsClone", "resourceOffsetX", "resourceOffsetY"};
constexpr const char* kDepthKeys[] = {"depth32bit", "depth8bit", "depth4bit", "depth1bit"};

template <typename Operation>
void forEachDepth(BQResourceContent& group, Operation operation) {
    for (std::int32_t depth : kDepthOrder)
        if (const auto slot = group.contentForDepth(depth)) operation(*slot);
}

void renderSlot(const DepthRenderSettings& settings, BQDepthContent& slot) {
    // The render mode and color table are set before the images are built, since the build uses
    // them.
    slot.setRenderMode(settings.renderMode, settings.colorTable);
    slot.buildImagesWithThreshold(settings.alphaThreshold, settings.previewMode);
}

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The progress indicator spins while the work runs.
template <typename Work>
void withProgress(const EditingContext& context, Work work) {
    context.refresh.startProgress();
    work();
    context.refresh.stopProgress();
}

// Every group in storage order. A copy of the list is walked: the work may
// change observed keys, never the list itself.
template <typename Operation>
void forEachGroup(const EditingContext& context, Operation operation) {
    const BQResourceContentArray groups = context.state.resourceContentArray;
    for (const auto& group : groups)
        if (group) operation(*group);
}

// Back to marquee mode with the marquee shown; the reset sees the old mode.
// Already in marquee mode, no pending change is left.
void returnToMarqueeMode(const EditingContext& context) {
    if (context.settings.intValue(kInterfaceCaptureMode) != 0)
        context.settings.setValue(kInterfaceCaptureMode, std::int32_t{0});
    stepMarqueeReset(context);
    context.hooks.setShowMarquee(true);
}

}  // namespace

void refreshAfterCommand(WindowRefresh& refresh) {
    refresh.refreshResourceViews();
    refresh.redisplayResourceTable();
}

DepthRenderSettings DepthRenderSettings::read(const platform::Settings& settings) {
    return DepthRenderSettings{
        settings.intValue(kBehaviorRenderMode),
        settings.intValue(kWindowsColorTable),
        static_cast<float>(settings.doubleValue(kWindowsAlphaThreshold)),
        settings.intValue(kInterfacePreviewMode),
    };
}

std::shared_ptr<BQResourceContent> selectedGroup(const EditingContext& context) {
    // The selected table row indexes the arranged, sorted view, not storage order; an out-of-range
    // row gives null.
    return context.resources.arrangedObjectAt(context.hooks.selectedRow());
}

std::shared_ptr<BQDepthContent> selectedSlot(const EditingContext& context) {
    return slotAt(context.resources.arrangedObjects(), context.hooks.selectedRow(),
                  context.hooks.selectedResourceColumn());
}

void buildDepthContent(const EditingContext& context, BQDepthContent& slot) {
    const auto settings = DepthRenderSettings::read(context.settings);
    // An invalid slot is left untouched. A valid one is filled from the layer's RGBA pixels at the
    // resource origin, using the layer's row stride, and then rendered.
    if (!slot.resourceIsValid()) return;
    const ControllerState& state = context.state;
    slot.loadResourceFromRGBA(state._layerImage, state._layerWidth, state._layerHeight, state._resourceOrigin,
                              state._layerRowBytes);
    renderSlot(settings, slot);
}

void updateDepthContent(const EditingContext& context, BQDepthContent& slot, bool previewOnly) {
    const auto settings = DepthRenderSettings::read(context.settings);
    // Needs an existing image; preview-only rebuilds just the preview from it, while the full path
    // re-renders.
    if (!slot.resourceIsValid() || !slot.resourceImage()) return;
    if (previewOnly) slot.buildPreviewImageWithThreshold(settings.alphaThreshold, settings.previewMode);
    else renderSlot(settings, slot);
}

void setDepthContent(const platform::Settings& settings, BQDepthContent& slot) {
    // Renders with the given settings without capturing, for groups whose pixels are already set.
    const auto render = DepthRenderSettings::read(settings);
    if (slot.resourceIsValid()) renderSlot(render, slot);
}

void clearDepthContent(BQDepthContent& slot) {
    if (slot.resourceIsValid()) slot.clearResource();
}

void buildResourceContent(const EditingContext& context, BQResourceContent& group) {
    forEachDepth(group, [&](BQDepthContent& slot) { buildDepthContent(context, slot); });
}

void updateResourceContent(const EditingContext& context, BQResourceContent& group, bool previewOnly) {
    forEachDepth(group, [&](BQDepthContent& slot) { updateDepthContent(context, slot, previewOnly); });
}

void setResourceContent(const platform::Settings& settings, BQResourceContent& group) {
    forEachDepth(group, [&](BQDepthContent& slot) { setDepthContent(settings, slot); });
}

void clearResourceContent(BQResourceContent& group) {
    forEachDepth(group, [](BQDepthContent& slot) { clearDepthContent(slot); });
}

void buildResourceAll(const EditingContext& context) {
    withProgress(context, [&] {
        forEachGroup(context, [&](BQResourceContent& group) {
            // Cleared first, so stale pixels never survive a capture that finds nothing.
            clearResourceContent(group);
            buildResourceContent(context, group);
        });
        refreshAfterCommand(context.refresh);
    });
}

void buildResourceGroup(const EditingContext& context) {
    const auto group = selectedGroup(context);
    if (!group) return;
    withProgress(context, [&] {
        clearResourceContent(*group);
        buildResourceContent(context, *group);
        refreshAfterCommand(context.refresh);
    });
}

void buildResource(const EditingContext& context) {
    const auto slot = selectedSlot(context);
    if (!slot) return;
    withProgress(context, [&] {
        clearDepthContent(*slot);
        buildDepthContent(context, *slot);
        refreshAfterCommand(context.refresh);
    });
}

void updateResourceAll(const EditingContext& context) {
    withProgress(context, [&] {
        // Full re-render of every existing image; no capture takes place.
        forEachGroup(context, [&](BQResourceContent& group) { updateResourceContent(context, group, false); });
        refreshAfterCommand(context.refresh);
    });
}

void clearResourceAll(const EditingContext& context) {
    // Runs without the progress indicator.
    forEachGroup(context, [](BQResourceContent& group) { clearResourceContent(group); });
    refreshAfterCommand(context.refresh);
}

void clearResourceGroup(const EditingContext& context) {
    if (const auto group = selectedGroup(context)) {
        clearResourceContent(*group);
        refreshAfterCommand(context.refresh);
    }
}

void clearResource(const EditingContext& context) {
    if (const auto slot = selectedSlot(context)) {
        clearDepthContent(*slot);
        refreshAfterCommand(context.refresh);
    }
}

void changePreviewMode(const EditingContext& context) {
    withProgress(context, [&] {
        forEachGroup(context, [&](BQResourceContent& group) { updateResourceContent(context, group, true); });
        // Only the views are refreshed here; the table is not redisplayed.
        context.refresh.refreshResourceViews();
    });
}

void addResourceGroup(const EditingContext& context) {
    const auto group = BQResourceContent::create();
    // The new group is stored inside a will/did pair, so the arranged view includes it before the
    // selection looks for it.
    context.resources.contentWillChange();
    context.state.resourceContentArray.push_back(group);
    context.resources.contentDidChange();
    context.presets.setIsModifiedPreset(true);

    // The table is reloaded before the row is selected, so the new row exists in it.
    context.refresh.reloadResourceTable();
    context.resources.setSelectedObjects({group});
    context.refresh.selectResourceTableRow(context.resources.selectionIndex());

    context.settings.setValue(kInterfaceHideInspector, false);
    context.hooks.refreshInspector();
    returnToMarqueeMode(context);
}

void removeResourceGroup(const EditingContext& context) {
    // Only the first selected group is removed; a selection that is no longer in storage leaves
    // everything as it was.
    const BQResourceContentArray selected = context.resources.selectedObjects();
    if (selected.empty()) return;
    // Kept alive until the notices are out: its engine group goes with it.
    const std::shared_ptr<BQResourceContent> group = selected.front();
    BQResourceContentArray& groups = context.state.resourceContentArray;
    const auto it = std::find(groups.begin(), groups.end(), group);
    if (it == groups.end()) return;
    context.resources.contentWillChange();
    groups.erase(it);
    context.resources.contentDidChange();
    context.presets.setIsModifiedPreset(true);
    context.refresh.reloadResourceTable();
    // Afterwards the selection moves to the first row, or to none if the list is empty.
    context.presets.clearResourceSelection();
}

bool layerNameIsAvailable(const ControllerState& state) {
    // False for a null or empty layer name.
    return state._layerName != nullptr && state._layerName[0] != '\0';
}

documents::RGBAImageRef iconImage(const ResourceArrayController& resources) {
    // The first image found wins, going through groups in arranged order and depths from 32-bit
    // down; null when no slot has one.
    for (const auto& group : resources.arrangedObjects()) {
        for (std::int32_t depth : kDepthOrder) {
            const auto slot = group->contentForDepth(depth);
            if (slot && slot->resourceImage()) return slot->resourceImage();
        }
    }
    return nullptr;
}

bool isSizeKeyPath(std::string_view keyPath) {
    return keyPath == contentKeyPathTo("resourceWidth") || keyPath == contentKeyPathTo("resourceHeight");
}

std::vector<std::string> observedContentKeyPaths() {
    std::vector<std::string> keyPaths;
    for (const char* key : kGroupKeys) keyPaths.push_back(contentKeyPathTo(key));
    for (const char* key : kSlotKeys)
        for (const char* depthKey : kDepthKeys) keyPaths.push_back(contentKeyPathTo(depthKey, key));
    return keyPaths;
}

void resourceContentWillChange(const EditingContext& context, std::string_view keyPath) {
    // Only width and height paths take notes. Each call replaces the earlier notes with every
    // group's current size, held through a weak reference.
    if (!isSizeKeyPath(keyPath)) return;
    auto& sizes = context.state._groupSizesBeforeChange;
    sizes.clear();
    for (const auto& group : context.state.resourceContentArray)
        if (group) sizes.push_back({group, group->resourceWidth(), group->resourceHeight()});
}

void resourceContentDidChange(const EditingContext& context, std::string_view keyPath) {
    if (isSizeKeyPath(keyPath)) {
        // A group whose size changed must not keep the pixels of its old size.
        // The notes serve one notice: a notice that comes without its notice
        // before finds none and clears nothing.
        const auto sizes = std::exchange(context.state._groupSizesBeforeChange, {});
        for (const auto& before : sizes) {
            const auto group = before.group.lock();
            // A 32 by 32 group that now reads 48 by 32 is cleared; a group that is gone or kept
            // its size is left alone.
            if (group && (group->resourceWidth() != before.width || group->resourceHeight() != before.height))
                clearResourceContent(*group);
        }
    }
    // Offset changes redraw only the marquee; every other path refreshes the resource views.
    if (endsWith(keyPath, "resourceOffsetX") || endsWith(keyPath, "resourceOffsetY"))
        context.hooks.refreshMarqueeView();
    else context.refresh.refreshResourceViews();
    // Every observed change marks the preset modified.
    context.presets.setIsModifiedPreset(true);
    // A changed group or slot takes the capture back to marquee mode; a new
    // list of groups (a preset loaded, a file opened) keeps the mode.
    if (!context.resources.isAnnouncingMembershipChange()) returnToMarqueeMode(context);
    context.refresh.redisplayResourceTable();
}

}  // namespace gw::editor
