// ICO files as other programs write them, opened by the editor's reader and
// by Glyphscope's decoder: PNG at every size (PIL writes 16, 32, 48 and 256
// all as PNG), PNG next to DIB images, and PNG entries whose size bytes
// disagree with the stream. Both must see every image with its pixels.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "external_tools.hpp"
#include "glyphwright/documents/windows/WinICO.hpp"
#include "glyphwright/engine/IconEngine.h"
#include "glyphwright/platform/mac/png_codec.hpp"
#include "glyphwright/testing/temporary_folder.hpp"
#include "glyphwright/viewer/image_rep_registry.hpp"
#include "writer_environment.hpp"

namespace gw::interop {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Rgba = std::array<std::uint8_t, 4>;

// The pattern write_ico_with_pil.py draws: opaque but for one clear pixel,
// so that the viewer's premultiplied pixels equal these and PNG encoders keep
// the alpha channel.
Rgba Pattern(int size, int x, int y) {
    if (x == 1 && y == 0) return {0, 0, 0, 0};
    return {static_cast<std::uint8_t>((37 * x + size) % 256), static_cast<std::uint8_t>((53 * y) % 256),
            static_cast<std::uint8_t>((x * y + 11) % 256), 255};
}

Bytes PatternRgba(int size) {
    Bytes rgba;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Rgba p = Pattern(size, x, y);
            rgba.insert(rgba.end(), p.begin(), p.end());
        }
    }
    return rgba;
}

void PutU16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutU32(Bytes& out, std::uint32_t v) {
    PutU16(out, v & 0xffff);
    PutU16(out, v >> 16);
}

// A 32-bit DIB of the pattern: 40-byte header, BGRA rows bottom row first,
// then mask rows of zero (all opaque).
Bytes PatternDib(int size) {
    Bytes out;
    PutU32(out, 40);
    PutU32(out, static_cast<std::uint32_t>(size));
    PutU32(out, static_cast<std::uint32_t>(2 * size));
    PutU16(out, 1);
    PutU16(out, 32);
    out.resize(40, 0);
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x) {
            const Rgba p = Pattern(size, x, y);
            out.insert(out.end(), {p[2], p[1], p[0], p[3]});
        }
    }
    out.resize(out.size() + static_cast<std::size_t>(size) * ((size + 31) / 32) * 4, 0);
    return out;
}

struct Entry {
    int size;               // the image's own size
    std::uint8_t sizeByte;  // what the directory says (width and height alike)
    bool png;
};

// Header, directory (planes 1, bit count 32) and image data, byte by byte.
Bytes IcoFile(const std::vector<Entry>& entries) {
    std::vector<Bytes> images;
    for (const Entry& entry : entries) {
        images.push_back(
            entry.png ? gw::platform::mac::EncodeIcnsElementPng(PatternRgba(entry.size), entry.size, entry.size).value()
                      : PatternDib(entry.size));
    }
    Bytes out;
    PutU16(out, 0);
    PutU16(out, 1);
    PutU16(out, static_cast<std::uint32_t>(entries.size()));
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        out.insert(out.end(), {entries[i].sizeByte, entries[i].sizeByte, 0, 0});
        PutU16(out, 1);
        PutU16(out, 32);
        PutU32(out, static_cast<std::uint32_t>(images[i].size()));
        PutU32(out, offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const Bytes& image : images) out.insert(out.end(), image.begin(), image.end());
    return out;
}

struct Case {
    const char* name;
    std::vector<Entry> entries;
    bool byPil = false;  // written by PIL when it is present, else byte by byte
};

const Case kCases[] = {
    {"all PNG at 16, 32, 48 and 256", {{16, 16, true}, {32, 32, true}, {48, 48, true}, {256, 0, true}}, true},
    {"PNG and DIB mixed", {{16, 16, false}, {32, 32, true}, {48, 48, false}, {256, 0, true}}},
    // The stream's own size counts: bytes of another size, of 0, and of 200
    // (above 128, where a 128 x 128 PNG entry has 128).
    {"size bytes disagree with the PNG", {{24, 16, true}, {20, 0, true}, {40, 200, true}, {128, 128, true}}},
};

