// Adaptive table, 8-bit reduction and IMMapPixels on a 512x512 slot of artwork with many
// distinct colours (smooth gradients with noise, partly transparent), the hard case for
// the nearest-colour search; reduction and mapping also on the same artwork at 64x64, and on
// artwork of flat areas (the runs of equal colours most icons are made of) at both sides.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "glyphwright/engine/IconEngine.h"

namespace {

// Both sides are passed as the benchmark argument to Reduce and MapPixels; kSide is also the fixed
// side of the adaptive-table benchmark.
constexpr int32_t kSide = 512;
constexpr int32_t kSmallSide = 64;

// The same colour ranges at every side.
std::vector<uint8_t> NoisyArtwork(int32_t side) {
    std::vector<uint8_t> pixels(size_t(side) * side * 4);
    // A fixed seed gives the same noise on every run. At each side the gradients span the same 0
    // to 255 ranges.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> noise(-6, 6);
    auto clampByte = [](int v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); };
    // The opaque disc's radius scales with the side: 240 at 512 and 30 at 64.
    const int radius = side * 240 / 512;
    for (int32_t y = 0; y < side; ++y) {
        for (int32_t x = 0; x < side; ++x) {
            uint8_t* p = &pixels[(size_t(y) * side + x) * 4];
            const int dx = x - side / 2, dy = y - side / 2;
            // Red follows x, green follows y and blue follows x * y, each plus noise in -6..6 and
            // clamped. At side 512, x = 256 gives red 128 before noise, and x = y = 511 gives blue
            // 255.
            p[0] = clampByte(x * 256 / side + noise(random));
            p[1] = clampByte(y * 256 / side + noise(random));
            p[2] = clampByte(x * y * 256 / (side * side) + noise(random));
            // Outside the disc, every third column has alpha 100 and the rest alpha 0, so the slot
            // mixes opaque, partly transparent and clear pixels.
            p[3] = dx * dx + dy * dy < radius * radius ? 255 : (x % 3 == 0 ? 100 : 0);
        }
    }
    return pixels;
}

// A disc of four flat diagonal bands with a half-transparent edge, over clear surroundings whose
// colour bytes repeat.
std::vector<uint8_t> FlatArtwork(int32_t side) {
    constexpr uint8_t kBands[4][3] = {{200, 40, 40}, {250, 200, 60}, {40, 120, 220}, {250, 250, 250}};
    std::vector<uint8_t> pixels(size_t(side) * side * 4, 0);
    // The half-transparent ring runs from radius to edge: 240 to 249 at side 512, and 30 to 32 at
    // side 64.
    const int radius = side * 240 / 512, edge = radius + side / 64 + 1;
    for (int32_t y = 0; y < side; ++y) {
        for (int32_t x = 0; x < side; ++x) {
            uint8_t* p = &pixels[(size_t(y) * side + x) * 4];
            const int dx = x - side / 2, dy = y - side / 2, distance = dx * dx + dy * dy;
            // Pixels at or beyond the edge keep all four bytes at zero from the vector's initial
            // fill.
            if (distance >= edge * edge) continue;
            // x + y runs from 0 to 2 * side - 2, so the band index (x + y) * 4 / (2 * side) stays
            // within 0..3.
            const uint8_t* band = kBands[(x + y) * 4 / (2 * side)];
            p[0] = band[0], p[1] = band[1], p[2] = band[2];
            p[3] = distance < radius * radius ? 255 : 128;
        }
    }
    return pixels;
}

using ArtworkMaker = std::vector<uint8_t> (*)(int32_t side);

// A group with an 8-bit slot of the given colour type holding the artwork (table mapped).
struct Slot {
    IMResourceGroup* group = nullptr;
    // The artwork vector lives only for the constructor. Its pixels are handed to the slot with a
    // row stride of side * 4, and one IMMapColors call with no count maps the table before any
    // benchmark loop starts.
    Slot(int32_t colorType, int32_t side, ArtworkMaker makeArtwork = NoisyArtwork) {
        const std::vector<uint8_t> artwork = makeArtwork(side);
        IMAddResourceGroup(side, side, kIMStateNormal, "bench", &group);
        IMAddResource(group, kIMDepth8Bit, 0, 0, 0, colorType);
        IMSetResourcePixels(group, kIMDepth8Bit, artwork.data(), 0, 0, side, side, side * 4);
        IMMapColors(group, kIMDepth8Bit, nullptr);
    }
    ~Slot() { IMRemoveResourceGroup(group); }
};

