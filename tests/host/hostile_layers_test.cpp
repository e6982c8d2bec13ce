// Layer files of a few bytes that cost the decoder far more than their
// pixels: PNG chunks the decoder would inflate for nothing, and TIFF samples
// the loader cannot turn into RGBA. Each opens as a user expects (decoded to
// its pixels, or refused with the reason) without the work.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "glyphwright/host/rgba_image.hpp"
#include "glyphwright/testing/png_streams.hpp"
#include "image_fixtures.hpp"

namespace gw::host::testing {
namespace {

using Bytes = std::vector<uint8_t>;
using gw::testing::InflatedBytes;

using gw::testing::HostilePng;

class HostilePngLayerTest : public ::testing::TestWithParam<HostilePng> {};

// The image data of a 1 by 1 pixel inflates to a few bytes; a decoder given
// the text or profile inflates a megabyte for each, in both of the loader's
// passes.
TEST_P(HostilePngLayerTest, DecodesThePixelsWithoutInflatingTheChunks) {
    const HostilePng& c = GetParam();
    TemporaryFolder folder;
    const auto path = folder.write("layer.png", c.bytes);
    const InflatedBytes inflated;
    RgbaImage image;
    ASSERT_EQ(ReadRgbaImage(path, &image), "");
    EXPECT_EQ(image.width, 1);
    EXPECT_EQ(image.height, 1);
    EXPECT_EQ(image.pixels, Bytes(c.pixel.begin(), c.pixel.end()));
    EXPECT_LT(inflated.count(), 4096u);
}

INSTANTIATE_TEST_SUITE_P(Chunks, HostilePngLayerTest, ::testing::ValuesIn(gw::testing::HostilePngStreams()),
                         [](const auto& info) { return info.param.name; });

void putLittle(Bytes& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

struct TiffLayout {
    uint32_t width = 64;
    uint32_t height = 64;
    uint16_t bitsPerSample = 8;
    uint16_t samplesPerPixel = 1;
    uint16_t sampleFormat = 1;
    uint16_t photometric = 1;  // grey, black is zero
    uint32_t tileSide = 0;     // 0: one strip of every row
    bool withData = false;     // the strip's bytes (zeros) follow the directory
};

// A little-endian TIFF of one uncompressed strip or tile whose data the file
// does not hold: enough for a header to be read and refused.
Bytes Tiff(const TiffLayout& layout) {
    struct Field {
        uint16_t tag;
        uint16_t type;  // 3 SHORT, 4 LONG
        std::vector<uint32_t> values;
    };
    const std::vector<uint32_t> perSample(layout.samplesPerPixel, 0);
    auto each = [&perSample](uint32_t value) { return std::vector<uint32_t>(perSample.size(), value); };
    std::vector<Field> fields = {{256, 4, {layout.width}},
                                 {257, 4, {layout.height}},
                                 {258, 3, each(layout.bitsPerSample)},
                                 {259, 3, {1}},
                                 {262, 3, {layout.photometric}},
                                 {277, 3, {layout.samplesPerPixel}},
                                 {284, 3, {1}}};
    const uint32_t stripBytes = (layout.width * layout.bitsPerSample * layout.samplesPerPixel + 7) / 8 * layout.height;
    if (layout.tileSide == 0) {
        // The strip's offset is set once the directory's size is known.
        fields.insert(fields.begin() + 4, {273, 4, {8}});
        fields.insert(fields.begin() + 6, {278, 4, {layout.height}});
        fields.insert(fields.begin() + 7, {279, 4, {layout.withData ? stripBytes : 1}});
    } else {
        const uint32_t dataAt = 8;  // the header; nothing of the image follows
        fields.push_back({322, 4, {layout.tileSide}});
        fields.push_back({323, 4, {layout.tileSide}});
        fields.push_back({324, 4, {dataAt}});
        fields.push_back({325, 4, {1}});
    }
    fields.push_back({339, 3, each(layout.sampleFormat)});
    if (layout.samplesPerPixel == 2 || layout.samplesPerPixel == 4) fields.push_back({338, 3, {2}});  // alpha
    std::sort(fields.begin(), fields.end(), [](const Field& a, const Field& b) { return a.tag < b.tag; });

    Bytes out = {'I', 'I', 42, 0};
    putLittle(out, 8, 4);
    putLittle(out, fields.size(), 2);
    Bytes values;  // the values that do not fit their entry, after the directory
    const std::size_t valuesAt = 8 + 2 + 12 * fields.size() + 4;
    for (const Field& field : fields) {
        const int size = field.type == 3 ? 2 : 4;
        putLittle(out, field.tag, 2);
        putLittle(out, field.type, 2);
        putLittle(out, field.values.size(), 4);
        Bytes packed;
        for (uint32_t value : field.values) putLittle(packed, value, size);
        if (packed.size() <= 4) {
            packed.resize(4, 0);
            out.insert(out.end(), packed.begin(), packed.end());
        } else {
            putLittle(out, valuesAt + values.size(), 4);
            values.insert(values.end(), packed.begin(), packed.end());
        }
    }
    putLittle(out, 0, 4);
    out.insert(out.end(), values.begin(), values.end());
    if (layout.withData) {
        // The strip offset's entry: the one of tag 273, after the ones before it.
        const auto entry = std::find_if(fields.begin(), fields.end(), [](const Field& f) { return f.tag == 273; });
        const std::size_t at = 8 + 2 + 12 * static_cast<std::size_t>(entry - fields.begin()) + 8;
        const auto offset = static_cast<uint32_t>(out.size());
        for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(offset >> (8 * i));
        out.resize(out.size() + stripBytes, 0);
    }
    return out;
}

struct TiffCase {
    const char* name;
    TiffLayout layout;
    const char* refusal;  // after "unsupported ... in 'NAME': "
};

void PrintTo(const TiffCase& c, std::ostream* os) { *os << c.name; }

const TiffCase kTiffCases[] = {
    {"float_rgba",
     {64, 64, 32, 4, 3, 2},
     "pixel format in 'layer.tif': a layer of 32-bit floating-point samples, 4 a pixel"},
    {"float_rgb",
     {64, 64, 32, 3, 3, 2},
     "pixel format in 'layer.tif': a layer of 32-bit floating-point samples, 3 a pixel"},
    {"half_float_rgb",
     {64, 64, 16, 3, 3, 2},
     "pixel format in 'layer.tif': a layer of 16-bit floating-point samples, 3 a pixel"},
    {"signed_rgb", {64, 64, 16, 3, 2, 2}, "pixel format in 'layer.tif': a layer of 16-bit signed samples, 3 a pixel"},
    {"unsigned_64_bits",
     {64, 64, 64, 1, 1, 1},
     "pixel format in 'layer.tif': a layer of 64-bit unsigned samples, 1 a pixel"},
    {"two_bits", {64, 64, 2, 1, 1, 1}, "pixel format in 'layer.tif': a layer of 2-bit unsigned samples, 1 a pixel"},
    {"undefined_rgba",
     {64, 64, 16, 4, 4, 2},
     "pixel format in 'layer.tif': a layer of 16-bit undefined samples, 4 a pixel"},
    // FreeImage cannot read this header, and read the whole file unchecked
    // when it could not: the header is checked all the same.
    {"signed_rgb_with_a_huge_tile",
     {1, 1, 16, 3, 2, 2, 65536},
     "pixel format in 'layer.tif': a layer of 16-bit signed samples, 3 a pixel"},
    // The float RGBA layer of 8192 by 6553 in one strip, whose bitmap and
    // strip take 1.6 GB: refused for its samples before either is allocated.
    {"float_rgba_in_one_strip",
     {8192, 6553, 32, 4, 3, 2},
     "pixel format in 'layer.tif': a layer of 32-bit floating-point samples, 4 a pixel"},
};

class HostileTiffLayerTest : public ::testing::TestWithParam<TiffCase> {};

TEST_P(HostileTiffLayerTest, IsRefusedFromItsHeader) {
    const TiffCase& c = GetParam();
    RgbaImage image;
    EXPECT_EQ(ReadRgbaImage(Tiff(c.layout), "layer.tif", &image), std::string("unsupported ") + c.refusal);
    EXPECT_TRUE(image.pixels.empty());
}

INSTANTIATE_TEST_SUITE_P(Layouts, HostileTiffLayerTest, ::testing::ValuesIn(kTiffCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every kind of sample the loader reads is let through to the decoder: by
// format (1 unsigned, 2 signed, 3 floating point, 4 undefined), bits and
// samples a pixel.
TEST(ReadableTiffLayerTest, EveryKindOfSampleItReadsOpens) {
    const std::vector<std::array<uint16_t, 3>> readable = {
        {1, 1, 1},  {1, 4, 2},  {1, 8, 2},  {1, 8, 4},  {1, 16, 3}, {1, 16, 4}, {1, 32, 1}, {2, 8, 3},
        {2, 16, 2}, {2, 32, 1}, {3, 16, 4}, {3, 32, 2}, {3, 64, 1}, {4, 8, 3},  {4, 16, 2}, {4, 32, 1}};
    for (const auto& [format, bits, samples] : readable) {
        TiffLayout layout{2, 2, bits, samples, format, static_cast<uint16_t>(samples >= 3 ? 2 : 1)};
        layout.withData = true;
        RgbaImage image;
        EXPECT_EQ(ReadRgbaImage(Tiff(layout), "layer.tif", &image), "")
            << bits << "-bit samples of format " << format << ", " << samples << " a pixel";
        EXPECT_EQ(image.width, 2);
        EXPECT_EQ(image.pixels.size(), 16u);
    }
}

}  // namespace
}  // namespace gw::host::testing
