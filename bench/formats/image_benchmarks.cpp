// The TIFF writers of a save: one file per group, and the multi-page file of
// every group, each page encoded once in memory and written in one go; and
// both in one save, where they share each group's encoded image.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "format_writers.hpp"
#include "glyphwright/documents/SaveContext.hpp"
#include "glyphwright/documents/images/ImageWriters.hpp"
#include "glyphwright/platform/alert.hpp"
#include "glyphwright/platform/console_log.hpp"

namespace {

namespace fs = std::filesystem;

struct Fixture {
    Fixture() {
        folder = fs::temp_directory_path() / ("gw-bench-images-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    ~Fixture() {
        std::error_code error;
        fs::remove_all(folder, error);
    }
    fs::path folder;
    BQResourceContentArray document = gw::bench::MakeSampleDocument();
    // The 300 x 200 group's proportion alert is answered without a window.
    gw::platform::ScopedAlertPresenter alerts{std::make_shared<gw::platform::ScriptedAlertPresenter>()};
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void BM_WriteTIFFPerGroup(benchmark::State& state) {
    auto& fixture = Shared();
    gw::platform::LogCapture quiet;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            gw::documents::WriteTIFFMultiple((fixture.folder / "sample_%dx%d.tif").string(), fixture.document));
        quiet.clear();
    }
}
BENCHMARK(BM_WriteTIFFPerGroup)->Unit(benchmark::kMillisecond);

void BM_WriteTIFFMultiPage(benchmark::State& state) {
    auto& fixture = Shared();
    gw::platform::LogCapture quiet;
    for (auto _ : state) {
        benchmark::DoNotOptimize(gw::documents::WriteTIFF((fixture.folder / "sample.tiff").string(), fixture.document));
        quiet.clear();
    }
}
BENCHMARK(BM_WriteTIFFMultiPage)->Unit(benchmark::kMillisecond);

void BM_WriteBothTIFFsInOneSave(benchmark::State& state) {
    auto& fixture = Shared();
    gw::platform::LogCapture quiet;
    for (auto _ : state) {
        const gw::documents::SaveContext save;
        benchmark::DoNotOptimize(
            gw::documents::WriteTIFFMultiple((fixture.folder / "sample_%dx%d.tif").string(), fixture.document));
        benchmark::DoNotOptimize(gw::documents::WriteTIFF((fixture.folder / "sample.tiff").string(), fixture.document));
        quiet.clear();
    }
}
BENCHMARK(BM_WriteBothTIFFsInOneSave)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
