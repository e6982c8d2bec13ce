// The Mac icon files: building a family, the four writers of a save, reading
// an icns file back, and the container's own decoding.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "format_writers.hpp"
#include "glyphwright/documents/mac/IconFamilyFile.hpp"
#include "glyphwright/documents/mac/MacICNS.hpp"
#include "glyphwright/documents/mac/MacIconFamily.hpp"
#include "glyphwright/documents/mac/MacResource.hpp"
#include "glyphwright/platform/console_log.hpp"
#include "glyphwright/platform/settings.hpp"

namespace {

namespace fs = std::filesystem;
using gw::documents::BuildIconFamily;
using gw::documents::ReadIconFile;
using gw::documents::ReadMacICNS;
using gw::documents::WriteMacFolder;
using gw::documents::WriteMacICNS;
using gw::documents::WriteMacICNSMultiple;
using gw::documents::WriteMacResource;

// Shared set-up for the benchmarks here: a temporary folder named with the process id so
// concurrent runs do not share files, the sample document, its colour tables built with render
// mode 0 and table 2, and two settings written before any benchmark runs.
struct Fixture {
    Fixture() {
        folder = fs::temp_directory_path() / ("gw-bench-mac-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        gw::bench::SetColorTables(document, 0, 2);
        // The settings go to the process-wide shared store once, when the fixture is first built,
        // not per iteration.
        gw::platform::Settings::shared().setValue("MacIncludeOlderResources", true);
        gw::platform::Settings::shared().setValue("FilesUnknownType", 1);
    }
    ~Fixture() {
        // The error_code overload of remove_all keeps a failed removal from throwing out of the
        // destructor.
        std::error_code error;
        fs::remove_all(folder, error);
    }
    fs::path folder;
    // Default member initializers run before the constructor body, so the document already exists
    // when SetColorTables is called on it.
    BQResourceContentArray document = gw::bench::MakeSampleDocument();
};

Fixture& Shared() {
    // Built on first call and destroyed at program exit, after the benchmarks have run, so the
    // folder is removed only then.
    static Fixture fixture;
    return fixture;
}

void BM_BuildIconFamily(benchmark::State& state) {
    auto& fixture = Shared();
    gw::platform::LogCapture quiet;
    for (auto _ : state) {
        gw::platform::mac::IconFamily family;
        benchmark::DoNotOptimize(BuildIconFamily(fixture.document, family));
        // clear() runs inside the timed loop, so its cost is part of every measured iteration.
        quiet.clear();
    }
}
BENCHMARK(BM_BuildIconFamily)->Unit(benchmark::kMillisecond);

void BM_WriteMacSet(benchmark::State& state) {
    auto& fixture = Shared();
    gw::platform::LogCapture quiet;
    for (auto _ : state) {
        // All four writers run every iteration and overwrite the same paths in the fixture folder;
        // their return values are ignored.
        WriteMacICNS((fixture.folder / "sample.icns").string(), fixture.document);
        WriteMacICNSMultiple((fixture.folder / "sample_%@%dx%d.icns").string(), fixture.document);
        WriteMacResource((fixture.folder / "sample.rsrc").string(), fixture.document);
        WriteMacFolder((fixture.folder / "Sample Folder").string(), fixture.document);
        quiet.clear();
    }
}
BENCHMARK(BM_WriteMacSet)->Unit(benchmark::kMillisecond);

void BM_ReadMacICNS(benchmark::State& state) {
    auto& fixture = Shared();
    gw::platform::LogCapture quiet;
    const auto path = (fixture.folder / "read.icns").string();
    // The file is written once before the loop, so only the read is timed; a fresh array and flag
    // are made per iteration.
    WriteMacICNS(path, fixture.document);
    for (auto _ : state) {
        BQResourceContentArray read;
        bool changed = false;
        benchmark::DoNotOptimize(ReadMacICNS(path, read, &changed));
        quiet.clear();
    }
}
BENCHMARK(BM_ReadMacICNS)->Unit(benchmark::kMillisecond);

void BM_DecodeIcnsElements(benchmark::State& state) {
    auto& fixture = Shared();
    gw::platform::LogCapture quiet;
    const auto path = fixture.folder / "decode.icns";
    WriteMacICNS(path.string(), fixture.document);
    const auto family = ReadIconFile(path);
    // The buffer is declared outside both loops and reused for every element of every iteration.
    std::vector<std::uint8_t> raw;
    for (auto _ : state) {
        // One iteration decodes every element the family lists.
        for (const auto& element : family->Elements()) benchmark::DoNotOptimize(family->GetData(element.type, raw));
    }
}
BENCHMARK(BM_DecodeIcnsElements)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
