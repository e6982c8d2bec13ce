/*
 * Recognises JPEG 2000 data as either a JP2 box file or a bare codestream, reads its image header
 * without decoding, and decodes it through FreeImage. Header reading checks the size segment
 * against limits on components, precision, tiles, packets and code blocks. This lets callers
 * charge decoding work before starting. DecodeJpeg2000 refuses images larger than the caller's
 * side limit before passing the whole stream to the RGBA decoder.
 */
#include "glyphwright/platform/mac/jpeg2000_codec.hpp"

#include <FreeImage.h>

#include <algorithm>
#include <array>
#include <bit>

#include "glyphwright/platform/byte_order.hpp"
#include "glyphwright/platform/codecs/rgba_pixels.hpp"
#include "glyphwright/platform/mac/four_char_code.hpp"

namespace gw::platform::mac {

namespace codecs = platform::codecs;
namespace {

constexpr std::array<std::uint8_t, 12> kJp2Signature = {0x00, 0x00, 0x00, 0x0C, 'j',  'P',
                                                        ' ',  ' ',  0x0D, 0x0A, 0x87, 0x0A};
// The start-of-codestream marker, then the size segment's marker.
constexpr std::array<std::uint8_t, 4> kCodestreamStart = {0xFF, 0x4F, 0xFF, 0x51};

template <std::size_t N>
bool StartsWith(std::span<const std::uint8_t> data, const std::array<std::uint8_t, N>& prefix) {
    return data.size() >= N && std::equal(prefix.begin(), prefix.end(), data.begin());
}

struct Box {
    OSType type = 0;
    std::span<const std::uint8_t> content;
};

// The box at `offset`, which moves past it; none when its length word lies.
std::optional<Box> NextBox(std::span<const std::uint8_t> data, std::size_t& offset) {
    // These reads fail when fewer than eight bytes remain, so a truncated box header gives none.
    const auto length32 = platform::ReadU32BE(data, offset);
    const auto type = platform::ReadU32BE(data, offset + 4);
    if (!length32 || !type) return std::nullopt;
    std::uint64_t headerBytes = 8;
    std::uint64_t length = *length32;
    if (length == 1) {  // the length follows as 64 bits
        const auto extended = platform::ReadUnsigned(data, offset + 8, 8, std::endian::big);
        if (!extended) return std::nullopt;
        headerBytes = 16;
        length = *extended;
    } else if (length == 0) {  // the box runs to the end
        length = data.size() - offset;
    }
    // This rejects a length shorter than its own header or longer than the data left, such as an
    // extended header with length 12.
    if (length < headerBytes || length > data.size() - offset) return std::nullopt;
    Box box{*type, data.subspan(offset + headerBytes, length - headerBytes)};
    // offset moves past the whole box, so a box of length 0 ends the enclosing walk.
    offset += length;
    return box;
}

// The size segment that follows the start of a codestream.
std::optional<Jpeg2000Header> ReadCodestreamHeader(std::span<const std::uint8_t> codestream) {
    if (!StartsWith(codestream, kCodestreamStart)) return std::nullopt;
    auto u32 = [&](std::size_t offset) { return platform::ReadU32BE(codestream, offset); };
    // After the two markers come the segment length at offset 4, then the image and tile geometry
    // as 32-bit words from 8 to 36, and the component count at 40.
    const auto segmentLength = platform::ReadU16BE(codestream, 4);
    const auto right = u32(8), bottom = u32(12), left = u32(16), top = u32(20);
    const auto tileWidth = u32(24), tileHeight = u32(28), tileLeft = u32(32), tileTop = u32(36);
    const auto components = platform::ReadU16BE(codestream, 40);
    if (!segmentLength || !right || !bottom || !left || !top || !tileWidth || !tileHeight || !tileLeft || !tileTop ||
        !components) {
        return std::nullopt;
    }
    // right and bottom are the far edges and left and top the near ones, so the width is right -
    // left and must be positive.
    if (*right <= *left || *bottom <= *top || *tileWidth == 0 || *tileHeight == 0) return std::nullopt;
    // The tile grid starts at or before the image and its first tile reaches into it.
    if (*tileLeft > *left || *tileTop > *top || std::uint64_t{*tileLeft} + *tileWidth <= *left ||
        std::uint64_t{*tileTop} + *tileHeight <= *top) {
        return std::nullopt;
    }
    // The segment must be exactly 38 bytes plus three per component, so three components need 47.
    if (*components == 0 || *components > kMaxJpeg2000Components || *segmentLength != 38 + 3 * *components) {
        return std::nullopt;
    }
    for (std::size_t c = 0; c < *components; ++c) {
        const auto depth = platform::ReadUnsigned(codestream, 42 + 3 * c, 1, std::endian::big);
        const auto stepX = platform::ReadUnsigned(codestream, 43 + 3 * c, 1, std::endian::big);
        const auto stepY = platform::ReadUnsigned(codestream, 44 + 3 * c, 1, std::endian::big);
        if (!depth || !stepX || !stepY) return std::nullopt;
        // The low seven bits of the depth byte hold the precision minus one. Only components with
        // a step of 1 in each direction are accepted.
        if ((*depth & 0x7F) + 1 > kMaxJpeg2000Precision || *stepX != 1 || *stepY != 1) return std::nullopt;
    }
    // Tiles are counted from the tile grid's origin, rounding up. For example, right 100, tileLeft
    // 0 and tileWidth 64 give 2 columns.
    const std::uint64_t columns = (std::uint64_t{*right} - *tileLeft + *tileWidth - 1) / *tileWidth;
    const std::uint64_t rows = (std::uint64_t{*bottom} - *tileTop + *tileHeight - 1) / *tileHeight;
    // Each count is capped on its own before their product is tested.
    if (columns > kMaxJpeg2000Tiles || rows > kMaxJpeg2000Tiles || columns * rows > kMaxJpeg2000Tiles) {
        return std::nullopt;
    }
    const Jpeg2000Grid grid{*right,    *bottom,  *left,       *top,    *tileWidth, *tileHeight,
                            *tileLeft, *tileTop, *components, columns, rows};
    // Work is read from the data after the size segment, which starts after the 4-byte marker pair
    // plus the segment length.
    const auto work = ReadJpeg2000Work(codestream, 4 + std::size_t{*segmentLength}, grid);
    if (!work || work->packets > kMaxJpeg2000Packets || work->codeBlocks > kMaxJpeg2000CodeBlocks) {
        return std::nullopt;
    }
    return Jpeg2000Header{*right - *left, *bottom - *top, *components, columns * rows, *work};
}

// A JP2 file: the codestream box's header, checked against the image header
// and the palette of the JP2 header box, which the decoder also follows.
std::optional<Jpeg2000Header> ReadJp2Header(std::span<const std::uint8_t> file) {
    std::optional<Jpeg2000Header> declared;
    std::size_t offset = 0;
    // Boxes are walked in order, and the first codestream box ends the walk. Any malformed box
    // fails the whole file.
    while (offset < file.size()) {
        const auto box = NextBox(file, offset);
        if (!box) return std::nullopt;
        if (box->type == FourCC("jp2h")) {
            std::size_t inner = 0;
            while (inner < box->content.size()) {
                const auto child = NextBox(box->content, inner);
                if (!child) return std::nullopt;
                if (child->type == FourCC("ihdr")) {
                    const auto height = platform::ReadU32BE(child->content, 0);
                    const auto width = platform::ReadU32BE(child->content, 4);
                    const auto components = platform::ReadU16BE(child->content, 8);
                    if (!height || !width || !components) return std::nullopt;
                    // The image header box stores height before width.
                    declared = Jpeg2000Header{*width, *height, *components, 0, {}};
                } else if (child->type == FourCC("pclr")) {
                    // A palette turns one component into as many as it has columns.
                    const auto columns = platform::ReadUnsigned(child->content, 2, 1, std::endian::big);
                    // Only the palette's column count is checked, against the component limit. The
                    // declared header is left unchanged.
                    if (!columns || *columns == 0 || *columns > kMaxJpeg2000Components) return std::nullopt;
                }
            }
        } else if (box->type == FourCC("jp2c")) {
            const auto header = ReadCodestreamHeader(box->content);
            // If an image header box came first, its width, height and components must all match
            // the codestream. A codestream met before any header box is taken alone.
            if (!header || (declared && (declared->width != header->width || declared->height != header->height ||
                                         declared->components != header->components))) {
                return std::nullopt;
            }
            return header;
        }
    }
    // A file with no codestream box gives no header.
    return std::nullopt;
}

}  // namespace

bool HasJpeg2000Signature(std::span<const std::uint8_t> data) {
    // This checks only the leading bytes; the header readers do the real validation.
    return StartsWith(data, kJp2Signature) || StartsWith(data, kCodestreamStart);
}

std::optional<Jpeg2000Header> ReadJpeg2000Header(std::span<const std::uint8_t> data) {
    // The JP2 signature decides the form. Anything else is read as a bare codestream, which must
    // start with the marker pair.
    if (StartsWith(data, kJp2Signature)) return ReadJp2Header(data);
    return ReadCodestreamHeader(data);
}

std::optional<RgbaPixels> DecodeJpeg2000(std::span<const std::uint8_t> data, std::uint32_t maxDimension) {
    const auto header = ReadJpeg2000Header(data);
    if (!header || header->width > maxDimension || header->height > maxDimension) return std::nullopt;
    const FREE_IMAGE_FORMAT format = StartsWith(data, kJp2Signature) ? FIF_JP2 : FIF_J2K;
    auto rgba = codecs::DecodeRgba(format, data, header->width, header->height);
    // The decoder signals failure with an empty result.
    if (rgba.empty()) return std::nullopt;
    return RgbaPixels{header->width, header->height, std::move(rgba)};
}

}  // namespace gw::platform::mac
