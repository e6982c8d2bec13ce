#pragma once
// A PNG stream as the decoder is to see it: the chunks that make its pixels
// and nothing else. The decoder inflates every text and colour-profile chunk
// it meets, before the header-only pass returns, whatever their number or
// size; none of them changes a pixel we read, so they are left out, as are
// ancillary chunks it does not know.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace gw::platform::codecs {

// Whether a chunk of this type (its four letters, big-endian) reaches the
// decoder: every critical chunk, and the ancillary ones that change the
// decoded pixels (transparency, gamma, colour space, significant bits,
// background) or the bitmap's resolution.
bool IsPngChunkDecoded(std::uint32_t type);

// Reads up to out.size() bytes at offset; fewer at the end of the source.
using PngSource = std::function<std::size_t(std::uint64_t offset, std::span<std::uint8_t> out)>;

// Reads a PNG stream from a source without the chunks the decoder is not
// given. Anything it cannot walk as chunks (a length past the source or over
// the format's limit, the bytes after the end chunk) passes unchanged, so
// that the decoder meets a damaged stream as it is.
class PngChunkFilter {
public:
    explicit PngChunkFilter(PngSource source);

    // Reads the next bytes of the filtered stream; fewer at its end.
    std::size_t read(std::span<std::uint8_t> out);
    // Moves to a position of the filtered stream (past its end reads nothing).
    void seek(std::uint64_t position);
    std::uint64_t tell() const { return position_; }

private:
    bool nextRun();

    PngSource source_;
    std::uint64_t position_ = 0;  // in the filtered stream
    std::uint64_t sourceAt_ = 0;  // in the source, where position_ lies
    std::uint64_t runLeft_ = 0;   // bytes of the source passed on from sourceAt_
    bool chunks_ = true;          // whether the source is still walked as chunks
};

// The whole filtered stream of a PNG in memory.
std::vector<std::uint8_t> PngWithDecodedChunksOnly(std::span<const std::uint8_t> png);

}  // namespace gw::platform::codecs