class IcoOfOtherPrograms : public ::testing::Test {
protected:
    void SetUp() override {
        environment.Set("FilesUnknownType", gw::platform::Value(std::int64_t{1}));
        gw::viewer::registerViewerImageReps(registry);
    }

    fs::path Write(const Case& c) {
        const fs::path path = folder / (std::string("case") + std::to_string(written++) + ".ico");
        if (c.byPil) {
            if (const auto python = PythonWithPIL()) {
                std::vector<std::string> arguments{GW_INTEROP_ICO_WRITER, path.string()};
                for (const Entry& entry : c.entries) arguments.push_back(std::to_string(entry.size));
                const ProgramRun run = RunProgram(*python, arguments);
                EXPECT_EQ(run.exitStatus, 0) << run.output;
                return path;
            }
        }
        folder.write(path.filename().string(), IcoFile(c.entries));
        return path;
    }

    gw::testing::TemporaryFolder folder{"gw-interop-ico-others"};
    gw::testing::WriterEnvironment environment;
    gw::viewer::ImageRepRegistry registry;
    int written = 0;
};

// Corners, the clear pixel and an inner pixel of each image.
std::vector<std::array<int, 2>> Probes(int size) {
    return {{0, 0}, {1, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}, {size / 2, size / 3}};
}

TEST_F(IcoOfOtherPrograms, TheEditorsReaderTakesEveryImage) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const fs::path path = Write(c);
        BQResourceContentArray document;
        bool changed = false;
        ASSERT_EQ(documents::ReadWinICO(path.string(), document, &changed), 0);
        EXPECT_TRUE(changed);
        for (const auto& alert : environment.Alerts()) ADD_FAILURE() << "alert " << alert.key;
        ASSERT_EQ(document.size(), c.entries.size());
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            const int size = c.entries[i].size;
            SCOPED_TRACE(size);
            IMResourceGroup* group = document[i]->groupId();
            EXPECT_EQ(IMResourceGroupWidth(group), size);
            EXPECT_EQ(IMResourceGroupHeight(group), size);
            ASSERT_TRUE(IMResourceIsValid(group, kIMDepth32Bit));
            const std::uint8_t* pixels = IMResourcePixels(group, kIMDepth32Bit);
            ASSERT_NE(pixels, nullptr);
            for (const auto& [x, y] : Probes(size)) {
                const std::uint8_t* p = pixels + (static_cast<std::size_t>(y) * size + x) * 4;
                EXPECT_EQ((Rgba{p[0], p[1], p[2], p[3]}), Pattern(size, x, y)) << x << ", " << y;
            }
        }
    }
}

TEST_F(IcoOfOtherPrograms, GlyphscopeListsEveryImage) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto image = registry.imageWithContentsOfFile(Write(c));
        ASSERT_TRUE(image.has_value());
        ASSERT_EQ(image->representations.size(), c.entries.size());
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            const int size = c.entries[i].size;
            SCOPED_TRACE(size);
            const gw::viewer::BitmapRep& rep = image->representations[i];
            EXPECT_EQ(rep.pixelsWide, size);
            EXPECT_EQ(rep.pixelsHigh, size);
            // Only DIB images carry their stored depth.
            if (c.entries[i].png) {
                EXPECT_FALSE(rep.property(gw::viewer::kXPIconImageDepth).has_value());
            } else {
                EXPECT_EQ(rep.property(gw::viewer::kXPIconImageDepth), 32);
            }
            for (const auto& [x, y] : Probes(size)) {
                const std::uint8_t* p = rep.pixel(x, y);
                EXPECT_EQ((Rgba{p[0], p[1], p[2], p[3]}), Pattern(size, x, y)) << x << ", " << y;
            }
        }
    }
}

}  // namespace
}  // namespace gw::interop
