#pragma once
// JPEG 2000 streams: made from our own pixels with the codec library's
// encoder, as older icon tools stored their large images, and codestreams
// built marker by marker that declare whatever layout a test needs.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace gw::testing {

enum class Jpeg2000Container { kJp2File, kCodestream };
enum class Jpeg2000Quality { kLossless, kLossy };

// Straight RGBA (rows top-down) as a 4-component stream; the lossy one at the
// encoder's default rate of 16:1. Sides below 32 are refused by the encoder:
// empty then.
std::vector<std::uint8_t> EncodeJpeg2000(std::span<const std::uint8_t> rgba, std::uint32_t width, std::uint32_t height,
                                         Jpeg2000Container container,
                                         Jpeg2000Quality quality = Jpeg2000Quality::kLossless);

// One component's sample layout in the size segment.
struct Jpeg2000Component {
    std::uint8_t depth = 7;  // bits - 1, 0x80 for signed samples
    std::uint8_t stepX = 1;
    std::uint8_t stepY = 1;
};

// The fields of a codestream's size segment, in their order.
struct Jpeg2000Size {
    std::uint32_t right = 256, bottom = 256, left = 0, top = 0;
    std::uint32_t tileWidth = 256, tileHeight = 256, tileLeft = 0, tileTop = 0;
    std::vector<Jpeg2000Component> components = std::vector<Jpeg2000Component>(4);
    std::optional<std::uint16_t> segmentLength = std::nullopt;  // when it lies
};

// The part of a coding style segment (COD or COC) that sets a component's
// decomposition: levels, code-block size and precinct sizes, as written.
struct Jpeg2000Decomposition {
    std::uint8_t levels = 5;
    std::uint8_t blockWidth = 4;   // the exponent less 2: 4 is 64 samples
    std::uint8_t blockHeight = 4;  // likewise
    // One byte per resolution, the width exponent in the low nibble and the
    // height exponent in the high one; none written when empty (the largest).
    std::vector<std::uint8_t> precincts = {};
};

// A main or tile-part header's COD segment.
struct Jpeg2000Cod {
    std::uint16_t layers = 1;
    Jpeg2000Decomposition decomposition = {};
};

// A COC segment: one component's decomposition.
struct Jpeg2000Coc {
    std::uint8_t component = 0;
    Jpeg2000Decomposition decomposition = {};
};

// A marker and the bytes that follow it as given, its length word included,
// so that the word may lie.
struct Jpeg2000Segment {
    std::uint16_t marker = 0;
    std::vector<std::uint8_t> bytes = {};
};

// The header segments that change coding in a main or tile-part header.
struct Jpeg2000Coding {
    std::optional<Jpeg2000Cod> cod = std::nullopt;
    std::vector<Jpeg2000Coc> cocs = {};
    std::vector<Jpeg2000Segment> others = {};  // written after the above
};

struct Jpeg2000TilePart {
    std::uint16_t tile = 0;
    Jpeg2000Coding coding = {};
    std::vector<std::uint8_t> data = {0};                // one empty packet
    std::optional<std::uint32_t> length = std::nullopt;  // when it lies; 0 is "to the end"
};

// A codestream: size segment, main header (a COD of one layer and the
// default decomposition unless changed, and a quantization segment), the
// tile-parts, then the end marker. With no tile-parts given, each tile of the
// grid gets one holding an empty packet.
struct Jpeg2000Codestream {
    Jpeg2000Size size = {};
    Jpeg2000Coding main = {.cod = Jpeg2000Cod{}};
    std::optional<std::vector<Jpeg2000TilePart>> tileParts = std::nullopt;
    bool endMarker = true;
};

std::vector<std::uint8_t> BuildJpeg2000Codestream(const Jpeg2000Codestream& stream);

enum class Jpeg2000Outcome { kRefused, kDecoded };

// A hand-made codestream of `side` by `side` pixels and what a reader must do
// with it.
struct Jpeg2000WorkCase {
    const char* name;
    std::vector<std::uint8_t> stream;
    std::uint32_t side;
    Jpeg2000Outcome outcome;
};

// Codestreams at and just past each bound on the decoder's work (4 Mi packet
// places, 256 Ki code-blocks), the hostile layouts those bounds stop, and
// coding segments that are damaged or lie.
std::vector<Jpeg2000WorkCase> Jpeg2000WorkCases();

// A 16 by 16 RGBA codestream of no levels and 65527 layers: 4 x 65528 =
// 262112 packet places and 4 code-blocks, 2^18 units of decoder work at 8
// units a code-block. It decodes.
std::vector<std::uint8_t> Jpeg2000OfManyLayers16();

// An icns file of 1024 elements, each the given stream (that one unless
// given): 'ic04' first, then types that stand for no size ('j2' and two bytes
// of the element's place).
std::vector<std::uint8_t> IcnsOf1024Jpeg2000Elements(std::span<const std::uint8_t> stream = {});

}  // namespace gw::testing
