#pragma once
// JPEG 2000 streams in icns elements, as older tools wrote the large sizes: a
// JP2 file (its signature box first) or a bare codestream.
#include <cstdint>
#include <optional>
#include <span>

#include "glyphwright/platform/mac/jpeg2000_work.hpp"
#include "glyphwright/platform/mac/png_codec.hpp"

namespace gw::platform::mac {

bool HasJpeg2000Signature(std::span<const std::uint8_t> data);

// What the decoder is handed at most: icon images are RGB or RGBA in one or a
// few tiles, and each component or tile costs the decoder memory of its own
// before a byte of image data is read.
inline constexpr std::uint16_t kMaxJpeg2000Components = 4;
inline constexpr std::uint32_t kMaxJpeg2000Precision = 16;
inline constexpr std::uint64_t kMaxJpeg2000Tiles = 4096;
// The decoder's work on one stream, as Jpeg2000Work counts it. Stepping
// through this many packet places takes the decoder 0.25 to 0.4 s of CPU
// and 8 MB; this many code-blocks take about 90 MB. An icon of
// 1024 by 1024 in RGBA with 32 by 32 code-blocks and 40 layers needs 984
// packet places and 4096 code-blocks.
inline constexpr std::uint64_t kMaxJpeg2000Packets = 4u << 20;
inline constexpr std::uint64_t kMaxJpeg2000CodeBlocks = 256u << 10;

struct Jpeg2000Header {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t components = 0;
    std::uint64_t tiles = 0;
    Jpeg2000Work work;  // what the decoder is asked to set up
};

// The image the codestream's size segment declares, read without decoding.
// None when the stream is damaged there, or declares a layout the decoder is
// not given: no component or more than kMaxJpeg2000Components, samples of
// more than kMaxJpeg2000Precision bits, subsampled components, more than
// kMaxJpeg2000Tiles tiles, coding segments or tile-parts that ReadJpeg2000Work
// refuses, more than kMaxJpeg2000Packets packet places or
// kMaxJpeg2000CodeBlocks code-blocks, or (in a JP2 file) an image header or
// palette that disagrees with the codestream.
std::optional<Jpeg2000Header> ReadJpeg2000Header(std::span<const std::uint8_t> data);

// Decodes a stream of at most maxDimension pixels a side into straight-alpha
// RGBA; none when its header is refused or the decoder fails.
std::optional<RgbaPixels> DecodeJpeg2000(std::span<const std::uint8_t> data, std::uint32_t maxDimension);

}  // namespace gw::platform::mac
