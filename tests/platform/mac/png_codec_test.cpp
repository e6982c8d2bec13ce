/*
 * Checks the PNG codec used for icns elements. EncodeIcnsElementPng turns 4-byte pixels in RGBA or
 * ARGB order into a PNG, and DecodePng gives back RGBA pixels under a side limit. Round trips must
 * reproduce exactly the pixels passed in, bad input must be refused, and test PNGs carrying large
 * extra chunks must decode without inflating them.
 */
#include "glyphwright/platform/mac/png_codec.hpp"

#include <gtest/gtest.h>

#include "glyphwright/testing/png_streams.hpp"

namespace gw::platform::mac {
namespace {

// Fills size x size x 4 bytes with i * 13 + seed modulo 256, so seeds 1 and 2 differ in every
// byte.
std::vector<std::uint8_t> Pixels(std::uint32_t size, std::uint8_t seed) {
    std::vector<std::uint8_t> pixels(std::size_t{size} * size * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 13 + seed);
    return pixels;
}

// Each encoding belongs to its own pixels in their own order, never to
// another image of the same size encoded before it.
TEST(PngCodec, EncodingsOfDifferentPixelsNeverMix) {
    const auto first = Pixels(64, 1);
    const auto second = Pixels(64, 2);
    // Three rounds alternating two images of one size would expose an encoding that reused an
    // earlier image's output.
    for (int round = 0; round < 3; ++round) {
        for (const auto* pixels : {&first, &second}) {
            for (PixelOrder order : {PixelOrder::kRGBA, PixelOrder::kARGB}) {
                auto png = EncodeIcnsElementPng(*pixels, 64, 64, order);
                ASSERT_TRUE(png.has_value());
                auto decoded = DecodePng(*png, 64);
                ASSERT_TRUE(decoded.has_value());
                std::vector<std::uint8_t> expected = *pixels;
                // ARGB input decodes to RGBA, so each pixel's first byte moves to its end.
                if (order == PixelOrder::kARGB) {
                    for (std::size_t i = 0; i < expected.size(); i += 4) {
                        expected[i] = (*pixels)[i + 1];
                        expected[i + 1] = (*pixels)[i + 2];
                        expected[i + 2] = (*pixels)[i + 3];
                        expected[i + 3] = (*pixels)[i];
                    }
                }
                EXPECT_EQ(decoded->rgba, expected) << "round " << round;
            }
        }
    }
}

TEST(PngCodec, DecodeRefusesOversizedAndDamagedStreams) {
    auto png = EncodeIcnsElementPng(Pixels(32, 3), 32, 32);
    ASSERT_TRUE(png.has_value());
    // A 32 by 32 image exceeds a side limit of 16.
    EXPECT_FALSE(DecodePng(*png, 16).has_value()) << "larger than allowed";
    auto cut = std::vector<std::uint8_t>(png->begin(), png->begin() + static_cast<std::ptrdiff_t>(png->size() / 2));
    EXPECT_FALSE(DecodePng(cut, 64).has_value());
    // Ten bytes cannot hold 32 x 32 x 4 = 4096 bytes of pixels.
    EXPECT_FALSE(EncodeIcnsElementPng(std::vector<std::uint8_t>(10), 32, 32).has_value());
}

class HostileElementPngTest : public ::testing::TestWithParam<gw::testing::HostilePng> {};

// An icns element's PNG decodes to its pixel without the decoder inflating
// the chunks nothing reads (a megabyte each).
TEST_P(HostileElementPngTest, DecodesThePixelWithoutInflatingTheChunks) {
    const gw::testing::HostilePng& c = GetParam();
    const gw::testing::InflatedBytes inflated;
    const auto decoded = DecodePng(c.bytes, 1024);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->rgba, std::vector<std::uint8_t>(c.pixel.begin(), c.pixel.end()));
    // Far fewer bytes than one megabyte chunk may be inflated during the decode.
    EXPECT_LT(inflated.count(), 4096u);
}

// One test per hostile stream, named by its case name.
INSTANTIATE_TEST_SUITE_P(Chunks, HostileElementPngTest, ::testing::ValuesIn(gw::testing::HostilePngStreams()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace gw::platform::mac
