// The about sheet's sound: AIFF files with uncompressed samples, read as
// hostile input.
#include <gtest/gtest.h>

#include <vector>

#include "glyphwright/editor/core/AiffSound.hpp"

namespace gw::editor {
namespace {

// FORM/AIFF with COMM (2 channels, 2 frames, 16 bits, 22050 Hz) and SSND
// holding four big-endian samples; worked out by hand.
std::vector<std::uint8_t> stereoFile() {
    return {
        'F',  'O',  'R',  'M',  0,    0,    0,    54,   'A', 'I', 'F', 'F', 'C', 'O', 'M', 'M',
        0,    0,    0,    18,   0,    2,                         // channels
        0,    0,    0,    2,                                     // frames
        0,    16,                                                // bits
        0x40, 0x0D, 0xAC, 0x44, 0,    0,    0,    0,    0,   0,  // 22050 = 0xAC44 * 2^48 * 2^(0x400D - 16383 - 63)
        'S',  'S',  'N',  'D',  0,    0,    0,    16,   0,   0,   0,   0,   0,   0,   0,   0,  // offset, block size
        0x00, 0x01, 0xFF, 0xFF, 0x7F, 0xFF, 0x80, 0x00,
    };
}

TEST(AiffSound, ReadsFormatAndBigEndianSamples) {
    const auto sound = parseAiff(stereoFile());
    ASSERT_TRUE(sound.has_value());
    EXPECT_EQ(sound->channels, 2);
    EXPECT_DOUBLE_EQ(sound->sampleRate, 22050.0);
    EXPECT_EQ(sound->samples, (std::vector<std::int16_t>{1, -1, 32767, -32768}));
}

// An odd-sized chunk is padded to an even size before the next one; the sound
// data starts `offset` bytes into SSND; 8-bit samples are signed.
TEST(AiffSound, ReadsEightBitSamplesAfterAPaddedChunkAndTheSoundOffset) {
    const std::vector<std::uint8_t> file{
        'F',  'O',  'R',  'M',  0, 0, 0, 62, 'A', 'I', 'F', 'F',  //
        'N',  'A',  'M',  'E',  0, 0, 0, 3,  'a', 'b', 'c', 0,    // padded to 4
        'C',  'O',  'M',  'M',  0, 0, 0, 18, 0,   1,              // channels
        0,    0,    0,    3,                                      // frames
        0,    8,                                                  // bits
        0x40, 0x0B, 0xFA, 0,    0, 0, 0, 0,  0,   0,              // 8000 = 0xFA * 2^56 * 2^(0x400B - 16383 - 63)
        'S',  'S',  'N',  'D',  0, 0, 0, 12, 0,   0,   0,   1,    // offset 1
        0,    0,    0,    0,                                      // block size
        0xEE, 0x01, 0xFF, 0x80,                                   // one byte skipped, then the samples
    };
    const auto sound = parseAiff(file);
    ASSERT_TRUE(sound.has_value());
    EXPECT_EQ(sound->channels, 1);
    EXPECT_DOUBLE_EQ(sound->sampleRate, 8000.0);
    EXPECT_EQ(sound->samples, (std::vector<std::int16_t>{256, -256, -32768}));
}

TEST(AiffSound, RefusesFilesThatPromiseMoreThanTheyHold) {
    struct Case {
        const char* what;
        std::size_t offset;
        std::uint8_t value;
    };
    const std::vector<Case> cases{
        {"not a form", 0, 'X'},
        {"not AIFF", 8, 'X'},
        {"more frames than samples", 25, 3},
        {"chunk past the end", 45, 17},
        {"sound offset past the chunk", 49, 9},
        {"no channels", 21, 0},
        {"12-bit samples", 27, 12},
        {"sample rate of zero", 28, 0},
    };
    for (const auto& c : cases) {
        auto bytes = stereoFile();
        bytes[c.offset] = c.value;
        EXPECT_FALSE(parseAiff(bytes).has_value()) << c.what;
    }
    // Cut anywhere inside the samples: refused, never read past the end.
    const auto whole = stereoFile();
    for (std::size_t size = 0; size < whole.size(); ++size)
        EXPECT_FALSE(parseAiff(std::span(whole.data(), size)).has_value()) << size;
}

}  // namespace
}  // namespace gw::editor
