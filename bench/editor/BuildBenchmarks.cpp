// buildResourceAll on the sample artwork with one group per icon (goal: at
// most 40 ms on one core).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "SampleDocument.hpp"
#include "glyphwright/editor/core/ContentObservers.hpp"
#include "glyphwright/editor/core/PresetStore.hpp"
#include "glyphwright/editor/core/ResourceArrayController.hpp"
#include "glyphwright/editor/core/ResourceCommands.hpp"
#include "glyphwright/platform/settings.hpp"

namespace gw::editor::bench {
namespace {

// The window does nothing: only the document's work is timed.
class QuietRefresh : public WindowRefresh {
public:
    // Every window callback is an empty override, so the progress, table and view updates the
    // build asks for cost only a virtual call, and the timing covers the document work.
    void startProgress() override {}
    void stopProgress() override {}
    void reloadResourceTable() override {}
    void redisplayResourceTable() override {}
    void selectResourceTableRow(std::int32_t) override {}
    void refreshResourceViews() override {}
    void setViewOrigin(platform::Point) override {}
};

// These editing hooks give fixed answers: row 0 and column 0 selected, the marquee shown, an empty
// marquee and zero points. Every setter and notification is ignored, so each iteration sees the
// same selection.
class QuietHooks : public EditingHooks {
public:
    std::int32_t selectedRow() const override { return 0; }
    std::int32_t selectedResourceColumn() const override { return 0; }
    void setSelectedResourceColumn(std::int32_t) override {}
    bool showsMarquee() const override { return true; }
    void setShowMarquee(bool) override {}
    platform::Rect marquee() const override { return {}; }
    void setMarquee(const platform::Rect&, bool) override {}
    platform::Point marqueeOrigin() const override { return {}; }
    platform::Point lastMousePoint() const override { return {}; }
    void scrollCaptureRectToVisible(const platform::Rect&) override {}
    void redisplayCaptureOverlays() override {}
    void beep() override {}
    void refreshMarqueeView() override {}
    void refreshInspector() override {}
};

// These preset hooks ignore every menu, sheet and folder request. The menu reports index -1, so no
// preset item counts as selected.
class QuietPresetHooks : public PresetHooks {
public:
    void setPresetMenu(const PresetMenu&) override {}
    std::int32_t selectedPresetMenuIndex() override { return -1; }
    void selectPresetMenuItem(std::int32_t) override {}
    void setPresetMenuItemMarked(std::int32_t, bool) override {}
    void resourceContentIsModifiedDidChange() override {}
    void resourceContentIsEditableDidChange() override {}
    void stepSizeDidChange() override {}
    std::string presetSaveName() override { return {}; }
    void setPresetSaveName(std::string_view) override {}
    void beginSavePresetSheet() override {}
    void endSavePresetSheet(std::int32_t) override {}
    void openFolderInFileManager(const std::filesystem::path&) override {}
};

// The whole editing context is assembled once outside the loop, so each iteration times only
// buildResourceAll over the same state.
void BM_BuildResourceAll(benchmark::State& benchState) {
    ControllerState state;
    makeSampleDocument(state, sampleLayer());
    // The controller wraps the array that makeSampleDocument just filled. ContentObservers,
    // PresetStore and the context below are each handed this controller.
    ResourceArrayController resources(state.resourceContentArray);
    // Never saved: the file is only where it would go.
    platform::Settings settings("gw-bench-editing", std::filesystem::temp_directory_path() / "gw-bench-editing.plist");
    // Values for the render mode, Windows colour table, alpha threshold and preview mode keys are
    // registered before any object that receives the settings is built.
    settings.registerDefaults(platform::Dictionary{{"BehaviorRenderMode", 0},
                                                   {"WindowsColorTable", 1},
                                                   {"WindowsAlphaThreshold", 0.5},
                                                   {"InterfacePreviewMode", 0}});
    QuietHooks hooks;
    QuietPresetHooks presetHooks;
    QuietRefresh refresh;
    const auto folder = std::filesystem::temp_directory_path() / "gw-bench-editing";
    ContentObservers contentObservers(resources);
    PresetStore presets(state, resources, contentObservers, presetHooks, refresh, settings, folder / "bundle",
                        folder / "user");
    // The context is built from the locals above, which all live until the function returns, so it
    // stays usable across every iteration.
    const EditingContext context{state, resources, settings, hooks, refresh, presets};
    for (auto _ : benchState) buildResourceAll(context);
    // The groups counter is set after the loop from the array's size, which is six for the sample
    // document as makeSampleDocument builds it.
    benchState.counters["groups"] = static_cast<double>(state.resourceContentArray.size());
}
BENCHMARK(BM_BuildResourceAll)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gw::editor::bench
