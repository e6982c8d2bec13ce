// Every PNG stream of one save: the 256 and 512 elements of an icns file, the
// 256 x 256 images of a compressed icon file and the PNG files. libpng decodes
// each to the pixels it was made from, and none is larger than libpng's own
// stream of those pixels with its default settings (zlib's default level).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine_groups.hpp"
#include "glyphwright/documents/SaveContext.hpp"
#include "glyphwright/documents/images/ImageWriters.hpp"
#include "glyphwright/documents/mac/MacICNS.hpp"
#include "glyphwright/documents/windows/WinICO.hpp"
#include "glyphwright/engine/IMPixels.h"
#include "glyphwright/engine/IMResourceGroup.h"
#include "glyphwright/testing/libpng_reference.hpp"
#include "glyphwright/testing/temporary_folder.hpp"
#include "writer_environment.hpp"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using gw::documents::WriteMacICNS;
using gw::documents::WritePNG;
using gw::documents::WriteWinICO;

std::uint32_t Be32(const Bytes& b, std::size_t at) {
    return std::uint32_t{b.at(at)} << 24 | b.at(at + 1) << 16 | b.at(at + 2) << 8 | b.at(at + 3);
}
std::uint32_t Le16(const Bytes& b, std::size_t at) { return b.at(at) | b.at(at + 1) << 8; }
std::uint32_t Le32(const Bytes& b, std::size_t at) { return Le16(b, at) | Le16(b, at + 2) << 16; }
Bytes Slice(const Bytes& b, std::size_t at, std::size_t size) {
    return Bytes(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + size));
}

struct Stream {
    std::string where;
    Bytes png;
    Bytes expected;  // the RGBA pixels it was made from
};

// Checks one stream: its pixels, its colour type and its size against libpng's.
void ExpectDecodedAndNoLarger(const Stream& stream, bool alpha) {
    SCOPED_TRACE(stream.where);
    ASSERT_GE(stream.png.size(), 26u);
    EXPECT_EQ(Be32(stream.png, 0), 0x89504E47u);
    EXPECT_EQ(stream.png[25], alpha ? 6 : 2) << "colour type";
    const std::uint32_t width = Be32(stream.png, 16);
    const std::uint32_t height = Be32(stream.png, 20);
    EXPECT_EQ(gw::testing::DecodePngWithLibpng(stream.png), stream.expected);
    const Bytes reference = gw::testing::LibpngDefaultPng(stream.expected, width, height, alpha);
    ASSERT_FALSE(reference.empty());
    EXPECT_LE(stream.png.size(), reference.size()) << "libpng's stream of the same pixels";
}

Bytes SlotPixels(IMResourceGroup* group) {
    const std::uint8_t* pixels = IMResourcePixels(group, kIMDepth32Bit);
    return Bytes(pixels, pixels + IMResourceGroupPixelsSize(group));
}

TEST(PngStreams, EverySavedStreamHoldsItsPixelsAndIsNoLargerThanLibpngsAtTheDefaultLevel) {
    gw::testing::WriterEnvironment environment;
    environment.Set("WindowsCompressPNG", true);
    environment.Set("WindowsSaveBoth", false);
    environment.Set("FilesIgnoreResources", false);
    environment.Set("WindowsAlphaThreshold", 0.5);
    Bytes opaque = gw::testing::Artwork(512, 512);
    for (std::size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
    const BQResourceContentArray document{gw::testing::MakeContent(256, 256, {0, 1, 2, 3}),
                                          gw::testing::MakeContent(512, 512, {3}, 0, &opaque)};
    IMResourceGroup* translucent = document[0]->groupId();
    IMResourceGroup* large = document[1]->groupId();

    const gw::testing::TemporaryFolder folder("gw-png-streams");
    const std::string stem = (folder / "icon").string();
    {
        const gw::documents::SaveContext save;
        ASSERT_EQ(WriteMacICNS(stem + ".icns", document), 0);
        ASSERT_EQ(WriteWinICO(stem + ".ico", document), 0);
        ASSERT_EQ(WritePNG(stem + "_%dx%d.png", document), 0);
    }

    // The icns file: 'ic08' of the translucent artwork, 'ic09' of the opaque one.
    const Bytes icns = gw::testing::ReadFileBytes(stem + ".icns");
    int elements = 0;
    for (std::size_t at = 8; at + 8 <= icns.size(); at += Be32(icns, at + 4)) {
        ASSERT_GE(Be32(icns, at + 4), 8u);
        const std::string type(icns.begin() + static_cast<std::ptrdiff_t>(at),
                               icns.begin() + static_cast<std::ptrdiff_t>(at) + 4);
        const Bytes data = Slice(icns, at + 8, Be32(icns, at + 4) - 8);
        if (type == "ic08") ExpectDecodedAndNoLarger({"ic08", data, SlotPixels(translucent)}, true), ++elements;
        if (type == "ic09") ExpectDecodedAndNoLarger({"ic09", data, SlotPixels(large)}, false), ++elements;
    }
    EXPECT_EQ(elements, 2);

    // The icon file: the four images of the 256 x 256 group, always RGBA.
    const Bytes ico = gw::testing::ReadFileBytes(stem + ".ico");
    int pngImages = 0;
    for (std::uint32_t i = 0; i < Le16(ico, 4); ++i) {
        const std::size_t entry = 6 + 16 * std::size_t{i};
        const Bytes data = Slice(ico, Le32(ico, entry + 12), Le32(ico, entry + 8));
        if (Be32(data, 0) != 0x89504E47u) continue;
        const std::uint32_t bitCount = Le16(ico, entry + 6);
        const std::int32_t depth = bitCount == 1 ? 0 : bitCount == 4 ? 1 : bitCount == 8 ? 2 : 3;
        Bytes expected = SlotPixels(translucent);
        if (depth != kIMDepth32Bit) {
            ASSERT_EQ(IMMapPixels(translucent, depth, expected.data(), 127), 0);
        }
        ExpectDecodedAndNoLarger({std::to_string(bitCount) + "-bit icon image", data, expected}, true);
        ++pngImages;
    }
    EXPECT_EQ(pngImages, 4);

    // The PNG files: RGB for the opaque image.
    ExpectDecodedAndNoLarger({"256 file", gw::testing::ReadFileBytes(stem + "_256x256.png"), SlotPixels(translucent)},
                             true);
    ExpectDecodedAndNoLarger({"512 file", gw::testing::ReadFileBytes(stem + "_512x512.png"), SlotPixels(large)}, false);
}

}  // namespace
