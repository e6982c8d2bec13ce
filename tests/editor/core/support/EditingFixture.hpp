#pragma once
// A document, its array controller, settings in a fresh folder and a
// recording stand-in for the window: what the editing tests run on.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "glyphwright/editor/core/ContentObservers.hpp"
#include "glyphwright/editor/core/ControllerState.hpp"
#include "glyphwright/editor/core/EditingHooks.hpp"
#include "glyphwright/editor/core/PresetStore.hpp"
#include "glyphwright/editor/core/ResourceArrayController.hpp"
#include "glyphwright/platform/settings.hpp"
#include "glyphwright/testing/temporary_folder.hpp"
#include "support/PresetTesting.hpp"
#include "support/RecordingWindowRefresh.hpp"

namespace gw::editor::testing {

// Records every call by name, the refresh calls among them, and keeps the
// table and capture-area state.
class FakeEditingHooks : public EditingHooks, public RecordingWindowRefresh {
public:
    explicit FakeEditingHooks(ResourceArrayController& resources) : resources_(resources) {}

    std::int32_t selectedRow() const override { return row; }
    // Records the call, as the window refresh's other calls, and keeps the row.
    void selectResourceTableRow(std::int32_t newRow) override;
    std::int32_t selectedResourceColumn() const override { return resourceColumn; }
    void setSelectedResourceColumn(std::int32_t column) override;

    bool showsMarquee() const override { return marqueeShown; }
    void setShowMarquee(bool show) override;
    platform::Rect marquee() const override { return marqueeRect; }
    void setMarquee(const platform::Rect& rect, bool showFrame) override;
    platform::Point marqueeOrigin() const override { return viewOrigin; }
    platform::Point lastMousePoint() const override { return mousePoint; }
    void scrollCaptureRectToVisible(const platform::Rect& rect) override;
    void redisplayCaptureOverlays() override { record("redisplayCaptureOverlays"); }

    void beep() override { record("beep"); }
    void refreshMarqueeView() override { record("refreshMarqueeView"); }
    void refreshInspector() override { record("refreshInspector"); }

    std::int32_t row = -1;
    std::int32_t resourceColumn = 0;
    bool marqueeShown = true;
    platform::Rect marqueeRect;
    bool frameShown = false;
    platform::Point mousePoint;
    std::vector<platform::Rect> scrolledTo;

private:
    ResourceArrayController& resources_;
};

// The preset store's side of the window: the table row it selects is the
// editing table's row, as in the window.
class EditingPresetHooks : public RecordingPresetHooks {
public:
    explicit EditingPresetHooks(FakeEditingHooks& editing) : editing_(editing) {}
    void selectResourceTableRow(std::int32_t row) override;

private:
    FakeEditingHooks& editing_;
};

// A layer whose pixel (x, y) is (x, y, 7, 255), so a captured pixel tells
// where it came from.
struct TestLayer {
    TestLayer(std::int32_t width, std::int32_t height);
    const std::uint8_t* pixelAt(std::int32_t x, std::int32_t y) const;

    std::int32_t width;
    std::int32_t height;
    std::vector<std::uint8_t> pixels;
};

class EditingTest : public ::testing::Test {
protected:
    EditingTest();

    EditingContext context() { return EditingContext{state, resources, settings, hooks, hooks, presets}; }
    void useLayer(const TestLayer& layer);
    // Appends a group with the given slots valid at their offsets (depth
    // index -> offset); the 32-bit slot of a new group is dropped unless listed.
    struct SlotSpec {
        std::int32_t depth;
        std::int32_t offsetX;
        std::int32_t offsetY;
        bool isClone = false;
    };
    std::shared_ptr<BQResourceContent> addGroup(std::int32_t width, std::int32_t height,
                                                const std::vector<SlotSpec>& slots);
    // Selects the row of the group and a resource column.
    void select(const std::shared_ptr<BQResourceContent>& group, std::int32_t resourceColumn);

    gw::testing::TemporaryFolder folder{"gw-editing"};
    platform::Settings settings;
    ControllerState state;
    ResourceArrayController resources{state.resourceContentArray};
    FakeEditingHooks hooks{resources};
    EditingPresetHooks presetHooks{hooks};
    // The store's refresh calls go to its own fake, apart from the editing commands' calls.
    ContentObservers contentObservers{resources};
    PresetStore presets{state,       resources, contentObservers,  presetHooks,
                        presetHooks, settings,  folder / "bundle", folder / "user"};
};

}  // namespace gw::editor::testing
