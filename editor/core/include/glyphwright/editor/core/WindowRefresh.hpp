#pragma once
// What the editing commands, the preset store and an open ask of the window
// alike: the progress indicator while they work, showing the document again
// once they have changed it, and the resource table's selected row.
// RefreshWindowHooks implements it; tests record the calls.

#include <cstdint>

#include "glyphwright/platform/geometry.hpp"

namespace gw::editor {

class WindowRefresh {
public:
    virtual ~WindowRefresh() = default;

    // The progress indicator, spinning without an end while work runs.
    virtual void startProgress() = 0;
    virtual void stopProgress() = 0;

    // The resource table reads the document again (groups added, removed or replaced).
    virtual void reloadResourceTable() = 0;
    // The resource table draws its cells again (slots built, cleared or changed).
    virtual void redisplayResourceTable() = 0;
    // Selects one row of the resource table without extending the selection (-1: none).
    virtual void selectResourceTableRow(std::int32_t row) = 0;
    // The preview, the marquee, the ratio text and the report, for the selected slot.
    virtual void refreshResourceViews() = 0;
    // Gives the preset origin to the marquee view and to the slot overlay under it.
    virtual void setViewOrigin(platform::Point origin) = 0;
};

}  // namespace gw::editor
