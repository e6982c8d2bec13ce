// Small files that ask a decoder for far more work than their pixels, and a
// legitimate file of the same kind, through every reader that takes them:
// gwhost's layer loader, the ICO and icns readers and Glyphscope's decoders.
// Each read runs in a child process, so that its figures are its own.
// Counters: cpu_s, the child's processor time; peak_MiB, its largest
// resident set. The goal for the hostile files: at most 1 s and 256 MiB.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "child_usage.hpp"
#include "glyphwright/documents/windows/IcoEntries.hpp"
#include "glyphwright/host/rgba_image.hpp"
#include "glyphwright/platform/codecs/png_encoder.hpp"
#include "glyphwright/platform/ico_layout.hpp"
#include "glyphwright/platform/mac/png_codec.hpp"
#include "glyphwright/testing/png_streams.hpp"
#include "glyphwright/viewer/freeimage_decoders.hpp"

namespace {

using Bytes = std::vector<uint8_t>;

// A 1 by 1 PNG of 2.3 MB: 300 zTXt chunks whose text inflates to 7.9 MB each.
const Bytes& pngOfTexts() {
    // The static lambda builds the file once per process, so every benchmark that uses it shares
    // one copy. Children forked later inherit it already built.
    static const Bytes png = [] {
        // One compressed text chunk is made and repeated 300 times, so the file stays small while
        // the decompressed text totals about 2.4 GB.
        const Bytes text = gw::testing::CompressedTextChunk(7'900'000);
        return gw::testing::OnePixelPng({1, 2, 3, 4}, std::vector<Bytes>(300, text));
    }();
    return png;
}

// A 1024 by 1024 RGBA PNG of shaded artwork, as the writers make it.
const Bytes& legitimatePng() {
    static const Bytes png = [] {
        constexpr uint32_t kSide = 1024;
        Bytes rgba(kSide * kSide * 4);
        // At side 1024, x / 4 and y / 4 run from 0 to 255, and x ^ y keeps only its low byte.
        // Alpha falls from 255 at the origin to 255 - 2046 / 8 = 0 at the far corner.
        for (uint32_t i = 0; i < kSide * kSide; ++i) {
            const uint32_t x = i % kSide, y = i / kSide;
            rgba[4 * i] = static_cast<uint8_t>(x / 4);
            rgba[4 * i + 1] = static_cast<uint8_t>(y / 4);
            rgba[4 * i + 2] = static_cast<uint8_t>(x ^ y);
            rgba[4 * i + 3] = static_cast<uint8_t>(255 - (x + y) / 8);
        }
        return *gw::platform::codecs::EncodeRgbaAsPng(rgba, kSide, kSide, gw::platform::codecs::PngColour::kAlwaysRgba);
    }();
    return png;
}

// Appends the low `bytes` bytes of value, least significant first, as the little-endian TIFF
// ('II') layout needs.
void putLittle(Bytes& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A float RGBA TIFF of 8192 by 6553 (inside the layer budget's pixel count)
// in one deflate strip of zeros: 858 MB of strip for 830 KB of file.
const Bytes& floatRgbaTiff() {
    static const Bytes tiff = [] {
        constexpr uint32_t kWidth = 8192, kHeight = 6553;
        // 8192 * 6553 pixels of four 4-byte samples each: 53,682,176 * 16 = 858,914,816 bytes of
        // zeros to compress.
        const uint64_t stripBytes = uint64_t{kWidth} * kHeight * 16;
        Bytes strip;
        z_stream stream{};
        deflateInit(&stream, 9);
        const Bytes zeros(1 << 20, 0);
        Bytes out(1 << 20);
        // Zeros are fed in 1 MiB chunks through a 1 MiB output buffer. The last chunk switches
        // deflate to Z_FINISH, and each call's output is appended to the strip.
        for (uint64_t left = stripBytes; left > 0 || stream.avail_in > 0;) {
            if (stream.avail_in == 0 && left > 0) {
                const auto size = static_cast<uInt>(std::min<uint64_t>(left, zeros.size()));
                stream.next_in = const_cast<Bytef*>(zeros.data());
                stream.avail_in = size;
                left -= size;
            }
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            deflate(&stream, left == 0 ? Z_FINISH : Z_NO_FLUSH);
            strip.insert(strip.end(), out.data(), stream.next_out);
            if (left == 0 && stream.avail_in == 0 && stream.avail_out != 0) break;
        }
        deflateEnd(&stream);
        // Header, four 32-bit samples, then the directory and the strip.
        const std::vector<std::pair<uint16_t, uint32_t>> fields = {
            {256, kWidth}, {257, kHeight}, {258, 8}, {259, 8}, {262, 2}, {273, 0},
            {277, 4},      {278, kHeight}, {279, 0}, {284, 1}, {338, 2}, {339, 16}};
        // The header points its directory at byte 24, after eight bytes of header and the 16 bytes
        // that hold four 32s and four 3s.
        Bytes file = {'I', 'I', 42, 0};
        putLittle(file, 8 + 16, 4);
        putLittle(file, 32, 2), putLittle(file, 32, 2), putLittle(file, 32, 2), putLittle(file, 32, 2);
        putLittle(file, 3, 2), putLittle(file, 3, 2), putLittle(file, 3, 2), putLittle(file, 3, 2);
        // The strip follows the directory: 8 + 16 + 2 + 12 * 12 + 4 = 174.
        const uint32_t stripAt = 8 + 16 + 2 + 12 * static_cast<uint32_t>(fields.size()) + 4;
        putLittle(file, fields.size(), 2);
        for (const auto& [tag, value] : fields) {
            // Tags 258 and 339 carry four short values, which is too many for an entry's four
            // bytes, so their entries store offsets 8 and 16, where the arrays written above
            // begin.
            const bool perSample = tag == 258 || tag == 339;
            putLittle(file, tag, 2);
            putLittle(file, tag == 273 || tag == 279 || tag == 256 || tag == 257 || tag == 278 ? 4 : 3, 2);
            putLittle(file, perSample ? 4 : 1, 4);
            // The strip offset and byte count are filled in here from stripAt and the finished
            // strip's size; the list holds 0 for both.
            const uint32_t stored = tag == 273   ? stripAt
                                    : tag == 279 ? static_cast<uint32_t>(strip.size())
                                    : tag == 258 ? 8
                                    : tag == 339 ? 16
                                    : tag == 338 ? 2
                                                 : value;
            putLittle(file, stored, 4);
        }
        // A zero next-directory offset ends the file's only directory, just before the strip
        // bytes.
        putLittle(file, 0, 4);
        file.insert(file.end(), strip.begin(), strip.end());
        return file;
    }();
    return tiff;
}

// Wraps the PNG as a one-image ICO whose directory entry gives the PNG's size and an offset of 6 +
// 16, right after the header and the single entry.
Bytes icoOf(const Bytes& png) {
    Bytes file;
    gw::platform::AppendIcoFileHeader(file, 1);
    gw::platform::AppendIcoDirectoryEntry(file, {0, 0, 0, 0, 1, 32, static_cast<uint32_t>(png.size()), 6 + 16});
    file.insert(file.end(), png.begin(), png.end());
    return file;
}

std::filesystem::path fileOf(const std::string& name, const Bytes& bytes) {
    // The name carries the process id, so runs in separate processes do not share a file. An
    // existing file of that name is used as it stands and is not rewritten.
    const auto path = std::filesystem::temp_directory_path() / ("gw-bench-hostile-" + std::to_string(getpid()) + name);
    if (!std::filesystem::exists(path)) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    return path;
}

// Runs the read in a child process and reports its processor time and peak.
void inChild(benchmark::State& state, const std::function<void()>& read) {
    // Each iteration forks a fresh child, and the counters report the last child's figures, not a
    // sum or a mean.
    gw::bench::ChildUsage last;
    for (auto _ : state) {
        const auto usage = gw::bench::RunInChild(read);
        if (!usage) {
            // A child that could not start or did not exit normally ends the benchmark with an
            // error instead of counting a figure.
            state.SkipWithError("the reader did not finish");
            return;
        }
        last = *usage;
    }
    state.counters["cpu_s"] = last.cpuSeconds;
    state.counters["peak_MiB"] = last.peakMiB;
}

void layerLoader(benchmark::State& state, const Bytes& file, const char* name) {
    const auto path = fileOf(name, file);
    // The lambda captures path by reference. The forked child has its own copy of this process's
    // memory, so the reference stays usable there.
    inChild(state, [&path] {
        gw::host::RgbaImage image;
        benchmark::DoNotOptimize(gw::host::ReadRgbaImage(path, &image));
    });
    // The temporary file is removed once all iterations are done.
    std::filesystem::remove(path);
}

void icoReader(benchmark::State& state, const Bytes& png) {
    // The ICO is built once before the children start, so its construction is not in any child's
    // figures.
    const Bytes ico = icoOf(png);
    inChild(state, [&ico] {
        gw::documents::IcoReadHandlers handlers;
        benchmark::DoNotOptimize(gw::documents::ReadIconEntries(ico, handlers));
    });
}

void icnsElement(benchmark::State& state, const Bytes& png) {
    inChild(state, [&png] { benchmark::DoNotOptimize(gw::platform::mac::DecodePng(png, 1024)); });
}

void glyphscope(benchmark::State& state, const Bytes& file) {
    inChild(state, [&file] { benchmark::DoNotOptimize(gw::viewer::FreeImageDecoders().decodeAll(file)); });
}

void BM_LayerLoaderPngOfTexts(benchmark::State& state) { layerLoader(state, pngOfTexts(), "texts.png"); }
void BM_LayerLoaderFloatRgbaTiff(benchmark::State& state) { layerLoader(state, floatRgbaTiff(), "float.tif"); }
void BM_LayerLoaderLegitimatePng(benchmark::State& state) { layerLoader(state, legitimatePng(), "artwork.png"); }
void BM_IcoReaderPngOfTexts(benchmark::State& state) { icoReader(state, pngOfTexts()); }
void BM_IcoReaderLegitimatePng(benchmark::State& state) { icoReader(state, legitimatePng()); }
void BM_IcnsElementPngOfTexts(benchmark::State& state) { icnsElement(state, pngOfTexts()); }
void BM_IcnsElementLegitimatePng(benchmark::State& state) { icnsElement(state, legitimatePng()); }
void BM_GlyphscopePngOfTexts(benchmark::State& state) { glyphscope(state, pngOfTexts()); }
// icoOf runs once when the benchmark starts, outside the timed loop.
void BM_GlyphscopeIcoOfTexts(benchmark::State& state) { glyphscope(state, icoOf(pngOfTexts())); }
void BM_GlyphscopeLegitimatePng(benchmark::State& state) { glyphscope(state, legitimatePng()); }
void BM_GlyphscopeFloatRgbaTiff(benchmark::State& state) { glyphscope(state, floatRgbaTiff()); }

// A fixed three iterations bound how many children each benchmark forks.
BENCHMARK(BM_LayerLoaderPngOfTexts)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LayerLoaderFloatRgbaTiff)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LayerLoaderLegitimatePng)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_IcoReaderPngOfTexts)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_IcoReaderLegitimatePng)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_IcnsElementPngOfTexts)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_IcnsElementLegitimatePng)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GlyphscopePngOfTexts)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GlyphscopeIcoOfTexts)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GlyphscopeLegitimatePng)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GlyphscopeFloatRgbaTiff)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

// BENCHMARK_MAIN supplies main, which parses the benchmark flags and runs every registered
// benchmark.
BENCHMARK_MAIN();
