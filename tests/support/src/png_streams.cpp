/*
 * Builds 1 by 1 PNGs by hand so tests control every chunk: png() writes the signature, the header,
 * any extra chunks, one compressed image row and the end chunk, and PngChunk frames each chunk
 * with its length and CRC. The text and profile chunks carry INFLATED bytes deflated by zlib, and
 * HostilePngStreams pairs each PNG holding such chunks with the same image without them.
 */
#include "glyphwright/testing/png_streams.hpp"

#include <zlib.h>

#include <algorithm>

namespace gw::testing {
namespace {

// Most significant byte first, as PNG stores lengths and numbers.
void putBig(PngBytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Compresses at level 9 into zlib's worst-case bound, then shrinks to the size compress2 reports.
PngBytes compressed(const PngBytes& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    PngBytes out(size);
    compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), 9);
    out.resize(size);
    return out;
}

PngBytes png(std::uint8_t colourType, const PngBytes& beforeData, const std::vector<PngBytes>& before,
             const PngBytes& row, const std::vector<PngBytes>& after) {
    PngBytes out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    PngBytes header;
    putBig(header, 1);
    putBig(header, 1);
    // Bit depth 8, the given colour type, then compression, filter and interlace methods of 0.
    header.insert(header.end(), {8, colourType, 0, 0, 0});
    const auto append = [&out](const PngBytes& chunk) { out.insert(out.end(), chunk.begin(), chunk.end()); };
    append(PngChunk("IHDR", header));
    append(beforeData);
    for (const PngBytes& chunk : before) append(chunk);
    // ROW is one scanline already starting with its filter byte.
    append(PngChunk("IDAT", compressed(row)));
    for (const PngBytes& chunk : after) append(chunk);
    append(PngChunk("IEND", {}));
    return out;
}

// Keyword, its terminator, then the fields up to the compressed data.
PngBytes withKeyword(const PngBytes& fields, std::size_t inflated) {
    PngBytes data = {'k', 'e', 'y', 0};
    data.insert(data.end(), fields.begin(), fields.end());
    // INFLATED copies of 'a' deflate to a small stream that inflates back to exactly INFLATED
    // bytes.
    const PngBytes text = compressed(PngBytes(inflated, 'a'));
    data.insert(data.end(), text.begin(), text.end());
    return data;
}

}  // namespace

PngBytes PngChunk(const std::string& type, const PngBytes& data) {
    PngBytes out;
    putBig(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    // The CRC covers type and data but not the length, hence the 4-byte skip.
    const uLong crc = crc32(0, out.data() + 4, static_cast<uInt>(out.size() - 4));
    putBig(out, static_cast<std::uint32_t>(crc));
    return out;
}

PngBytes OnePixelPng(std::array<std::uint8_t, 4> pixel, const std::vector<PngBytes>& before,
                     const std::vector<PngBytes>& after) {
    // Colour type 6; the row is filter byte 0 then the four channel bytes.
    return png(6, {}, before, {0, pixel[0], pixel[1], pixel[2], pixel[3]}, after);
}

PngBytes OnePaletteIndexPng(std::array<std::uint8_t, 3> rgb, std::uint8_t alpha, const std::vector<PngBytes>& before) {
    PngBytes palette = PngChunk("PLTE", {rgb[0], rgb[1], rgb[2]});
    const PngBytes transparency = PngChunk("tRNS", {alpha});
    // The palette and its transparency go in as one block ahead of BEFORE, since both must precede
    // the image data.
    palette.insert(palette.end(), transparency.begin(), transparency.end());
    // Row {0, 0}: filter byte 0, then palette index 0.
    return png(3, palette, before, {0, 0}, {});
}

// The single field byte is compression method 0.
PngBytes CompressedTextChunk(std::size_t inflated) { return PngChunk("zTXt", withKeyword({0}, inflated)); }

PngBytes CompressedInternationalTextChunk(std::size_t inflated) {
    // Compressed, by method 0, with an empty language tag and translated keyword.
    return PngChunk("iTXt", withKeyword({1, 0, 0, 0}, inflated));
}

PngBytes CompressedProfileChunk(std::size_t inflated) {
    // An RGB display profile's header as the decoder checks it (its size,
    // signature, colour spaces and the D50 illuminant), no tags, then filler.
    PngBytes profile(128, 0);
    const auto put = [&profile](std::size_t at, const PngBytes& bytes) {
        std::copy(bytes.begin(), bytes.end(), profile.begin() + static_cast<std::ptrdiff_t>(at));
    };
    PngBytes size;
    putBig(size, static_cast<std::uint32_t>(inflated));
    // The profile's own size field states INFLATED, the length it is padded to below.
    put(0, size);
    put(8, {2, 0x10, 0, 0});
    put(12, {'m', 'n', 't', 'r', 'R', 'G', 'B', ' ', 'X', 'Y', 'Z', ' '});
    put(36, {'a', 'c', 's', 'p'});
    put(68, {0, 0, 0xF6, 0xD6, 0, 1, 0, 0, 0, 0, 0xD3, 0x2D});
    profile.resize(inflated, 0);  // a tag count of 0, then filler
    // Keyword, its terminator, then compression method 0 before the deflated profile.
    PngBytes data = {'k', 'e', 'y', 0, 0};
    const PngBytes packed = compressed(profile);
    data.insert(data.end(), packed.begin(), packed.end());
    return PngChunk("iCCP", data);
}

std::vector<HostilePng> HostilePngStreams() {
    // A megabyte each, far more than the one-pixel image itself needs inflated.
    constexpr std::size_t kInflated = std::size_t{1} << 20;
    const std::array<std::uint8_t, 4> pixel = {0x10, 0x20, 0x30, 0x40};
    const PngBytes clean = OnePixelPng(pixel, {});
    const PngBytes text = CompressedTextChunk(kInflated);
    // The palette case expects its palette colour with the tRNS alpha, {1, 2, 3, 0x80}.
    return {
        {"text_before_the_image", OnePixelPng(pixel, {text}), clean, pixel},
        {"text_after_the_image", OnePixelPng(pixel, {}, {text}), clean, pixel},
        {"international_text", OnePixelPng(pixel, {CompressedInternationalTextChunk(kInflated)}), clean, pixel},
        {"colour_profile", OnePixelPng(pixel, {CompressedProfileChunk(kInflated)}), clean, pixel},
        {"many_texts", OnePixelPng(pixel, std::vector<PngBytes>(8, text)), clean, pixel},
        {"palette_and_transparency",
         OnePaletteIndexPng({1, 2, 3}, 0x80, {text}),
         OnePaletteIndexPng({1, 2, 3}, 0x80, {}),
         {1, 2, 3, 0x80}},
    };
}

}  // namespace gw::testing
