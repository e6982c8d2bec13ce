/*
 * Implements the editing tests' fakes and fixture. FakeEditingHooks records each call by name and
 * keeps the selection, marquee and scroll state it is given, for tests to read back.
 * EditingPresetHooks forwards the preset store's row selection into the editing fake so both
 * agree. TestLayer fills pixels that encode their own coordinates, and EditingTest registers
 * settings defaults, sorts the controller, and builds and selects groups.
 */
#include "support/EditingFixture.hpp"

#include <algorithm>

#include "glyphwright/engine/IMTypes.h"

namespace gw::editor::testing {

void FakeEditingHooks::setSelectedResourceColumn(std::int32_t column) {
    record("setSelectedResourceColumn");
    // The kept value is what selectedResourceColumn returns from then on.
    resourceColumn = column;
}

void FakeEditingHooks::setShowMarquee(bool show) {
    record("setShowMarquee");
    marqueeShown = show;
}

void FakeEditingHooks::setMarquee(const platform::Rect& rect, bool showFrame) {
    record("setMarquee");
    marqueeRect = rect;
    frameShown = showFrame;
}

void FakeEditingHooks::scrollCaptureRectToVisible(const platform::Rect& rect) {
    record("scrollCaptureRectToVisible");
    scrolledTo.push_back(rect);
}

// The table's row, selected by the editing commands or the preset store, is
// the row the fake answers from then on.
void FakeEditingHooks::selectResourceTableRow(std::int32_t newRow) {
    // The call is recorded through the base first; the row is then pushed into the controller's
    // selection so the controller and the fake agree.
    RecordingWindowRefresh::selectResourceTableRow(newRow);
    row = newRow;
    resources_.setSelectionIndex(newRow);
}

void EditingPresetHooks::selectResourceTableRow(std::int32_t row) {
    RecordingWindowRefresh::selectResourceTableRow(row);
    // Forwarding means a row the store selects also moves the controller's selection and
    // selectedRow, and the call is recorded in both fakes.
    editing_.selectResourceTableRow(row);
}

TestLayer::TestLayer(std::int32_t w, std::int32_t h)
    : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {
    for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
            std::uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * w + x) * 4;
            // The casts keep coordinates modulo 256, so wide layers repeat; e.g. pixel (300, 2)
            // holds (44, 2, 7, 255).
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = 7;
            p[3] = 255;
        }
    }
}

const std::uint8_t* TestLayer::pixelAt(std::int32_t x, std::int32_t y) const {
    // The offset is (y × width + x) × 4; e.g. (3, 1) in a width of 10 gives 52.
    return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
}

// Settings are stored in the fixture's temporary folder.
EditingTest::EditingTest() : settings("gw-editing-test", folder / "settings.plist") {
    settings.registerDefaults(platform::Dictionary{
        {"BehaviorRenderMode", 0},
        {"WindowsColorTable", 1},
        {"WindowsAlphaThreshold", 0.5},
        {"InterfacePreviewMode", 0},
        {"InterfaceCaptureMode", 0},
        {"InterfaceHideInspector", true},
        {"InterfaceCaptureScale", 1.0},
        {"InterfacePreviewScale", 1.0},
        {"InterfaceViewMode", 0},
        {"BehaviorZoomPreview", true},
    });
    // Groups are kept ordered by resourceSize, so the row select() finds follows this sort rather
    // than insertion order.
    resources.setSortDescriptors({SortDescriptor{"resourceSize", false, {}}});
}

void EditingTest::useLayer(const TestLayer& layer) {
    state._layerImage = layer.pixels.data();
    state._layerWidth = layer.width;
    state._layerHeight = layer.height;
    // Rows are tight, with four bytes a pixel.
    state._layerRowBytes = layer.width * 4;
}

std::shared_ptr<BQResourceContent> EditingTest::addGroup(std::int32_t width, std::int32_t height,
                                                         const std::vector<SlotSpec>& slots) {
    auto group = BQResourceContent::create();
    group->setResourceWidth(width);
    group->setResourceHeight(height);
    // A new group's 32-bit slot starts valid; turning it off leaves only the listed slots valid.
    group->depth32bit()->setResourceIsValid(false);
    // Deeper slots first, so a clone has its deeper slot in place.
    auto ordered = slots;
    // Depths are sorted descending; e.g. specs for 1, 3, 2 are applied as 3, 2, 1.
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.depth > b.depth; });
    for (const SlotSpec& wanted : ordered) {
        const auto slot = group->contentForDepth(wanted.depth);
        slot->setResourceIsValid(true);
        // A slot turned on becomes a clone when it can; the slot description says which it is.
        slot->setResourceIsClone(wanted.isClone);
        slot->setResourceOffsetX(wanted.offsetX);
        slot->setResourceOffsetY(wanted.offsetY);
    }
    // The push is bracketed by the change notices so the controller picks up the new group.
    resources.contentWillChange();
    state.resourceContentArray.push_back(group);
    resources.contentDidChange();
    return group;
}

void EditingTest::select(const std::shared_ptr<BQResourceContent>& group, std::int32_t resourceColumn) {
    // The fields are set directly rather than through the hooks' setters, so select() leaves no
    // recorded calls.
    hooks.row = resources.indexOfObject(group.get());
    hooks.resourceColumn = resourceColumn;
    resources.setSelectionIndex(hooks.row);
}

}  // namespace gw::editor::testing
