// write_all_formats OUTPUT_FOLDER: writes the sample document in every
// registered format and prints how long each writer took, and the set-up
// (building the document, giving it each stage's colour tables) besides.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>

#include "format_writers.hpp"
#include "glyphwright/documents/SaveContext.hpp"
#include "glyphwright/platform/console_log.hpp"

namespace {

// steady_clock is monotonic, so the difference is unaffected by wall-clock changes; the result is
// in fractional milliseconds.
double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    // Exit status 2 is for bad usage; 1 is for a folder error or any failed writer.
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_all_formats OUTPUT_FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    // An already existing folder is not an error for create_directories.
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "cannot create %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    // A copy, so sorting leaves the shared registry untouched.
    auto writers = gw::bench::RegisteredFormatWriters();
    // stable_sort keeps registration order within a stage, which matters since a stage's first
    // entry carries the prepare that sets up its colour tables.
    std::stable_sort(writers.begin(), writers.end(), [](const auto& a, const auto& b) { return a.stage < b.stage; });

    const auto setUpStart = std::chrono::steady_clock::now();
    const auto document = gw::bench::MakeSampleDocument();
    // Set-up time counts building the document plus every prepare call.
    double setUpMilliseconds = MillisecondsSince(setUpStart);
    std::map<int, double> stageMilliseconds;
    int failures = 0;
    // One save of every format, as the editor's save command makes it.
    std::optional<gw::documents::SaveContext> save(std::in_place);
    for (const auto& writer : writers) {
        if (writer.prepare) {
            const auto prepareStart = std::chrono::steady_clock::now();
            writer.prepare(document);
            setUpMilliseconds += MillisecondsSince(prepareStart);
        }
        // The writers' progress lines would otherwise dominate the timing.
        gw::platform::LogCapture quiet;
        // start is taken after the capture exists, so only the write call itself is in elapsed.
        const auto start = std::chrono::steady_clock::now();
        const std::int32_t result = writer.write(folder, document);
        const double elapsed = MillisecondsSince(start);
        stageMilliseconds[writer.stage] += elapsed;
        // No newline on failure, so the error code completes the same line.
        std::printf("%-24s %8.2f ms%s", writer.name.c_str(), elapsed, result == 0 ? "\n" : "");
        if (result != 0) {
            std::printf("   error %d\n", static_cast<int>(result));
            ++failures;
        }
    }
    const auto endStart = std::chrono::steady_clock::now();
    save.reset();
    // Destroying the SaveContext is charged to the last writer's stage, or to stage 0 when no
    // writers are registered.
    stageMilliseconds[writers.empty() ? 0 : writers.back().stage] += MillisecondsSince(endStart);
    std::printf("set-up                   %8.2f ms\n", setUpMilliseconds);
    double totalMilliseconds = setUpMilliseconds;
    // std::map iterates in ascending stage order, so the stage totals print in that order.
    for (const auto& [stage, milliseconds] : stageMilliseconds) {
        std::printf("stage %d total            %8.2f ms\n", stage, milliseconds);
        totalMilliseconds += milliseconds;
    }
    std::printf("total                    %8.2f ms\n", totalMilliseconds);
    return failures == 0 ? 0 : 1;
}
