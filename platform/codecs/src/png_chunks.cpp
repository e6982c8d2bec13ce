/*
 * Presents a PNG stream with the chunks the decoder does not need left out, reading the source
 * only through a callback. PngChunkFilter passes the signature and then whole kept chunks (length,
 * type, data, CRC), and skips the others. After IEND, after a chunk header it cannot read, or when
 * the signature is missing, it passes the rest of the source unchanged. sourceAt_ is the offset in
 * the source, position_ the offset in the filtered view, and runLeft_ the bytes of the current run
 * still to pass. PngWithDecodedChunksOnly applies the filter to a whole buffer.
 */
#include "glyphwright/platform/codecs/png_chunks.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "glyphwright/platform/byte_order.hpp"
#include "glyphwright/platform/codecs/png_header.hpp"

namespace gw::platform::codecs {
namespace {

constexpr std::uint32_t chunkType(const char (&name)[5]) {
    // Packs the four letters big-endian, as a type appears in the stream, so the result equals
    // what ReadU32BE reads from those bytes.
    return std::uint32_t{static_cast<std::uint8_t>(name[0])} << 24 |
           std::uint32_t{static_cast<std::uint8_t>(name[1])} << 16 |
           std::uint32_t{static_cast<std::uint8_t>(name[2])} << 8 | static_cast<std::uint8_t>(name[3]);
}

constexpr std::uint32_t kEnd = chunkType("IEND");
// Chunk lengths above 2^31-1 are not valid PNG, so such a header ends chunk parsing.
constexpr std::uint32_t kMaxChunkLength = 0x7FFFFFFF;
constexpr std::uint64_t kChunkFrame = 12;  // length, type and CRC
// A run this long never ends, so reads go on until the source runs out.
constexpr std::uint64_t kUnbounded = std::numeric_limits<std::uint64_t>::max();

}  // namespace

bool IsPngChunkDecoded(std::uint32_t type) {
    // Bit 5 of the first letter (lower case) marks an ancillary chunk.
    if ((type & 0x20000000u) == 0) return true;
    constexpr std::array kKept = {chunkType("tRNS"), chunkType("gAMA"), chunkType("sRGB"), chunkType("cHRM"),
                                  chunkType("sBIT"), chunkType("bKGD"), chunkType("pHYs")};
    return std::find(kKept.begin(), kKept.end(), type) != kKept.end();
}

// seek(0) reads the signature and sets up the first run, so a new filter can be read at once.
PngChunkFilter::PngChunkFilter(PngSource source) : source_(std::move(source)) { seek(0); }

// Finds the next run of source bytes to pass on at sourceAt_, skipping the
// chunks left out; false at the end of the source.
bool PngChunkFilter::nextRun() {
    if (!chunks_) {
        // The rest of the source as it is.
        runLeft_ = kUnbounded;
        return true;
    }
    for (;;) {
        std::array<std::uint8_t, 8> head{};
        const std::size_t got = source_(sourceAt_, head);
        // No bytes at the chunk's position means the source has ended.
        if (got == 0) return false;
        const auto length = platform::ReadU32BE(std::span(head.data(), got), 0);
        const auto type = platform::ReadU32BE(std::span(head.data(), got), 4);
        // For a header cut short or a length too large, sourceAt_ has not moved, so everything
        // from this chunk's start on passes unchanged.
        if (!length || !type || *length > kMaxChunkLength) {
            chunks_ = false;
            return nextRun();
        }
        if (IsPngChunkDecoded(*type)) {
            // The run is the whole chunk with its frame: a 13-byte IHDR is a run of 25.
            runLeft_ = kChunkFrame + *length;
            // Nothing after the end chunk is read as chunks.
            if (*type == kEnd) chunks_ = false;
            return true;
        }
        // A skipped chunk moves only the source offset, so the next kept chunk follows the
        // previous one directly in the filtered view.
        sourceAt_ += kChunkFrame + *length;
    }
}

std::size_t PngChunkFilter::read(std::span<std::uint8_t> out) {
    std::size_t done = 0;
    while (done < out.size()) {
        // runLeft_ of 0 means the current run is done, and nextRun finds the next one or ends the
        // read.
        if (runLeft_ == 0 && !nextRun()) break;
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(runLeft_, out.size() - done));
        const std::size_t got = source_(sourceAt_, out.subspan(done, wanted));
        sourceAt_ += got;
        position_ += got;
        runLeft_ -= got;
        done += got;
        // A short read from the source means its end, so it is not asked again.
        if (got < wanted) break;
    }
    return done;
}

void PngChunkFilter::seek(std::uint64_t position) {
    // Skipped chunks make source and filtered offsets differ, so going backwards restarts from the
    // beginning. Position 0 also restarts, which the constructor relies on.
    if (position < position_ || position == 0) {
        // From the start: the signature passes as it is, chunks follow.
        std::array<std::uint8_t, kPngSignature.size()> signature{};
        const std::size_t got = source_(0, signature);
        chunks_ = HasPngSignature(std::span(signature.data(), got));
        position_ = 0;
        sourceAt_ = 0;
        // Without the signature the whole source passes as it is.
        runLeft_ = chunks_ ? kPngSignature.size() : kUnbounded;
    }
    while (position_ < position) {
        if (runLeft_ == 0 && !nextRun()) {
            // Past the end: reads there give nothing.
            sourceAt_ += position - position_;
            position_ = position;
            break;
        }
        // Moves through kept runs without copying data, though nextRun still reads chunk headers.
        const std::uint64_t step = std::min(runLeft_, position - position_);
        sourceAt_ += step;
        position_ += step;
        runLeft_ -= step;
    }
}

std::vector<std::uint8_t> PngWithDecodedChunksOnly(std::span<const std::uint8_t> png) {
    PngChunkFilter filter([png](std::uint64_t offset, std::span<std::uint8_t> out) -> std::size_t {
        if (offset >= png.size()) return 0;
        const std::size_t count = std::min<std::uint64_t>(out.size(), png.size() - offset);
        std::copy_n(png.begin() + static_cast<std::ptrdiff_t>(offset), count, out.begin());
        return count;
    });
    // The filter passes each source byte at most once, so its output never exceeds the input. One
    // read into a buffer of the input's size gets all of it, and resize trims it to the count
    // read.
    std::vector<std::uint8_t> filtered(png.size());
    filtered.resize(filter.read(filtered));
    return filtered;
}

}  // namespace gw::platform::codecs
