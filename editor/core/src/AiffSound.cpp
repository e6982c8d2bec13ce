/*
 * Parses an AIFF file held in memory into interleaved 16-bit PCM. It checks the FORM/AIFF header,
 * walks the chunks inside the form's declared size, and takes the format from COMM and the sample
 * bytes from SSND. It then checks the format's ranges and converts the samples. readExtended
 * decodes the sample rate for readFormat, and parseAiff is the only entry point; malformed or
 * out-of-range input gives none rather than a partial sound.
 */
#include "glyphwright/editor/core/AiffSound.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "glyphwright/platform/byte_order.hpp"
#include "glyphwright/platform/mac/four_char_code.hpp"

namespace gw::editor {
namespace {

using platform::ReadU16BE;
using platform::ReadU32BE;
using Bytes = std::span<const std::uint8_t>;

// An 80-bit IEEE extended number (sign, 15-bit exponent, 64-bit mantissa
// with its integer bit), as AIFF stores the sample rate.
std::optional<double> readExtended(Bytes bytes, std::uint64_t offset) {
    // Needs 10 bytes at offset; a short buffer gives none. For 44100 Hz the exponent field is
    // 0x400E (16398) and the mantissa is 44100 shifted up 48 bits, so ldexp scales by 2^(16398 -
    // 16383 - 63) = 2^-48 and yields 44100.
    const auto signAndExponent = ReadU16BE(bytes, offset);
    const auto mantissa = platform::ReadField<std::uint64_t>(bytes, offset + 2, std::endian::big);
    if (!signAndExponent || !mantissa) return std::nullopt;
    const int sign = (*signAndExponent & 0x8000) ? -1 : 1;
    const int exponent = *signAndExponent & 0x7FFF;
    // An all-ones exponent (infinity or NaN) becomes NaN, which the rate range check in parseAiff
    // rejects.
    if (exponent == 0x7FFF) return NAN;
    return sign * std::ldexp(static_cast<double>(*mantissa), exponent - 16383 - 63);
}

bool hasId(Bytes bytes, std::uint64_t offset, platform::mac::OSType id) { return ReadU32BE(bytes, offset) == id; }

struct Format {
    std::int32_t channels = 0;
    std::uint32_t frames = 0;
    std::int32_t bits = 0;
    double rate = 0.0;
};

// The COMM chunk's body: none when it is too short.
std::optional<Format> readFormat(Bytes body) {
    const auto channels = ReadU16BE(body, 0);
    const auto frames = ReadU32BE(body, 2);
    const auto bits = ReadU16BE(body, 6);
    const auto rate = readExtended(body, 8);
    if (!channels || !frames || !bits || !rate) return std::nullopt;
    // Channels and bits pass through int16_t, so a field of 0x8000 or more turns negative and
    // fails the later range checks.
    return Format{static_cast<std::int16_t>(*channels), *frames, static_cast<std::int16_t>(*bits), *rate};
}

}  // namespace

std::optional<PcmSound> parseAiff(Bytes bytes) {
    if (!hasId(bytes, 0, platform::mac::FourCC("FORM")) || !hasId(bytes, 8, platform::mac::FourCC("AIFF")))
        return std::nullopt;
    // The form's own size may not reach past the bytes there are.
    const std::uint64_t formEnd = std::min<std::uint64_t>(8 + std::uint64_t{*ReadU32BE(bytes, 4)}, bytes.size());
    // The size read at offset 4 cannot fail, because the AIFF id at offset 8 already needs 12
    // bytes; cutting the span to formEnd makes every chunk read stop at the form's end.
    const Bytes form = bytes.first(static_cast<std::size_t>(formEnd));
    std::optional<Format> format;
    Bytes sampleData;
    std::uint64_t at = 12;
    // The walk ends once no further chunk size can be read inside the form, so start never passes
    // formEnd and the subtraction below cannot wrap; a chunk claiming more bytes than remain
    // rejects the whole file.
    while (const auto size32 = ReadU32BE(form, at + 4)) {
        const std::uint64_t size = *size32;
        const std::uint64_t start = at + 8;
        if (size > formEnd - start) return std::nullopt;
        const Bytes body = form.subspan(static_cast<std::size_t>(start), static_cast<std::size_t>(size));
        // A later COMM chunk replaces an earlier one, and a later SSND replaces the sample data
        // the same way.
        if (hasId(form, at, platform::mac::FourCC("COMM"))) {
            format = readFormat(body);
            if (!format) return std::nullopt;
        } else if (hasId(form, at, platform::mac::FourCC("SSND"))) {
            const auto offset = ReadU32BE(body, 0);
            // The body opens with a 4-byte offset and a 4-byte block size, hence the 8-byte
            // minimum; the samples start offset bytes after those 8 and run to the chunk's end.
            if (!offset || size < 8 || *offset > size - 8) return std::nullopt;
            sampleData = body.subspan(static_cast<std::size_t>(8 + *offset));
        }
        at = start + size + (size & 1);  // chunks are padded to even sizes
    }
    // A NaN rate fails the negated comparison, because every comparison with NaN is false.
    if (!format || format->channels < 1 || format->channels > 8 || (format->bits != 8 && format->bits != 16) ||
        !(format->rate >= 1.0 && format->rate <= 768000.0))
        return std::nullopt;
    // Frames are below 2^32 and channels at most 8, so the product fits 64 bits. Without an SSND
    // chunk the sample data stays empty, and only zero frames pass, giving an empty sound.
    const std::uint64_t count = std::uint64_t{format->frames} * static_cast<std::uint64_t>(format->channels);
    const std::uint64_t bytesPerSample = format->bits / 8;
    if (count > kMaximumSoundSamples || count * bytesPerSample > sampleData.size()) return std::nullopt;

    PcmSound sound;
    sound.channels = format->channels;
    sound.sampleRate = format->rate;
    sound.samples.resize(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < sound.samples.size(); ++i) {
        // The size check above guarantees every read here succeeds. 16-bit samples are big-endian
        // two's complement; 8-bit samples are signed and scaled by 256, so 0x80 gives -32768 and
        // 0x7F gives 32512. Channels stay interleaved as stored.
        sound.samples[i] = format->bits == 16
                               ? static_cast<std::int16_t>(*ReadU16BE(sampleData, 2 * i))
                               : static_cast<std::int16_t>(static_cast<std::int8_t>(sampleData[i]) * 256);
    }
    return sound;
}

}  // namespace gw::editor
