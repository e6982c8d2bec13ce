// gwhost's peak memory (the process's largest resident set) on the largest
// layer the memory budget accepts, 8192 by 6553 pixels, run through the real
// plug-in and the editor, scripted and offscreen: closed without applying,
// and applied and written. The budget is 1024 MB for the layer's copies.
// Counters: peak_MiB; layer_MiB, one RGBA copy of the layer; copies, the
// peak above that of a 1 by 1 layer, in layer copies.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <FreeImage.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "glyphwright/host/layer_budget.hpp"
#include "glyphwright/host/rgba_image.hpp"

extern char** environ;

namespace {

// The largest layer 8192 pixels wide that the budget accepts: 8192 by 6553.
constexpr int32_t kWidth = 8192;
constexpr auto kHeight = static_cast<int32_t>(gw::host::kLayerBudgetBytes / (gw::host::kLayerCopies * 4) / kWidth);

// The layer files, the output and the editor's settings, removed at exit.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "gw-bench-gwhost-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

const std::filesystem::path& scratchFolder() {
    static const ScratchFolder folder;
    return folder.path();
}

// Artwork-like shading, translucent towards one corner.
gw::host::RgbaImage artwork(int32_t width, int32_t height) {
    gw::host::RgbaImage image{width, height, std::vector<uint8_t>(std::size_t(width) * height * 4)};
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = image.pixel(x, y);
            p[0] = static_cast<uint8_t>(x * 255 / width);
            p[1] = static_cast<uint8_t>(y * 255 / height);
            p[2] = static_cast<uint8_t>((x ^ y) & 0xFF);
            p[3] = static_cast<uint8_t>(255 - (x + y) * 127 / (width + height));
        }
    }
    return image;
}

bool writeLayerFile(const std::filesystem::path& path, int32_t width, int32_t height, bool bilevel) {
    if (!bilevel) return gw::host::WriteRgbaImage(path, artwork(width, height)).empty();
    FIBITMAP* bitmap = FreeImage_Allocate(width, height, 1);
    if (bitmap == nullptr) return false;
    RGBQUAD* palette = FreeImage_GetPalette(bitmap);
    palette[1].rgbRed = palette[1].rgbGreen = palette[1].rgbBlue = 255;
    FreeImage_GetScanLine(bitmap, height - 1)[0] = 0x80;
    const bool saved = FreeImage_Save(FIF_PNG, bitmap, path.c_str(), 0);
    FreeImage_Unload(bitmap);
    return saved;
}

// A layer file: the RGBA artwork, or a bilevel PNG of a few kilobytes. It
// is made in a child process: a process's peak memory passes to the
// programs it starts, and would be counted as gwhost's.
std::filesystem::path layerFile(int32_t width, int32_t height, bool bilevel) {
    const auto path = scratchFolder() / ((bilevel ? "bilevel-" : "rgba-") + std::to_string(width) + "x" +
                                         std::to_string(height) + ".png");
    if (std::filesystem::exists(path)) return path;
    const pid_t child = fork();
    if (child == 0) _exit(writeLayerFile(path, width, height, bilevel) ? 0 : 1);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::abort();
    }
    return path;
}

struct Outcome {
    int exitCode = -1;
    int64_t peakKiB = 0;
};

// Runs gwhost on the layer with the editor script, its output in the scratch
// folder and its settings out of the user's own.
Outcome runGwhost(const std::filesystem::path& layer, const char* script) {
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const auto equals = text.find('=');
        if (equals != std::string::npos) variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    variables["QT_QPA_PLATFORM"] = "offscreen";
    variables["GW_EDITOR_SCRIPT"] = script;
    variables["XDG_CONFIG_HOME"] = (scratchFolder() / "config").string();
    variables["XDG_DATA_HOME"] = (scratchFolder() / "data").string();
    std::vector<std::string> environment;
    for (const auto& [name, value] : variables) environment.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    const std::string output = (scratchFolder() / "out.png").string();
    std::vector<std::string> arguments = {GW_GWHOST, "--plugin", GW_PLUGIN_BUNDLE, "--output", output, layer.string()};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    Outcome outcome;
    if (spawned != 0) return outcome;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) == child && WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
    outcome.peakKiB = usage.ru_maxrss;
    return outcome;
}

void PeakMemory(benchmark::State& state, bool bilevel, const char* script) {
    const auto layer = layerFile(kWidth, kHeight, bilevel);
    const Outcome baseline = runGwhost(layerFile(1, 1, bilevel), script);
    Outcome outcome;
    for (auto _ : state) outcome = runGwhost(layer, script);
    if (outcome.exitCode != 0 || baseline.exitCode != 0) {
        state.SkipWithError("gwhost failed");
        return;
    }
    const double layerMiB = double(kWidth) * kHeight * 4 / (1 << 20);
    const double peakMiB = double(outcome.peakKiB) / 1024;
    state.counters["peak_MiB"] = peakMiB;
    state.counters["layer_MiB"] = layerMiB;
    state.counters["copies"] = (peakMiB - double(baseline.peakKiB) / 1024) / layerMiB;
}

void BM_GwhostPeakMemoryClosed(benchmark::State& state) { PeakMemory(state, false, "closeFilter"); }
BENCHMARK(BM_GwhostPeakMemoryClosed)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_GwhostPeakMemoryApplied(benchmark::State& state) { PeakMemory(state, false, "applyResourceAll"); }
BENCHMARK(BM_GwhostPeakMemoryApplied)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_GwhostPeakMemoryBilevelApplied(benchmark::State& state) { PeakMemory(state, true, "applyResourceAll"); }
BENCHMARK(BM_GwhostPeakMemoryBilevelApplied)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
