/*
 * Encodes and decodes the run-length form of 24-bit icon elements. In each four-byte pixel, the
 * three bytes after the first are packed as three separate channel streams, one after another. A
 * control byte below 0x80 introduces control+1 literal bytes. From 0x80 up, the next byte repeats
 * control-125 times, so runs span 3 to 130. The first byte of each pixel is neither packed nor
 * restored.
 */
#include "glyphwright/platform/mac/icns_packbits.hpp"

#include <algorithm>

namespace gw::platform::mac {
namespace {

constexpr std::size_t kMaxLiteral = 128;
constexpr std::size_t kMinRun = 3;
constexpr std::size_t kMaxRun = 130;

// Packs one channel read with a stride of 4 from `first`.
void PackChannel(const std::uint8_t* first, std::size_t count, std::vector<std::uint8_t>& out) {
    auto at = [first](std::size_t i) { return first[i * 4]; };
    std::size_t i = 0;
    while (i < count) {
        std::size_t run = 1;
        while (i + run < count && run < kMaxRun && at(i + run) == at(i)) ++run;
        if (run >= kMinRun) {
            // A run of 3 becomes control 128, and a run of 130 becomes 255, the largest byte
            // value.
            out.push_back(static_cast<std::uint8_t>(run + 125));
            out.push_back(at(i));
            i += run;
            continue;
        }
        // Literal stretch up to the next run of at least three equal bytes.
        std::size_t start = i;
        std::size_t length = 0;
        while (i < count && length < kMaxLiteral) {
            // Stopping before three equal bytes lets the next pass emit them as a run. Two equal
            // bytes stay literal, since no control encodes a run of two.
            if (i + 2 < count && at(i) == at(i + 1) && at(i) == at(i + 2)) break;
            ++i;
            ++length;
        }
        // length is at least one here, because a byte starting a run of three was taken as a run
        // above, so length - 1 cannot wrap.
        out.push_back(static_cast<std::uint8_t>(length - 1));
        for (std::size_t k = start; k < start + length; ++k) out.push_back(at(k));
    }
}

}  // namespace

std::vector<std::uint8_t> PackIcns24(std::span<const std::uint8_t> pixels) {
    const std::size_t count = pixels.size() / 4;
    std::vector<std::uint8_t> out;
    out.reserve(count * 3 / 2 + 16);
    for (std::size_t channel = 1; channel <= 3; ++channel) {
        // An input shorter than one pixel gives empty output.
        if (count > 0) PackChannel(pixels.data() + channel, count, out);
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> UnpackIcns24(std::span<const std::uint8_t> packed, std::size_t pixelCount) {
    // The first byte of each decoded pixel stays zero, so callers that need alpha fill it from
    // elsewhere.
    std::vector<std::uint8_t> pixels(pixelCount * 4, 0);
    std::size_t in = 0;
    for (std::size_t channel = 1; channel <= 3; ++channel) {
        std::size_t filled = 0;
        while (filled < pixelCount) {
            if (in >= packed.size()) return std::nullopt;
            const std::uint8_t control = packed[in++];
            if (control < 0x80) {
                const std::size_t length = std::size_t{control} + 1;
                if (length > pixelCount - filled || length > packed.size() - in) return std::nullopt;
                for (std::size_t k = 0; k < length; ++k) pixels[(filled + k) * 4 + channel] = packed[in + k];
                in += length;
                filled += length;
            } else {
                const std::size_t length = std::size_t{control} - 125;
                // A run needs its value byte, so a stream that ends right after a run control
                // fails.
                if (length > pixelCount - filled || in >= packed.size()) return std::nullopt;
                const std::uint8_t value = packed[in++];
                for (std::size_t k = 0; k < length; ++k) pixels[(filled + k) * 4 + channel] = value;
                filled += length;
            }
        }
    }
    return pixels;
}

}  // namespace gw::platform::mac
