// The save command of the editor writing every format of the sample document
// (every per-group writer as well), against the same writers and colour
// passes called one after the other. The two should differ by little: the
// command only adds the file count, the settings and the output folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "format_writers.hpp"
#include "glyphwright/documents/images/ImageWriters.hpp"
#include "glyphwright/documents/mac/MacICNS.hpp"
#include "glyphwright/documents/mac/MacResource.hpp"
#include "glyphwright/documents/windows/WinICO.hpp"
#include "glyphwright/editor/core/OutputNaming.hpp"
#include "glyphwright/editor/core/SaveCommands.hpp"
#include "glyphwright/platform/alert.hpp"
#include "glyphwright/platform/console_log.hpp"
#include "glyphwright/platform/settings.hpp"

namespace {

namespace fs = std::filesystem;
using gw::documents::WriteBMP;
using gw::documents::WriteGIF;
using gw::documents::WriteMacICNS;
using gw::documents::WriteMacICNSMultiple;
using gw::documents::WriteMacResource;
using gw::documents::WritePNG;
using gw::documents::WriteTIFF;
using gw::documents::WriteTIFFMultiple;
using gw::documents::WriteWinICO;
using gw::documents::WriteWinICOMultiple;

struct Fixture {
    Fixture() {
        folder = fs::temp_directory_path() / ("gw-bench-editor-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        auto& settings = gw::platform::Settings::shared();
        gw::editor::setAllSaveFormats(settings, true);
        for (const char* key : {"SaveFormatIcnsType", "SaveFormatIcoType", "SaveFormatTiffType"})
            settings.setValue(key, std::int32_t{gw::editor::kSaveBoth});
        settings.setValue("SaveFormatMacType", 0);
        settings.setValue("WindowsColorTable", 0);
        settings.setValue("MacIncludeOlderResources", true);
    }
    ~Fixture() {
        std::error_code error;
        fs::remove_all(folder, error);
    }
    fs::path folder;
    BQResourceContentArray document = gw::bench::MakeSampleDocument();
};

Fixture& shared() {
    static Fixture fixture;
    return fixture;
}

// The writers' own notes (the BMP background, the TIFF proportions) are
// answered at once and their console lines kept off the figures.
struct Quiet {
    gw::platform::ScopedAlertPresenter alerts{std::make_shared<gw::platform::ScriptedAlertPresenter>()};
    gw::platform::LogCapture log;
};

void BM_EditorSaveEveryFormat(benchmark::State& state) {
    auto& fixture = shared();
    Quiet quiet;
    const std::string path = (fixture.folder / "Editor Icons").string();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            gw::editor::saveIconSheetEnded(fixture.document, 1, path, gw::platform::Settings::shared()));
        quiet.log.clear();
    }
}
BENCHMARK(BM_EditorSaveEveryFormat)->Unit(benchmark::kMillisecond);

void BM_WritersCalledDirectly(benchmark::State& state) {
    auto& fixture = shared();
    Quiet quiet;
    const fs::path folder = fixture.folder / "Direct Icons";
    fs::create_directories(folder);
    const std::string stem = (folder / "Direct").string();
    const auto& document = fixture.document;
    for (auto _ : state) {
        gw::editor::setOutputColorTableFor(document, gw::editor::kOutputMac, 0);
        WriteMacResource(stem, document);
        if (WriteMacICNS(stem + ".icns", document) == 0) WriteMacICNSMultiple(stem + "_%@%dx%d.icns", document);
        gw::editor::setOutputColorTableFor(document, gw::editor::kOutputWindows, 0);
        if (WriteWinICO(stem + ".ico", document) == 0) WriteWinICOMultiple(stem + "_%dx%d.ico", document);
        WriteBMP(stem + "_%dx%d.bmp", document);
        WriteGIF(stem + "_%dx%d.gif", document);
        WritePNG(stem + "_%dx%d.png", document);
        if (WriteTIFF(stem + ".tif", document) == 0) WriteTIFFMultiple(stem + "_%dx%d.tif", document);
        quiet.log.clear();
    }
}
BENCHMARK(BM_WritersCalledDirectly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
