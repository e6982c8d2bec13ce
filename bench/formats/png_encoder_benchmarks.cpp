// The PNG encoder alone, on the two kinds of image a save encodes most: a
// translucent 256 x 256 icon and an opaque 512 x 512 image.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "glyphwright/platform/codecs/png_encoder.hpp"

namespace {

// Smooth shading with a little grain, like rendered artwork; the corners are
// transparent when `translucent`, so the stream stays RGBA.
std::vector<std::uint8_t> Artwork(std::uint32_t side, bool translucent) {
    std::vector<std::uint8_t> rgba(std::size_t{side} * side * 4);
    std::uint32_t seed = 12345;
    for (std::uint32_t y = 0; y < side; ++y) {
        for (std::uint32_t x = 0; x < side; ++x) {
            seed = seed * 1103515245u + 12345u;
            const auto grain = static_cast<std::uint8_t>(seed >> 29);
            std::uint8_t* pixel = &rgba[(std::size_t{y} * side + x) * 4];
            pixel[0] = static_cast<std::uint8_t>(x * 255 / side + grain);
            pixel[1] = static_cast<std::uint8_t>(y * 255 / side);
            pixel[2] = static_cast<std::uint8_t>((x + y) * 127 / side + grain);
            const std::uint32_t dx = x < side / 2 ? side / 2 - x : x - side / 2;
            const std::uint32_t dy = y < side / 2 ? side / 2 - y : y - side / 2;
            pixel[3] = translucent && dx * dx + dy * dy > side * side / 4 ? 0 : 255;
        }
    }
    return rgba;
}

void Encode(benchmark::State& state, std::uint32_t side, bool translucent) {
    const std::vector<std::uint8_t> rgba = Artwork(side, translucent);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            gw::platform::codecs::EncodeRgbaAsPng(rgba, side, side, gw::platform::codecs::PngColour::kRgbWhenOpaque));
}

void BM_EncodePngRgba256(benchmark::State& state) { Encode(state, 256, true); }
BENCHMARK(BM_EncodePngRgba256)->Unit(benchmark::kMillisecond);

void BM_EncodePngRgb512(benchmark::State& state) { Encode(state, 512, false); }
BENCHMARK(BM_EncodePngRgb512)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