void BM_AdaptiveTable(benchmark::State& state) {
    Slot slot(kIMColorTypeAdaptive, kSide);
    for (auto _ : state) {
        int32_t count = 0;
        // Each iteration calls IMMapColors again on the already mapped slot, this time with a
        // count out-parameter.
        benchmark::DoNotOptimize(IMMapColors(slot.group, kIMDepth8Bit, &count));
    }
}
BENCHMARK(BM_AdaptiveTable)->Unit(benchmark::kMillisecond);

void Reduce(benchmark::State& state, int32_t colorType, ArtworkMaker makeArtwork = NoisyArtwork) {
    Slot slot(colorType, int32_t(state.range(0)), makeArtwork);
    // The output buffers are sized once from the engine's own figures for this slot, so no
    // allocation falls inside the timed loop.
    std::vector<uint8_t> data(IMReducedDataSize(slot.group, kIMDepth8Bit));
    std::vector<uint8_t> mask(IMReducedMaskSize(slot.group, kIMDepth8Bit));
    for (auto _ : state) {
        int32_t transparentIndex = 0;
        benchmark::DoNotOptimize(
            IMReducePixels(slot.group, kIMDepth8Bit, data.data(), mask.data(), 128, &transparentIndex));
        // ClobberMemory makes the compiler treat the buffers as read, so the writes the reduction
        // makes cannot be dropped.
        benchmark::ClobberMemory();
    }
}

void BM_Reduce8BitMac8Bit(benchmark::State& state) { Reduce(state, kIMColorTypeMac); }
// Each reduction and mapping benchmark runs twice, with range(0) set to 512 and then to 64.
BENCHMARK(BM_Reduce8BitMac8Bit)->Arg(kSide)->Arg(kSmallSide)->Unit(benchmark::kMillisecond);

void BM_Reduce8BitAdaptive(benchmark::State& state) { Reduce(state, kIMColorTypeAdaptive); }
BENCHMARK(BM_Reduce8BitAdaptive)->Arg(kSide)->Arg(kSmallSide)->Unit(benchmark::kMillisecond);

void BM_Reduce8BitMac8BitFlat(benchmark::State& state) { Reduce(state, kIMColorTypeMac, FlatArtwork); }
BENCHMARK(BM_Reduce8BitMac8BitFlat)->Arg(kSide)->Arg(kSmallSide)->Unit(benchmark::kMillisecond);

void BM_Reduce8BitAdaptiveFlat(benchmark::State& state) { Reduce(state, kIMColorTypeAdaptive, FlatArtwork); }
BENCHMARK(BM_Reduce8BitAdaptiveFlat)->Arg(kSide)->Arg(kSmallSide)->Unit(benchmark::kMillisecond);

void MapPixels(benchmark::State& state, int32_t colorType, ArtworkMaker makeArtwork = NoisyArtwork) {
    Slot slot(colorType, int32_t(state.range(0)), makeArtwork);
    // The preview buffer is sized by IMResourceGroupPixelsSize for the group, once outside the
    // loop.
    std::vector<uint8_t> preview(size_t(IMResourceGroupPixelsSize(slot.group)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(IMMapPixels(slot.group, kIMDepth8Bit, preview.data(), 128));
        benchmark::ClobberMemory();
    }
}

void BM_MapPixelsMac8Bit(benchmark::State& state) { MapPixels(state, kIMColorTypeMac); }
BENCHMARK(BM_MapPixelsMac8Bit)->Arg(kSide)->Arg(kSmallSide)->Unit(benchmark::kMillisecond);

void BM_MapPixelsAdaptive(benchmark::State& state) { MapPixels(state, kIMColorTypeAdaptive); }
BENCHMARK(BM_MapPixelsAdaptive)->Arg(kSide)->Arg(kSmallSide)->Unit(benchmark::kMillisecond);

void BM_MapPixelsMac8BitFlat(benchmark::State& state) { MapPixels(state, kIMColorTypeMac, FlatArtwork); }
BENCHMARK(BM_MapPixelsMac8BitFlat)->Arg(kSide)->Arg(kSmallSide)->Unit(benchmark::kMillisecond);

void BM_MapPixelsAdaptiveFlat(benchmark::State& state) { MapPixels(state, kIMColorTypeAdaptive, FlatArtwork); }
BENCHMARK(BM_MapPixelsAdaptiveFlat)->Arg(kSide)->Arg(kSmallSide)->Unit(benchmark::kMillisecond);

}  // namespace
