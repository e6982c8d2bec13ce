/*
 * Makes JPEG 2000 data for tests in two ways: EncodeJpeg2000 encodes real RGBA pixels through
 * FreeImage, while BuildJpeg2000Codestream writes a codestream by hand from a Jpeg2000Codestream
 * description, so a test can set any count, length or marker. Jpeg2000WorkCases starts from a 1024
 * by 1024 single-tile stream, changes one thing per case and stores the built bytes with the
 * expected outcome. IcnsOf1024Jpeg2000Elements repeats one stream 1024 times inside an icns
 * container.
 */
#include "glyphwright/testing/jpeg2000_streams.hpp"

#include <FreeImage.h>

#include <memory>

#include "glyphwright/platform/byte_order.hpp"

namespace gw::testing {

std::vector<std::uint8_t> EncodeJpeg2000(std::span<const std::uint8_t> rgba, std::uint32_t width, std::uint32_t height,
                                         Jpeg2000Container container, Jpeg2000Quality quality) {
    // RGBA must hold exactly four bytes per pixel, for example 64 for 4 by 4; anything else gives
    // an empty result.
    if (rgba.size() != std::size_t{width} * height * 4) return {};
    const std::unique_ptr<FIBITMAP, decltype(&FreeImage_Unload)> bitmap(
        FreeImage_Allocate(static_cast<int>(width), static_cast<int>(height), 32, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK,
                           FI_RGBA_BLUE_MASK),
        &FreeImage_Unload);
    if (!bitmap) return {};
    for (std::uint32_t y = 0; y < height; ++y) {
        // FreeImage keeps scanlines bottom-up, so the first input row goes to scanline height - 1.
        BYTE* row = FreeImage_GetScanLine(bitmap.get(), static_cast<int>(height - 1 - y));
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint8_t* pixel = &rgba[(std::size_t{y} * width + x) * 4];
            row[x * 4 + FI_RGBA_RED] = pixel[0];
            row[x * 4 + FI_RGBA_GREEN] = pixel[1];
            row[x * 4 + FI_RGBA_BLUE] = pixel[2];
            row[x * 4 + FI_RGBA_ALPHA] = pixel[3];
        }
    }
    const std::unique_ptr<FIMEMORY, decltype(&FreeImage_CloseMemory)> memory(FreeImage_OpenMemory(),
                                                                             &FreeImage_CloseMemory);
    // The encoder's flags are its compression rate: 1 is lossless, 0 its default.
    const int rate = quality == Jpeg2000Quality::kLossless ? 1 : 0;
    const FREE_IMAGE_FORMAT format = container == Jpeg2000Container::kJp2File ? FIF_JP2 : FIF_J2K;
    if (!memory || !FreeImage_SaveToMemory(format, bitmap.get(), memory.get(), rate)) return {};
    BYTE* data = nullptr;
    DWORD size = 0;
    if (!FreeImage_AcquireMemory(memory.get(), &data, &size) || data == nullptr) return {};
    // The buffer belongs to the memory stream, which closes as this function returns, so its bytes
    // are copied out first.
    return std::vector<std::uint8_t>(data, data + size);
}

