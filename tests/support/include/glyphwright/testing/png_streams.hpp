#pragma once
// PNG streams built chunk by chunk, for the tests of every reader that hands
// PNG to the codec library, and a count of the bytes zlib inflates, which
// shows whether a reader let the decoder inflate a chunk.
#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace gw::testing {

using PngBytes = std::vector<std::uint8_t>;

// One chunk: length, the four letters of TYPE, DATA and its CRC.
PngBytes PngChunk(const std::string& type, const PngBytes& data);

// A 1 by 1 PNG of 8-bit RGBA PIXEL, with BEFORE between the header and the
// image data and AFTER between the image data and the end chunk.
PngBytes OnePixelPng(std::array<std::uint8_t, 4> pixel, const std::vector<PngBytes>& before,
                     const std::vector<PngBytes>& after = {});

// A 1 by 1 PNG of palette index 0, its palette entry RGB and a tRNS chunk
// giving it ALPHA, with BEFORE after the palette.
PngBytes OnePaletteIndexPng(std::array<std::uint8_t, 3> rgb, std::uint8_t alpha, const std::vector<PngBytes>& before);

// A zTXt, iTXt or iCCP chunk whose compressed text or profile inflates to
// INFLATED bytes.
PngBytes CompressedTextChunk(std::size_t inflated);
PngBytes CompressedInternationalTextChunk(std::size_t inflated);
PngBytes CompressedProfileChunk(std::size_t inflated);

// A 1 by 1 PNG with chunks a decoder would inflate a megabyte each for, and
// the same image without them.
struct HostilePng {
    std::string name;
    PngBytes bytes;
    PngBytes clean;
    std::array<std::uint8_t, 4> pixel;  // straight RGBA, what both decode to
};
std::vector<HostilePng> HostilePngStreams();
inline void PrintTo(const HostilePng& png, std::ostream* os) { *os << png.name; }

// Bytes zlib's inflate has produced in this process since construction.
class InflatedBytes {
public:
    InflatedBytes();
    std::uint64_t count() const;

private:
    std::uint64_t start_;
};

}  // namespace gw::testing
