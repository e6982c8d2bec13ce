/*
 * Reads the 'ARGB'-tagged packed pixel form. After the four-byte tag, each of the four channels is
 * run-length packed in turn across all pixels, and UnpackPackedArgb scatters them into interleaved
 * ARGB bytes. ArgbToRgba then moves alpha from the first place to the last.
 */
#include "glyphwright/platform/mac/icns_argb.hpp"

#include <algorithm>

namespace gw::platform::mac {
namespace {

constexpr std::uint8_t kTag[4] = {'A', 'R', 'G', 'B'};
constexpr std::size_t kChannels = 4;

}  // namespace

bool HasPackedArgbTag(std::span<const std::uint8_t> data) {
    return data.size() >= sizeof kTag && std::equal(kTag, kTag + sizeof kTag, data.begin());
}

std::optional<std::vector<std::uint8_t>> UnpackPackedArgb(std::span<const std::uint8_t> data, std::size_t pixelCount) {
    if (!HasPackedArgbTag(data)) return std::nullopt;
    const std::span<const std::uint8_t> packed = data.subspan(sizeof kTag);
    // The output starts zeroed, and each channel must fill exactly pixelCount entries. A run that
    // crosses the end of a channel fails instead of spilling into the next channel.
    std::vector<std::uint8_t> pixels(pixelCount * kChannels, 0);
    std::size_t in = 0;
    for (std::size_t channel = 0; channel < kChannels; ++channel) {
        std::size_t filled = 0;
        while (filled < pixelCount) {
            if (in >= packed.size()) return std::nullopt;
            const std::uint8_t control = packed[in++];
            // Below 0x80: that many plus one literal bytes; from 0x80 on: one byte
            // repeated control - 125 times.
            const bool literal = control < 0x80;
            // For example, control 0x02 copies three literal bytes, 0x80 repeats the next byte 3
            // times, and 0xFF repeats it 130 times.
            const std::size_t length = literal ? std::size_t{control} + 1 : std::size_t{control} - 125;
            const std::size_t needed = literal ? length : 1;
            // Both subtractions take a smaller value from a larger one, so neither can wrap. Bytes
            // left after the last channel are ignored.
            if (length > pixelCount - filled || needed > packed.size() - in) return std::nullopt;
            for (std::size_t k = 0; k < length; ++k) {
                pixels[(filled + k) * kChannels + channel] = packed[in + (literal ? k : 0)];
            }
            in += needed;
            filled += length;
        }
    }
    return pixels;
}

std::vector<std::uint8_t> ArgbToRgba(std::span<const std::uint8_t> argb) {
    // A trailing partial pixel is dropped, so a 10-byte input gives 8 bytes.
    std::vector<std::uint8_t> rgba(argb.size() / 4 * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = argb[i + 1];
        rgba[i + 1] = argb[i + 2];
        rgba[i + 2] = argb[i + 3];
        rgba[i + 3] = argb[i];
    }
    return rgba;
}

}  // namespace gw::platform::mac