namespace {

using Bytes = std::vector<std::uint8_t>;

using platform::AppendU16BE;
using platform::AppendU32BE;

// A marker, its length word counting itself, then the content.
void AppendSegment(Bytes& out, std::uint16_t marker, const Bytes& content) {
    AppendU16BE(out, marker);
    AppendU16BE(out, static_cast<std::uint16_t>(content.size() + 2));
    out.insert(out.end(), content.begin(), content.end());
}

// Levels, code-block size and style, the reversible transform, precincts.
void AppendDecomposition(Bytes& out, const Jpeg2000Decomposition& decomposition) {
    // Precinct bytes are written as given, so a case can supply too few; the well-formed ones give
    // levels + 1 of them, as 11 for 10 levels.
    out.insert(out.end(), {decomposition.levels, decomposition.blockWidth, decomposition.blockHeight, 0, 1});
    out.insert(out.end(), decomposition.precincts.begin(), decomposition.precincts.end());
}

void AppendCoding(Bytes& out, const Jpeg2000Coding& coding) {
    if (coding.cod) {
        const std::uint8_t precinctsGiven = coding.cod->decomposition.precincts.empty() ? 0 : 1;
        Bytes content{precinctsGiven, 0};  // layer-resolution-component-position order
        AppendU16BE(content, coding.cod->layers);
        content.push_back(0);  // no component transform
        AppendDecomposition(content, coding.cod->decomposition);
        // Without precincts the content is 2 + 2 + 1 + 5 = 10 bytes, so the length word is 12, as
        // in oneLevelCod below.
        AppendSegment(out, 0xFF52, content);
    }
    for (const Jpeg2000Coc& coc : coding.cocs) {
        Bytes content{coc.component, static_cast<std::uint8_t>(coc.decomposition.precincts.empty() ? 0 : 1)};
        AppendDecomposition(content, coc.decomposition);
        AppendSegment(out, 0xFF53, content);
    }
    // Other segments go out raw after their marker, so their bytes must begin with their own
    // length word; coming after the built COD and COCs, an extra COD here makes a second one.
    for (const Jpeg2000Segment& segment : coding.others) {
        AppendU16BE(out, segment.marker);
        out.insert(out.end(), segment.bytes.begin(), segment.bytes.end());
    }
}

}  // namespace

std::vector<std::uint8_t> BuildJpeg2000Codestream(const Jpeg2000Codestream& stream) {
    const Jpeg2000Size& size = stream.size;
    Bytes out{0xFF, 0x4F, 0xFF, 0x51};
    // Length word, capabilities, eight 32-bit fields and the component count make 2 + 2 + 32 + 2 =
    // 38, plus 3 bytes per component: 50 for four.
    AppendU16BE(out, size.segmentLength.value_or(static_cast<std::uint16_t>(38 + 3 * size.components.size())));
    AppendU16BE(out, 0);  // capabilities
    for (std::uint32_t field :
         {size.right, size.bottom, size.left, size.top, size.tileWidth, size.tileHeight, size.tileLeft, size.tileTop}) {
        AppendU32BE(out, field);
    }
    AppendU16BE(out, static_cast<std::uint16_t>(size.components.size()));
    for (const Jpeg2000Component& c : size.components) out.insert(out.end(), {c.depth, c.stepX, c.stepY});
    AppendCoding(out, stream.main);
    // No quantization, two guard bits; an exponent for each band of the most
    // levels a stream may have.
    Bytes quantization{0x40};
    // Three bands for each of 32 levels plus the lowest band make 97 exponent bytes, each 9 in the
    // top five bits (72); with the style byte the length word is 100.
    quantization.insert(quantization.end(), 3 * 32 + 1, 9 << 3);
    AppendSegment(out, 0xFF5C, quantization);

    std::vector<Jpeg2000TilePart> everyTile;
    // With no tileParts given, every tile of the grid gets a plain tile-part; a present but empty
    // list writes none, which is how the no-tile-part case is built.
    if (!stream.tileParts && size.tileWidth > 0 && size.tileHeight > 0 && size.right > size.tileLeft &&
        size.bottom > size.tileTop) {
        // Ceiling division: 1024 pixels in 16-wide tiles give 64 columns, so 64 × 64 = 4096 tiles.
        const std::uint64_t columns = (std::uint64_t{size.right} - size.tileLeft + size.tileWidth - 1) / size.tileWidth;
        const std::uint64_t rows = (std::uint64_t{size.bottom} - size.tileTop + size.tileHeight - 1) / size.tileHeight;
        // Tile indices are 16 bits, so at most 65536 tile-parts are listed however large the grid.
        for (std::uint64_t tile = 0; tile < columns * rows && tile <= 0xFFFF; ++tile) {
            everyTile.push_back({.tile = static_cast<std::uint16_t>(tile)});
        }
    }
    for (const Jpeg2000TilePart& part : stream.tileParts ? *stream.tileParts : everyTile) {
        Bytes header;
        AppendCoding(header, part.coding);
        // The fixed 12 header bytes, the coding header, the 2-byte data marker and the data; an
        // empty tile-part is 14 bytes.
        const auto length = static_cast<std::uint32_t>(12 + header.size() + 2 + part.data.size());
        AppendU16BE(out, 0xFF90);
        AppendU16BE(out, 10);
        AppendU16BE(out, part.tile);
        // A given length replaces the computed one: the cases use 0, 13 and 15 where the real
        // lengths are 14, 14 and 18.
        AppendU32BE(out, part.length.value_or(length));
        out.insert(out.end(), {0, 0});  // tile-part 0 of an unstated count
        out.insert(out.end(), header.begin(), header.end());
        AppendU16BE(out, 0xFF93);
        out.insert(out.end(), part.data.begin(), part.data.end());
    }
    if (stream.endMarker) AppendU16BE(out, 0xFFD9);
    return out;
}

