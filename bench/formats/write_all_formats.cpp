// write_all_formats OUTPUT_FOLDER: writes the sample document in every
// registered format and prints how long each writer took.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <system_error>

#include "format_writers.hpp"
#include "glyphwright/platform/console_log.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_all_formats OUTPUT_FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "cannot create %s: %s\n", folder.c_str(), error.message().c_str());
    return 1;
  }
  auto writers = gw::bench::RegisteredFormatWriters();
  std::stable_sort(writers.begin(), writers.end(), [](const auto& a, const auto& b) { return a.stage < b.stage; });

  const auto document = gw::bench::MakeSampleDocument();
  std::map<int, double> stageMilliseconds;
  int failures = 0;
  for (const auto& writer : writers) {
    if (writer.prepare) writer.prepare(document);
    // The writers' progress lines would otherwise dominate the timing.
    gw::platform::LogCapture quiet;
    const auto start = std::chrono::steady_clock::now();
    const std::int32_t result = writer.write(folder, document);
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    stageMilliseconds[writer.stage] += elapsed.count();
    std::printf("%-24s %8.2f ms%s", writer.name.c_str(), elapsed.count(), result == 0 ? "\n" : "");
    if (result != 0) {
      std::printf("   error %d\n", static_cast<int>(result));
      ++failures;
    }
  }
  for (const auto& [stage, milliseconds] : stageMilliseconds) {
    std::printf("stage %d total            %8.2f ms\n", stage, milliseconds);
  }
  return failures == 0 ? 0 : 1;
}
