/*
 * Tests PackIcns24 and UnpackIcns24, which compress 0RGB pixels one channel at a time, first every
 * red byte, then every green, then every blue, and leave out the leading zero byte. A control byte
 * below 0x80 is followed by that many plus one literal bytes; from 0x80 up it repeats the next
 * byte control minus 125 times, so 0x80 is a run of 3 and 0xFF a run of 130. Golden bytes fix the
 * encoding, random images check the round trip, and damaged streams must be refused rather than
 * read past their end.
 */
#include "glyphwright/platform/mac/icns_packbits.hpp"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace gw::platform::mac {
namespace {

// 0, R, G, B pixels whose three channels all take the values of `channel`.
std::vector<std::uint8_t> Pixels(const std::vector<std::uint8_t>& channel) {
    std::vector<std::uint8_t> pixels;
    for (auto value : channel) pixels.insert(pixels.end(), {0, value, value, value});
    return pixels;
}

TEST(IcnsPackBits, GoldenBytesOfOneChannel) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> channel;
        std::vector<std::uint8_t> packed;  // one channel's bytes
    };
    const std::vector<Case> cases = {
        {"single literal", {7}, {0x00, 7}},
        {"two equal bytes stay literal", {5, 5}, {0x01, 5, 5}},
        {"three equal bytes make a run", {9, 9, 9}, {0x80, 9}},
        {"literal then run", {1, 2, 4, 4, 4, 4}, {0x01, 1, 2, 0x81, 4}},
        {"run of 130 is one control byte", std::vector<std::uint8_t>(130, 3), {0xFF, 3}},
        {"run of 131 splits into 130 and a literal", std::vector<std::uint8_t>(131, 3), {0xFF, 3, 0x00, 3}},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> expected;
        // Pixels gives R, G and B the same values and each channel is packed on its own, so the
        // expected stream is one channel's bytes three times over.
        for (int i = 0; i < 3; ++i) expected.insert(expected.end(), c.packed.begin(), c.packed.end());
        EXPECT_EQ(PackIcns24(Pixels(c.channel)), expected) << c.name;
    }
}

TEST(IcnsPackBits, LongLiteralsSplitAt128Bytes) {
    std::vector<std::uint8_t> channel(200);
    for (std::size_t i = 0; i < channel.size(); ++i) channel[i] = static_cast<std::uint8_t>(i);
    auto packed = PackIcns24(Pixels(channel));
    // 200 distinct bytes make no run: a literal of 128 with control 127, then one of 72 with
    // control 71, so 202 bytes per channel; index 129 is the second control byte.
    ASSERT_EQ(packed.size(), 3u * (1 + 128 + 1 + 72));
    EXPECT_EQ(packed[0], 127);
    EXPECT_EQ(packed[129], 71);
}

TEST(IcnsPackBits, RoundTripsVariedImages) {
    // A fixed seed keeps a failing image reproducible.
    std::mt19937 random(42);
    for (std::size_t size : {1u, 16u, 32u, 48u, 128u}) {
        std::vector<std::uint8_t> pixels(size * size * 4, 0);
        for (std::size_t i = 0; i < size * size; ++i) {
            // Mix of runs and noise, different per channel.
            const bool noisy = (i / 37) % 2 == 0;
            // Stretches of 37 pixels alternate between noise and a constant per channel, so the
            // packer sees both long literals and runs; byte 0 of each pixel stays 0, and the round
            // trip expects it back as 0.
            for (int c = 1; c <= 3; ++c) {
                pixels[i * 4 + c] = noisy ? static_cast<std::uint8_t>(random()) : static_cast<std::uint8_t>(c * 40);
            }
        }
        // The stream does not carry its pixel count, so the unpacker is given size * size and must
        // fill exactly that many per channel.
        auto unpacked = UnpackIcns24(PackIcns24(pixels), size * size);
        ASSERT_TRUE(unpacked.has_value()) << size;
        EXPECT_EQ(*unpacked, pixels) << size;
    }
}

TEST(IcnsPackBits, RefusesDamagedStreams) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> packed;
        std::size_t pixels;
    };
    // 0x05 promises six literals but only two follow; 0x03 gives four literals to a two-pixel
    // channel; 0x82 is a run of 5 for four pixels; 0x80 lacks its value byte; the last stream
    // fills red and green and stops before blue.
    const std::vector<Case> cases = {
        {"empty", {}, 1},
        {"literal longer than the data", {0x05, 1, 2}, 6},
        {"literal past the channel's end", {0x03, 1, 2, 3, 4}, 2},
        {"run past the channel's end", {0x82, 1}, 4},
        {"run without its value", {0x80}, 3},
        {"blue channel missing", {0x80, 1, 0x80, 2}, 3},
    };
    for (const auto& c : cases) EXPECT_FALSE(UnpackIcns24(c.packed, c.pixels).has_value()) << c.name;
}

}  // namespace
}  // namespace gw::platform::mac
