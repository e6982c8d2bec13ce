// One refreshResourceViews of the editor window on the sample artwork with
// every slot built and the 512 by 512 group selected (goal: at most 0.5 ms
// when nothing the report reads has changed, 2 ms when the report is built
// again), and one paint of the resource table (8 ms).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <filesystem>
#include <memory>

#include "SampleDocument.hpp"
#include "glyphwright/documents/RGBAImage.hpp"
#include "glyphwright/editor/window/MainController.hpp"
#include "glyphwright/platform/settings.hpp"

namespace gw::editor::bench {
namespace {

// The window loaded on the sample document, every slot built, the first
// group selected; null (after telling the benchmark) when it cannot load.
struct SampleWindow {
    // Never saved: the file is only where it would go.
    platform::Settings settings{"gw-bench-editing", std::filesystem::temp_directory_path() / "gw-bench-editing.plist"};
    MainController controller{settings, GW_EDITOR_RESOURCES_DIR};

    bool load(benchmark::State& benchState) {
        if (!controller.loadWindow()) {
            benchState.SkipWithError("cannot load the interface file");
            return false;
        }
        const SampleLayer& layer = sampleLayer();
        makeSampleDocument(controller.state(), layer);
        controller.outlets().resourceArrayController->contentDidChange();
        controller.outlets().resourceTableView->reloadData();
        controller.setImage(documents::RGBAImage::initWithRGBA(
            layer.rgba.data(), platform::Size{float(layer.width), float(layer.height)}, layer.width * 4));
        controller.buildResourceAll();
        controller.outlets().resourceTableView->selectRow(0);
        return true;
    }
};

// Nothing the report reads changes between the refreshes.
void BM_RefreshResourceViews(benchmark::State& benchState) {
    SampleWindow window;
    if (!window.load(benchState)) return;
    for (auto _ : benchState) window.controller.refreshResourceViews();
}
BENCHMARK(BM_RefreshResourceViews)->Unit(benchmark::kMillisecond);

// Each refresh follows a change of a setting the report reads (all formats
// checked), so the whole report is built again.
void BM_RefreshResourceViewsReportChanged(benchmark::State& benchState) {
    SampleWindow window;
    if (!window.load(benchState)) return;
    bool compress = false;
    for (auto _ : benchState) {
        window.settings.setValue("WindowsCompressPNG", compress = !compress);
        window.controller.refreshResourceViews();
    }
}
BENCHMARK(BM_RefreshResourceViewsReportChanged)->Unit(benchmark::kMillisecond);

// One paint of the resource table's visible rows.
void BM_PaintResourceTable(benchmark::State& benchState) {
    SampleWindow window;
    if (!window.load(benchState)) return;
    QWidget* viewport = window.controller.outlets().resourceTableView->viewport();
    viewport->resize(viewport->size().expandedTo(QSize(400, 300)));
    QImage target(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : benchState) {
        QPainter painter(&target);
        viewport->render(&painter);
    }
}
BENCHMARK(BM_PaintResourceTable)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gw::editor::bench
