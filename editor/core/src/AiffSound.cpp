#include "glyphwright/editor/core/AiffSound.hpp"

#include <cmath>
#include <cstring>

namespace gw::editor {
namespace {

std::uint16_t readU16(const std::uint8_t* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }

std::uint32_t readU32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// An 80-bit IEEE extended number (sign, 15-bit exponent, 64-bit mantissa
// with its integer bit), as AIFF stores the sample rate.
double readExtended(const std::uint8_t* p) {
    const int sign = (p[0] & 0x80) ? -1 : 1;
    const int exponent = ((p[0] & 0x7F) << 8) | p[1];
    std::uint64_t mantissa = 0;
    for (int i = 0; i < 8; ++i) mantissa = (mantissa << 8) | p[2 + i];
    if (exponent == 0x7FFF) return NAN;
    return sign * std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
}

bool sameId(const std::uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

struct Format {
    std::int32_t channels = 0;
    std::uint32_t frames = 0;
    std::int32_t bits = 0;
    double rate = 0.0;
};

}  // namespace

std::optional<PcmSound> parseAiff(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 12 || !sameId(bytes.data(), "FORM") || !sameId(bytes.data() + 8, "AIFF")) return std::nullopt;
    // The form's own size may not reach past the bytes there are.
    const std::uint64_t formEnd = std::min<std::uint64_t>(8 + std::uint64_t{readU32(bytes.data() + 4)}, bytes.size());
    std::optional<Format> format;
    std::span<const std::uint8_t> sampleData;
    std::uint64_t at = 12;
    while (at + 8 <= formEnd) {
        const std::uint8_t* header = bytes.data() + at;
        const std::uint64_t size = readU32(header + 4);
        const std::uint64_t start = at + 8;
        if (size > formEnd - start) return std::nullopt;
        const std::uint8_t* body = bytes.data() + start;
        if (sameId(header, "COMM")) {
            if (size < 18) return std::nullopt;
            format = Format{static_cast<std::int16_t>(readU16(body)), readU32(body + 2),
                            static_cast<std::int16_t>(readU16(body + 6)), readExtended(body + 8)};
        } else if (sameId(header, "SSND")) {
            if (size < 8) return std::nullopt;
            const std::uint64_t offset = readU32(body);
            if (offset > size - 8) return std::nullopt;
            sampleData = bytes.subspan(static_cast<std::size_t>(start + 8 + offset),
                                       static_cast<std::size_t>(size - 8 - offset));
        }
        at = start + size + (size & 1);  // chunks are padded to even sizes
    }
    if (!format || format->channels < 1 || format->channels > 8 || (format->bits != 8 && format->bits != 16) ||
        !(format->rate >= 1.0 && format->rate <= 768000.0))
        return std::nullopt;
    const std::uint64_t count = std::uint64_t{format->frames} * static_cast<std::uint64_t>(format->channels);
    const std::uint64_t bytesPerSample = format->bits / 8;
    if (count > kMaximumSoundSamples || count * bytesPerSample > sampleData.size()) return std::nullopt;

    PcmSound sound;
    sound.channels = format->channels;
    sound.sampleRate = format->rate;
    sound.samples.resize(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < sound.samples.size(); ++i) {
        sound.samples[i] = format->bits == 16
                               ? static_cast<std::int16_t>(readU16(sampleData.data() + 2 * i))
                               : static_cast<std::int16_t>(static_cast<std::int8_t>(sampleData[i]) * 256);
    }
    return sound;
}

}  // namespace gw::editor
