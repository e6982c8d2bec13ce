// Opening icns files whose JPEG 2000 elements ask the decoder for much work:
// each hand-made stream of the hostile cases, a file of 1024 costly streams,
// and a legitimate 1024 by 1024 element for comparison. Each open runs in a
// child process, as Glyphscope (every image drawn) and then the icns
// document reader would, so that its own CPU time and peak memory are
// measured: the time shown is the child's CPU time; counters: peak_MiB, the
// child's largest resident set.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "child_usage.hpp"
#include "glyphwright/documents/mac/MacIconFamily.hpp"
#include "glyphwright/platform/console_log.hpp"
#include "glyphwright/platform/mac/icon_family.hpp"
#include "glyphwright/platform/mac/icon_image_source.hpp"
#include "glyphwright/testing/jpeg2000_streams.hpp"

namespace {

using gw::platform::mac::FourCC;
using gw::platform::mac::IconFamily;

void OpenAsTheReadersDo(const std::vector<std::uint8_t>& file) {
    gw::platform::LogCapture quiet;
    const gw::platform::mac::IconImageSource viewer(file, gw::platform::mac::IconImageListing::kEveryImage);
    for (std::size_t i = 0; i < viewer.Count(); ++i) benchmark::DoNotOptimize(viewer.DrawPremultipliedRGBA(i));
    if (const auto family = IconFamily::Parse(file)) {
        BQResourceContentArray read;
        bool changed = false;
        benchmark::DoNotOptimize(gw::documents::ExtractIconFamily(read, &changed, *family));
    }
}

void BM_OpenIcns(benchmark::State& state, const std::vector<std::uint8_t>& file) {
    double peak = 0;
    for (auto _ : state) {
        const auto usage = gw::bench::RunInChild([&file] { OpenAsTheReadersDo(file); });
        if (!usage) {
            state.SkipWithError("the readers did not finish");
            return;
        }
        state.SetIterationTime(usage->cpuSeconds);
        peak = std::max(peak, usage->peakMiB);
    }
    state.counters["peak_MiB"] = peak;
}

// A family of the one element, as 'ic10' (1024) or 'ic04' (16) and 'ic09'.
std::vector<std::uint8_t> FamilyOf(const std::vector<std::uint8_t>& stream, std::uint32_t side) {
    IconFamily family;
    if (side == 16) {
        family.SetElement(FourCC("ic04"), stream);
    } else {
        family.SetElement(FourCC("ic09"), stream);
        family.SetElement(FourCC("ic10"), stream);
    }
    return family.Bytes();
}

// Smooth artwork, as an icon's, in RGBA.
std::vector<std::uint8_t> Artwork(std::uint32_t side) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(std::size_t{side} * side * 4);
    for (std::uint32_t y = 0; y < side; ++y) {
        for (std::uint32_t x = 0; x < side; ++x) {
            rgba.insert(rgba.end(),
                        {static_cast<std::uint8_t>(x * 255 / side), static_cast<std::uint8_t>(y * 255 / side),
                         static_cast<std::uint8_t>((x ^ y) & 0xFF), static_cast<std::uint8_t>(255 - x / 8)});
        }
    }
    return rgba;
}

const bool registered = [] {
    for (auto& c : gw::testing::Jpeg2000WorkCases()) {
        benchmark::RegisterBenchmark((std::string("BM_OpenIcns/") + c.name).c_str(), BM_OpenIcns,
                                     FamilyOf(c.stream, c.side))
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("BM_OpenIcns/1024 elements of 16 by 16 and 65527 layers", BM_OpenIcns,
                                 gw::testing::IcnsOf1024Jpeg2000Elements())
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    gw::testing::Jpeg2000Codestream plain;
    plain.size.right = plain.size.bottom = plain.size.tileWidth = plain.size.tileHeight = 16;
    benchmark::RegisterBenchmark("BM_OpenIcns/1024 elements of 16 by 16 in the default coding", BM_OpenIcns,
                                 gw::testing::IcnsOf1024Jpeg2000Elements(gw::testing::BuildJpeg2000Codestream(plain)))
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    for (const auto container :
         {gw::testing::Jpeg2000Container::kJp2File, gw::testing::Jpeg2000Container::kCodestream}) {
        IconFamily family;
        family.SetElement(FourCC("ic10"), gw::testing::EncodeJpeg2000(Artwork(1024), 1024, 1024, container));
        benchmark::RegisterBenchmark(container == gw::testing::Jpeg2000Container::kJp2File
                                         ? "BM_OpenIcns/a 1024 by 1024 JP2 file of the library's encoder"
                                         : "BM_OpenIcns/a 1024 by 1024 codestream of the library's encoder",
                                     BM_OpenIcns, family.Bytes())
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
