#pragma once
// Reading the sounds of the editor bundle: AIFF files with uncompressed
// 8- or 16-bit samples. The file is treated as hostile: every size is
// checked against the bytes that are there.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace gw::editor {

struct PcmSound {
    std::int32_t channels = 0;
    double sampleRate = 0.0;
    // Interleaved 16-bit samples (8-bit samples are widened).
    std::vector<std::int16_t> samples;
};

// Sounds longer than this many samples (all channels) are refused.
inline constexpr std::size_t kMaximumSoundSamples = 16u << 20;

// None when the bytes are not such a file, or are cut short.
std::optional<PcmSound> parseAiff(std::span<const std::uint8_t> bytes);

}  // namespace gw::editor
