// One refreshResourceViews of the editor window on the sample artwork with
// every slot built and the 512 by 512 group selected (goal: at most 2 ms on
// one core).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "SampleDocument.hpp"
#include "glyphwright/documents/RGBAImage.hpp"
#include "glyphwright/editor/window/MainController.hpp"
#include "glyphwright/platform/settings.hpp"

namespace gw::editor::bench {
namespace {

void BM_RefreshResourceViews(benchmark::State& benchState) {
    const SampleLayer& layer = sampleLayer();
    // Never saved: the file is only where it would go.
    platform::Settings settings("gw-bench-editing", std::filesystem::temp_directory_path() / "gw-bench-editing.plist");
    MainController controller(settings, GW_EDITOR_RESOURCES_DIR);
    if (!controller.loadWindow()) {
        benchState.SkipWithError("cannot load the interface file");
        return;
    }
    makeSampleDocument(controller, layer);
    controller.resourceArrayController->contentDidChange();
    controller.resourceTableView->reloadData();
    controller.setImage(documents::RGBAImage::initWithRGBA(
        layer.rgba.data(), platform::Size{float(layer.width), float(layer.height)}, layer.width * 4));
    controller.buildResourceAll();
    controller.resourceTableView->selectRow(0);
    for (auto _ : benchState) controller.refreshResourceViews();
}
BENCHMARK(BM_RefreshResourceViews)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gw::editor::bench
