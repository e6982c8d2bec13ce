#pragma once
// What the editing commands (resource commands, capture and stepping, the
// resource table, zoom and refresh) need from the window besides its
// WindowRefresh: the resource table's selection, the marquee and slot
// overlays of the capture area, the beep and the refresh calls of their own.
// EditingWindowHooks implements it; tests implement it with recording fakes.

#include <cstdint>

#include "glyphwright/editor/core/WindowRefresh.hpp"
#include "glyphwright/platform/geometry.hpp"

namespace gw::platform {
class Settings;
}

namespace gw::editor {

struct ControllerState;
class PresetStore;
class ResourceArrayController;

class EditingHooks {
public:
    virtual ~EditingHooks() = default;

    // The resource table.
    virtual std::int32_t selectedRow() const = 0;  // -1: none
    virtual std::int32_t selectedResourceColumn() const = 0;
    virtual void setSelectedResourceColumn(std::int32_t resourceColumn) = 0;

    // The capture area: the marquee view and the slot overlay under it.
    virtual bool showsMarquee() const = 0;
    virtual void setShowMarquee(bool show) = 0;
    virtual platform::Rect marquee() const = 0;
    virtual void setMarquee(const platform::Rect& marquee, bool showFrame) = 0;
    virtual platform::Point marqueeOrigin() const = 0;
    virtual platform::Point lastMousePoint() const = 0;
    // Scrolls the capture area as little as needed to show the rectangle
    // (layer units).
    virtual void scrollCaptureRectToVisible(const platform::Rect& rect) = 0;
    // Redraws the marquee view and the slot overlay.
    virtual void redisplayCaptureOverlays() = 0;

    // The window.
    virtual void beep() = 0;
    virtual void refreshMarqueeView() = 0;
    virtual void refreshInspector() = 0;
};

// Everything an editing command works on.
struct EditingContext {
    ControllerState& state;
    ResourceArrayController& resources;
    platform::Settings& settings;
    EditingHooks& hooks;
    WindowRefresh& refresh;
    // The preset's modified mark and the selection it resets.
    PresetStore& presets;
};

}  // namespace gw::editor
