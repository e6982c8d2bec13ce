// buildResourceAll on the sample artwork with one group per icon (goal: at
// most 40 ms on one core).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "SampleDocument.hpp"
#include "glyphwright/editor/core/ResourceArrayController.hpp"
#include "glyphwright/editor/core/ResourceCommands.hpp"
#include "glyphwright/platform/settings.hpp"

namespace gw::editor::bench {
namespace {

// The window does nothing: only the document's work is timed.
class QuietHooks : public EditingHooks {
public:
    std::int32_t selectedRow() const override { return 0; }
    void selectRow(std::int32_t) override {}
    std::int32_t selectedResourceColumn() const override { return 0; }
    void setSelectedResourceColumn(std::int32_t) override {}
    void reloadResourceTable() override {}
    void redisplayResourceTable() override {}
    bool showsMarquee() const override { return true; }
    void setShowMarquee(bool) override {}
    platform::Rect marquee() const override { return {}; }
    void setMarquee(const platform::Rect&, bool) override {}
    platform::Point marqueeOrigin() const override { return {}; }
    platform::Point lastMousePoint() const override { return {}; }
    void setViewOrigin(platform::Point) override {}
    void scrollCaptureRectToVisible(const platform::Rect&) override {}
    void redisplayCaptureOverlays() override {}
    void startProgress() override {}
    void stopProgress() override {}
    void beep() override {}
    void refreshResourceViews() override {}
    void refreshMarqueeView() override {}
    void refreshInspector() override {}
    void setIsModifiedPreset(bool) override {}
    void clearResourceSelection() override {}
};

void BM_BuildResourceAll(benchmark::State& benchState) {
    ControllerState state;
    makeSampleDocument(state, sampleLayer());
    ResourceArrayController resources(state.resourceContentArray);
    // Never saved: the file is only where it would go.
    platform::Settings settings("gw-bench-editing", std::filesystem::temp_directory_path() / "gw-bench-editing.plist");
    settings.registerDefaults(platform::Dictionary{{"BehaviorRenderMode", 0},
                                                   {"WindowsColorTable", 1},
                                                   {"WindowsAlphaThreshold", 0.5},
                                                   {"InterfacePreviewMode", 0}});
    QuietHooks hooks;
    const EditingContext context{state, resources, settings, hooks};
    for (auto _ : benchState) buildResourceAll(context);
    benchState.counters["groups"] = static_cast<double>(state.resourceContentArray.size());
}
BENCHMARK(BM_BuildResourceAll)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gw::editor::bench