namespace {

// 1024 by 1024 RGBA in one tile, of the given decomposition and layers.
Jpeg2000Codestream Icon1024(Jpeg2000Decomposition decomposition, std::uint16_t layers = 1) {
    Jpeg2000Codestream stream;
    stream.size.right = stream.size.bottom = stream.size.tileWidth = stream.size.tileHeight = 1024;
    stream.main.cod = Jpeg2000Cod{layers, std::move(decomposition)};
    return stream;
}

// No levels: one resolution, its precincts 2^exponent a side.
Jpeg2000Decomposition Flat(std::uint8_t precinctExponent, std::uint8_t block = 4) {
    // One precinct byte holds the exponent in both nibbles: Flat(4) gives 0x44, 16 by 16
    // precincts.
    return {0, block, block, {static_cast<std::uint8_t>(precinctExponent | precinctExponent << 4)}};
}

// Works on a copy, so a shared base such as atBlockLimit stays unchanged for later cases.
Jpeg2000Codestream With(Jpeg2000Codestream stream, auto change) {
    change(stream);
    return stream;
}

std::vector<Jpeg2000TilePart> OnePart(Jpeg2000TilePart part) { return {std::move(part)}; }

Jpeg2000Segment Segment(std::uint16_t marker, std::vector<std::uint8_t> bytes) { return {marker, std::move(bytes)}; }

}  // namespace

