#include "glyphwright/platform/mac/jpeg2000_codec.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "glyphwright/testing/jpeg2000_streams.hpp"

namespace gw::platform::mac {
namespace {

using Bytes = std::vector<std::uint8_t>;
using gw::testing::EncodeJpeg2000;
using gw::testing::Jpeg2000Container;
using gw::testing::Jpeg2000Quality;

void AppendU16(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

void AppendU32(Bytes& out, std::uint32_t value) {
    AppendU16(out, value >> 16);
    AppendU16(out, value & 0xFFFF);
}

struct Component {
    std::uint8_t depth = 7;  // bits - 1, 0x80 for signed samples
    std::uint8_t stepX = 1;
    std::uint8_t stepY = 1;
};

// The fields of a codestream's size segment, in their order.
struct Siz {
    std::uint32_t right = 256, bottom = 256, left = 0, top = 0;
    std::uint32_t tileWidth = 256, tileHeight = 256, tileLeft = 0, tileTop = 0;
    std::vector<Component> components = std::vector<Component>(4);
    std::optional<std::uint16_t> segmentLength = std::nullopt;  // when it lies
};

// The start of a codestream: its marker, then the size segment; nothing of
// the image follows.
Bytes Codestream(const Siz& siz) {
    Bytes out{0xFF, 0x4F, 0xFF, 0x51};
    AppendU16(out, siz.segmentLength.value_or(static_cast<std::uint16_t>(38 + 3 * siz.components.size())));
    AppendU16(out, 0);  // capabilities
    for (std::uint32_t field :
         {siz.right, siz.bottom, siz.left, siz.top, siz.tileWidth, siz.tileHeight, siz.tileLeft, siz.tileTop}) {
        AppendU32(out, field);
    }
    AppendU16(out, static_cast<std::uint32_t>(siz.components.size()));
    for (const Component& c : siz.components) out.insert(out.end(), {c.depth, c.stepX, c.stepY});
    return out;
}

Bytes Box(const char* type, const Bytes& content) {
    Bytes out;
    AppendU32(out, static_cast<std::uint32_t>(content.size() + 8));
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), content.begin(), content.end());
    return out;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

const Bytes kSignatureBox{0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
const Bytes kFileTypeBox = Box("ftyp", {'j', 'p', '2', ' ', 0, 0, 0, 0, 'j', 'p', '2', ' '});

Bytes ImageHeaderBox(std::uint32_t height, std::uint32_t width, std::uint16_t components) {
    Bytes content;
    AppendU32(content, height);
    AppendU32(content, width);
    AppendU16(content, components);
    content.insert(content.end(), {7, 7, 0, 0});
    return Box("ihdr", content);
}

// A JP2 file around the codestream, with the given boxes in its header box.
Bytes Jp2File(const Bytes& headerBoxes, const Bytes& codestream) {
    return Concat({kSignatureBox, kFileTypeBox, Box("jp2h", headerBoxes), Box("jp2c", codestream)});
}

TEST(Jpeg2000Header, ReadsTheSizeSegmentAndRefusesLayoutsTheDecoderIsNotGiven) {
    const auto withComponents = [](std::vector<Component> components) {
        Siz siz;
        siz.components = std::move(components);
        return siz;
    };
    const auto with = [](auto change) {
        Siz siz;
        change(siz);
        return siz;
    };
    const struct {
        const char* name;
        Siz siz;
        std::optional<Jpeg2000Header> expected;
    } cases[] = {
        {"one tile", Siz{}, Jpeg2000Header{256, 256, 4, 1}},
        {"image offset", with([](Siz& s) { s.left = 10, s.top = 20, s.right = 138, s.bottom = 84; }),
         Jpeg2000Header{128, 64, 4, 1}},
        {"tiles of 64", with([](Siz& s) { s.tileWidth = s.tileHeight = 64; }), Jpeg2000Header{256, 256, 4, 16}},
        // Columns: (305 - 3) / 100 rounded up.
        {"grid offset", with([](Siz& s) { s.left = 5, s.right = 305, s.tileLeft = 3, s.tileWidth = 100; }),
         Jpeg2000Header{300, 256, 4, 4}},
        {"4096 tiles", with([](Siz& s) { s.right = s.bottom = 64, s.tileWidth = s.tileHeight = 1; }),
         Jpeg2000Header{64, 64, 4, 4096}},
        {"4160 tiles", with([](Siz& s) { s.right = 65, s.bottom = 64, s.tileWidth = s.tileHeight = 1; }), {}},
        {"a column of 4097 tiles",
         with([](Siz& s) { s.right = 1, s.bottom = 4097, s.tileWidth = s.tileHeight = 1; }),
         {}},
        {"grey", withComponents({{}}), Jpeg2000Header{256, 256, 1, 1}},
        {"16-bit signed", withComponents({{0x8F, 1, 1}, {15, 1, 1}, {15, 1, 1}}), Jpeg2000Header{256, 256, 3, 1}},
        {"17-bit", withComponents({{7, 1, 1}, {16, 1, 1}, {7, 1, 1}}), {}},
        {"no component", withComponents({}), {}},
        {"five components", withComponents(std::vector<Component>(5)), {}},
        {"subsampled across", withComponents({{}, {7, 2, 1}, {}}), {}},
        {"subsampled down", withComponents({{}, {}, {7, 1, 2}}), {}},
        {"segment length lies", with([](Siz& s) { s.segmentLength = 49; }), {}},
        {"no width", with([](Siz& s) { s.left = 256, s.tileLeft = 200; }), {}},
        {"no height", with([](Siz& s) { s.top = 256, s.tileTop = 200; }), {}},
        {"one pixel", with([](Siz& s) { s.left = s.top = 255, s.tileLeft = s.tileTop = 200; }),
         Jpeg2000Header{1, 1, 4, 1}},
        {"no tile width", with([](Siz& s) { s.tileWidth = 0; }), {}},
        {"grid starts after the image", with([](Siz& s) { s.left = 4, s.tileLeft = 5; }), {}},
        {"first tile ends before the image", with([](Siz& s) { s.left = 100, s.tileLeft = 36, s.tileWidth = 64; }), {}},
        {"first tile reaches one pixel in", with([](Siz& s) { s.left = 100, s.tileLeft = 37, s.tileWidth = 64; }),
         Jpeg2000Header{156, 256, 4, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes stream = Codestream(c.siz);
        const auto header = ReadJpeg2000Header(stream);
        ASSERT_EQ(header.has_value(), c.expected.has_value());
        if (!header) continue;
        EXPECT_EQ(header->width, c.expected->width);
        EXPECT_EQ(header->height, c.expected->height);
        EXPECT_EQ(header->components, c.expected->components);
        EXPECT_EQ(header->tiles, c.expected->tiles);
        // Every byte of the segment is needed.
        EXPECT_FALSE(ReadJpeg2000Header(Bytes(stream.begin(), stream.end() - 1)).has_value());
    }
}

TEST(Jpeg2000Header, JP2FilesAreReadByTheirCodestreamAndItsHeaderBoxes) {
    const Bytes codestream = Codestream(Siz{});
    const Bytes imageHeader = ImageHeaderBox(256, 256, 4);
    Bytes longBox{0, 0, 0, 1, 'j', 'p', '2', 'c'};  // its length follows in 64 bits
    AppendU32(longBox, 0);
    AppendU32(longBox, static_cast<std::uint32_t>(codestream.size() + 16));
    longBox.insert(longBox.end(), codestream.begin(), codestream.end());
    Bytes lastBox{0, 0, 0, 0, 'j', 'p', '2', 'c'};  // runs to the end
    lastBox.insert(lastBox.end(), codestream.begin(), codestream.end());
    Bytes palette;
    AppendU16(palette, 256);
    const auto paletteBox = [&](std::uint8_t columns) {
        Bytes content = palette;
        content.push_back(columns);
        return Box("pclr", content);
    };
    Bytes cut = Jp2File(imageHeader, codestream);
    cut.pop_back();

    const struct {
        const char* name;
        Bytes file;
        bool read;
    } cases[] = {
        {"plain", Jp2File(imageHeader, codestream), true},
        {"without an image header", Jp2File({}, codestream), true},
        {"64-bit box length", Concat({kSignatureBox, kFileTypeBox, Box("jp2h", imageHeader), longBox}), true},
        {"last box to the end", Concat({kSignatureBox, kFileTypeBox, Box("jp2h", imageHeader), lastBox}), true},
        {"palette of 3 columns", Jp2File(Concat({imageHeader, paletteBox(3)}), codestream), true},
        {"palette of 5 columns", Jp2File(Concat({imageHeader, paletteBox(5)}), codestream), false},
        {"image header of another width", Jp2File(ImageHeaderBox(256, 255, 4), codestream), false},
        {"image header of another height", Jp2File(ImageHeaderBox(257, 256, 4), codestream), false},
        {"image header of 3 components", Jp2File(ImageHeaderBox(256, 256, 3), codestream), false},
        {"codestream box cut short", cut, false},
        {"no codestream box", Concat({kSignatureBox, kFileTypeBox, Box("jp2h", imageHeader)}), false},
        {"codestream of five components", Jp2File({}, Codestream(Siz{.components = std::vector<Component>(5)})), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(HasJpeg2000Signature(c.file));
        const auto header = ReadJpeg2000Header(c.file);
        ASSERT_EQ(header.has_value(), c.read);
        if (!header) continue;
        EXPECT_EQ(header->width, 256u);
        EXPECT_EQ(header->height, 256u);
    }
    EXPECT_FALSE(HasJpeg2000Signature(Bytes(kSignatureBox.begin(), kSignatureBox.end() - 1)));
    EXPECT_FALSE(HasJpeg2000Signature(Bytes{0xFF, 0x4F, 0xFF}));
    EXPECT_FALSE(ReadJpeg2000Header(Bytes{0xFF, 0x4F, 0xFF, 0x52}).has_value());
}

// Straight RGBA in which every channel differs and alpha varies.
Bytes Pattern(std::uint32_t width, std::uint32_t height) {
    Bytes rgba;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const auto alpha = static_cast<std::uint8_t>((x + y) % 3 == 0 ? 255 : 40 + x);
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 5 + 1),
                                     static_cast<std::uint8_t>(x ^ y), alpha});
        }
    }
    return rgba;
}

// Colour that changes slowly, as artwork does.
Bytes Gradient(std::uint32_t side) {
    Bytes rgba;
    for (std::uint32_t y = 0; y < side; ++y) {
        for (std::uint32_t x = 0; x < side; ++x) {
            rgba.insert(rgba.end(),
                        {static_cast<std::uint8_t>(x * 255 / side), static_cast<std::uint8_t>(y * 255 / side),
                         static_cast<std::uint8_t>(128), static_cast<std::uint8_t>(255 - x * 128 / side)});
        }
    }
    return rgba;
}

TEST(Jpeg2000Decoding, LosslessStreamsGiveBackTheirPixelsInBothContainers) {
    const Bytes rgba = Pattern(64, 48);
    for (const auto container : {Jpeg2000Container::kJp2File, Jpeg2000Container::kCodestream}) {
        const Bytes stream = EncodeJpeg2000(rgba, 64, 48, container);
        ASSERT_FALSE(stream.empty());
        ASSERT_TRUE(HasJpeg2000Signature(stream));
        const auto header = ReadJpeg2000Header(stream);
        ASSERT_TRUE(header.has_value());
        EXPECT_EQ(header->width, 64u);
        EXPECT_EQ(header->height, 48u);
        EXPECT_EQ(header->components, 4u);
        const auto decoded = DecodeJpeg2000(stream, 64);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->width, 64u);
        EXPECT_EQ(decoded->height, 48u);
        EXPECT_EQ(decoded->rgba, rgba);
        // The larger side decides.
        EXPECT_FALSE(DecodeJpeg2000(stream, 63).has_value());
        // A stream cut short does not decode.
        EXPECT_FALSE(DecodeJpeg2000(Bytes(stream.begin(), stream.end() - 2), 64).has_value());
    }
}

TEST(Jpeg2000Decoding, LossyStreamsComeCloseToTheirPixels) {
    const Bytes rgba = Gradient(128);
    const Bytes stream = EncodeJpeg2000(rgba, 128, 128, Jpeg2000Container::kJp2File, Jpeg2000Quality::kLossy);
    ASSERT_FALSE(stream.empty());
    EXPECT_LT(stream.size(), rgba.size() / 8) << "the encoder's default rate";
    const auto decoded = DecodeJpeg2000(stream, 128);
    ASSERT_TRUE(decoded.has_value());
    ASSERT_EQ(decoded->rgba.size(), rgba.size());
    int worst = 0;
    for (std::size_t i = 0; i < rgba.size(); ++i) worst = std::max(worst, std::abs(decoded->rgba[i] - rgba[i]));
    EXPECT_LE(worst, 8);
}

}  // namespace
}  // namespace gw::platform::mac