std::vector<Jpeg2000WorkCase> Jpeg2000WorkCases() {
    using enum Jpeg2000Outcome;
    // Packet places: (layers + 1) x 4 components x 1 resolution x 64 x 64
    // precincts of 16, which is 4 Mi at 255 layers.
    const Jpeg2000Codestream atPacketLimit = Icon1024(Flat(4), 255);
    // Code-blocks: 256 x 256 of 4 by 4 for each of 4 components, 256 Ki.
    const Jpeg2000Codestream atBlockLimit = Icon1024(Flat(15, 0));
    // Ten levels take 11 precinct bytes, each 0x11, 2 by 2 precincts; smallPrecincts gives six
    // bytes for five levels.
    const Jpeg2000Decomposition tinyBlocksAndPrecincts{10, 0, 0, std::vector<std::uint8_t>(11, 0x11)};
    const Jpeg2000Decomposition smallPrecincts{5, 0, 0, std::vector<std::uint8_t>(6, 0x44)};
    const Jpeg2000Cod plain{};

    std::vector<Jpeg2000WorkCase> cases;
    const auto add = [&](const char* name, const Jpeg2000Codestream& stream, Jpeg2000Outcome outcome,
                         std::uint32_t side = 1024) {
        cases.push_back({name, BuildJpeg2000Codestream(stream), side, outcome});
    };
    add("packet places at the limit", atPacketLimit, kDecoded);
    // 256 layers make 257 × 4 × 4096 packet places, past the 4 Mi of the case above.
    add("one layer past the packet limit", Icon1024(Flat(4), 256), kRefused);
    // 256-pixel tiles make 16 tiles, each one 32768-wide precinct, so 16 × 65536 × 4 is again 4
    // Mi.
    add("16 tiles of 65535 layers, at the packet limit",
        With(Icon1024(Flat(15), 65535), [](auto& s) { s.size.tileWidth = s.size.tileHeight = 256; }), kDecoded);
    add("a progression change doubles the packet places",
        With(atPacketLimit,
             [](auto& s) {
                 s.main.others.push_back(Segment(0xFF5F, {0, 9, 0, 0, 1, 0, 1, 4, 0}));
             }),
        kRefused);
    add("code-blocks at the limit", atBlockLimit, kDecoded);
    // Two columns of pixels over: blocks straddle a 257th column.
    add("an image offset past the code-block limit",
        With(atBlockLimit,
             [](auto& s) {
                 // The image stays 1024 wide and the wider tile keeps it in one tile, so only the
                 // block alignment changes.
                 s.size.left = 2;
                 s.size.right = 1026;
                 s.size.tileWidth = 1026;
             }),
        kRefused);
    add("4096 tiles of 65535 layers",
        With(Icon1024({}, 65535), [](auto& s) { s.size.tileWidth = s.size.tileHeight = 16; }), kRefused);
    add("4 by 4 code-blocks in 2 by 2 precincts over 10 levels", Icon1024(tinyBlocksAndPrecincts), kRefused);
    add("6000 layers of 16 by 16 precincts", Icon1024(smallPrecincts, 6000), kRefused);
    // The image is one 16 by 16 tile, so the expected side is 16.
    add("16 by 16 over 32 levels with 65535 layers",
        With(Icon1024({32, 0, 0, {}}, 65535),
             [](auto& s) { s.size.right = s.size.bottom = s.size.tileWidth = s.size.tileHeight = 16; }),
        kRefused, 16);
    add("a tile-part COD of 6000 layers",
        With(Icon1024({}),
             [&](auto& s) {
                 // The main header keeps its plain COD, so only the tile-part's coding is costly.
                 s.tileParts = OnePart({.coding = {.cod = Jpeg2000Cod{6000, smallPrecincts}}});
             }),
        kRefused);
    add("a COC of one component with tiny precincts",
        With(Icon1024({}),
             [&](auto& s) {
                 s.main.cocs = {{3, tinyBlocksAndPrecincts}};
             }),
        kRefused);
    add("a tile-part COC of one component with tiny precincts",
        With(Icon1024({}),
             [&](auto& s) {
                 s.tileParts = OnePart({.coding = {.cocs = {{2, tinyBlocksAndPrecincts}}}});
             }),
        kRefused);
    // Which of the two the decoder keeps, the costlier counts.
    add("a costly main COC before a plain tile-part COD",
        With(Icon1024({}),
             [&](auto& s) {
                 s.main.cocs = {{0, tinyBlocksAndPrecincts}};
                 s.tileParts = OnePart({.coding = {.cod = plain}});
             }),
        kRefused);
    add("a plain tile-part COD",
        With(Icon1024({}), [&](auto& s) { s.tileParts = OnePart({.coding = {.cod = plain}}); }), kDecoded);
    add("a tile-part running to the end", With(Icon1024({}), [](auto& s) { s.tileParts = OnePart({.length = 0}); }),
        kDecoded);
    add("no COD", With(Icon1024({}), [](auto& s) { s.main.cod.reset(); }), kRefused);
    // An empty list suppresses the per-tile default, so no tile-part is written.
    add("no tile-part", With(Icon1024({}), [](auto& s) { s.tileParts.emplace(); }), kRefused);
    add("33 levels", Icon1024({33, 4, 4, {}}), kRefused);
    // A block value v gives 2^(v+2) samples, as the names show: 4 gives 64, 5 gives 128, 9 gives
    // 2048.
    add("code-blocks of 64 by 128", Icon1024({5, 4, 5, {}}), kRefused);
    add("code-blocks of 2048 by 2", Icon1024({5, 9, 0, {}}), kRefused);
    add("no layer", Icon1024({}, 0), kRefused);
    add("a precinct of one sample above the lowest resolution", Icon1024({1, 4, 4, {0x00, 0x10}}), kRefused);
    add("precinct sizes missing",
        With(Icon1024({}),
             [](auto& s) {
                 s.main.cod.reset();
                 // Precincts flagged, five levels, 64 by 64 code-blocks, none given.
                 s.main.others.push_back(Segment(0xFF52, {0, 12, 1, 0, 1, 0, 0, 1, 5, 4, 4, 0, 1}));
             }),
        kRefused);
    add("a COD longer than the header",
        With(Icon1024({}),
             [](auto& s) {
                 // The length word 0xFFF0 claims far more bytes than the header holds.
                 s.main.cod.reset();
                 s.main.others.push_back(Segment(0xFF52, {0xFF, 0xF0, 0, 0, 0, 1, 0, 5, 4, 4, 0, 1}));
             }),
        kRefused);
    add("a segment of length 1",
        With(Icon1024({}),
             [](auto& s) {
                 s.main.others.push_back(Segment(0xFF64, {0, 1}));
             }),
        kRefused);
    // One COD and one COC a component are all a header holds; each more would
    // be charged to every tile again.
    const Jpeg2000Segment oneLevelCod = Segment(0xFF52, {0, 12, 0, 0, 0, 1, 0, 1, 4, 4, 0, 1});
    add("a second COD in the main header", With(Icon1024({}), [&](auto& s) { s.main.others.push_back(oneLevelCod); }),
        kRefused);
    add("a second COC of one component",
        With(Icon1024({}),
             [](auto& s) {
                 s.main.cocs = {{1, {}}, {1, {}}};
             }),
        kRefused);
    add("a tile-part header of two CODs",
        With(Icon1024({}),
             [&](auto& s) { s.tileParts = OnePart({.coding = {.cod = plain, .others = {oneLevelCod}}}); }),
        kRefused);
    add("4096 tiles under a main header of 4000 CODs",
        With(Icon1024(Flat(15)),
             [&](auto& s) {
                 s.size.tileWidth = s.size.tileHeight = 16;
                 // 3999 raw CODs plus the built one make 4000, over 4096 tiles of 16 pixels.
                 s.main.others.assign(3999, oneLevelCod);
             }),
        kRefused);
    add("a COC of a fifth component", With(Icon1024({}), [](auto& s) { s.main.cocs = {{4, {}}}; }), kRefused);
    // One 1024 tile makes a grid of index 0 only.
    add("a tile-part of a tile past the grid", With(Icon1024({}), [](auto& s) { s.tileParts = OnePart({.tile = 1}); }),
        kRefused);
    add("a tile-part length inside its header",
        With(Icon1024({}), [](auto& s) { s.tileParts = OnePart({.length = 13}); }), kRefused);
    add("a tile-part length that ends in its data",
        With(Icon1024({}),
             [&](auto& s) {
                 s.tileParts = OnePart({.data = {0, 0, 0, 0}, .length = 15});
             }),
        kRefused);
    return cases;
}

std::vector<std::uint8_t> Jpeg2000OfManyLayers16() {
    Jpeg2000Codestream stream;
    stream.size.right = stream.size.bottom = stream.size.tileWidth = stream.size.tileHeight = 16;
    stream.main.cod = Jpeg2000Cod{65527, {0, 4, 4, {}}};
    return BuildJpeg2000Codestream(stream);
}

std::vector<std::uint8_t> IcnsOf1024Jpeg2000Elements(std::span<const std::uint8_t> stream) {
    // An empty STREAM stands for Jpeg2000OfManyLayers16.
    const Bytes element = stream.empty() ? Jpeg2000OfManyLayers16() : Bytes(stream.begin(), stream.end());
    Bytes body;
    for (std::uint32_t place = 0; place < 1024; ++place) {
        // The rest take 0x6A320000 plus their index, so no two elements share a type.
        AppendU32BE(body, place == 0 ? 0x69633034 : 0x6A320000 + place);  // 'ic04'
        AppendU32BE(body, static_cast<std::uint32_t>(8 + element.size()));
        body.insert(body.end(), element.begin(), element.end());
    }
    Bytes file{'i', 'c', 'n', 's'};
    // The file length counts its own 8-byte header: a 100-byte element gives 8 + 1024 × 108 =
    // 110600.
    AppendU32BE(file, static_cast<std::uint32_t>(8 + body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

}  // namespace gw::testing
