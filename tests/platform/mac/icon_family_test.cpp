/*
 * Tests IconFamily, an in-memory icns family: an 'icns' header with a big-endian total length,
 * then elements each made of a four-character type, a big-endian length that counts its own 8-byte
 * header, and data. SetData turns raw pixels into an element's stored form (per-channel packing
 * for the 24-bit types, PNG for 'ic08') and GetData turns any accepted stored form back into raw
 * pixels, while SetElement stores bytes as given. Parse reads a family from bytes and Bytes writes
 * one out, so most tests check a round trip through both. The helpers write headers byte by byte,
 * with lengths as given, so tests can build damaged and hostile files.
 */
#include "glyphwright/platform/mac/icon_family.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "glyphwright/platform/byte_order.hpp"
#include "glyphwright/platform/mac/png_codec.hpp"
#include "glyphwright/testing/jpeg2000_streams.hpp"

namespace gw::platform::mac {
namespace {
using platform::AppendU32BE;
using platform::ReadU32BE;

// Narrows each int to a byte, so expected data can mix characters and hex values.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<std::uint8_t> out;
    for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

// The length word is written as given rather than worked out from data, which lets tests declare
// lengths that lie.
void AppendElement(std::vector<std::uint8_t>& out, const char (&type)[5], std::uint32_t length,
                   const std::vector<std::uint8_t>& data) {
    AppendU32BE(out, FourCC(type));
    AppendU32BE(out, length);
    out.insert(out.end(), data.begin(), data.end());
}

// The declared total is likewise free, so it may be too small or reach past the body.
std::vector<std::uint8_t> Family(std::uint32_t declared, const std::vector<std::uint8_t>& body) {
    std::vector<std::uint8_t> out;
    AppendU32BE(out, FourCC("icns"));
    AppendU32BE(out, declared);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// 0, R, G, B per pixel with a gradient, alpha-free.
std::vector<std::uint8_t> Gradient(std::size_t size) {
    std::vector<std::uint8_t> pixels(size * size * 4, 0);
    for (std::size_t y = 0; y < size; ++y) {
        for (std::size_t x = 0; x < size; ++x) {
            std::uint8_t* p = &pixels[(y * size + x) * 4];
            // The divisor is size - 1, so size must be at least 2; the blue byte switches between
            // 200 and 30 every four columns, giving the packer both runs and breaks.
            p[1] = static_cast<std::uint8_t>(x * 255 / (size - 1));
            p[2] = static_cast<std::uint8_t>(y * 255 / (size - 1));
            p[3] = static_cast<std::uint8_t>((x / 4) % 2 ? 200 : 30);
        }
    }
    return pixels;
}

TEST(IconFamily, NewFamilyIsAnEmptyBlockUntilItsFirstElement) {
    IconFamily family;
    // A family with no elements writes no bytes at all, not even an 8-byte header.
    EXPECT_TRUE(family.Empty());
    EXPECT_TRUE(family.Bytes().empty());
    ASSERT_EQ(family.SetData(FourCC("ICN#"), std::vector<std::uint8_t>(256, 0xAA)), noErr);
    auto bytes = family.Bytes();
    // 8 bytes of family header, 8 of element header and 256 of data: the family length 272 counts
    // its own header, and the element length 264 counts its own.
    ASSERT_EQ(bytes.size(), 8u + 8u + 256u);
    EXPECT_EQ(ReadU32BE(bytes, 0), FourCC("icns"));
    EXPECT_EQ(ReadU32BE(bytes, 4), 272u);
    EXPECT_EQ(ReadU32BE(bytes, 8), FourCC("ICN#"));
    EXPECT_EQ(ReadU32BE(bytes, 12), 264u);
}

TEST(IconFamily, StoresTwentyFourBitElementsPackedPerChannel) {
    // A uniform 16 x 16 image: per channel one run of 130 and one of 126.
    std::vector<std::uint8_t> raw;
    for (int i = 0; i < 256; ++i) raw.insert(raw.end(), {0, 0x11, 0x22, 0x33});
    IconFamily family;
    ASSERT_EQ(family.SetData(FourCC("is32"), raw), noErr);
    // Each channel of the 256 pixels packs as a run of 130 (0xFF, 130 + 125) followed by a run of
    // 126 (0xFB, 126 + 125).
    EXPECT_EQ(family.Find(FourCC("is32"))->data,
              Bytes({0xFF, 0x11, 0xFB, 0x11, 0xFF, 0x22, 0xFB, 0x22, 0xFF, 0x33, 0xFB, 0x33}));

    std::vector<std::uint8_t> big(128 * 128 * 4, 0);
    ASSERT_EQ(family.SetData(FourCC("it32"), big), noErr);
    const auto& it32 = family.Find(FourCC("it32"))->data;
    ASSERT_GE(it32.size(), 4u);
    // it32 data begins with four zero bytes before the packed channels.
    EXPECT_EQ(ReadU32BE(it32, 0), 0u) << "it32 starts with four zero bytes";

    std::vector<std::uint8_t> back;
    ASSERT_EQ(family.GetData(FourCC("is32"), back), noErr);
    EXPECT_EQ(back, raw);
    ASSERT_EQ(family.GetData(FourCC("it32"), back), noErr);
    EXPECT_EQ(back, big);

    // Without its prefix, from a writer that left it out.
    auto prefixless = std::vector<std::uint8_t>(it32.begin() + 4, it32.end());
    // SetElement stores the bytes untouched, so GetData has to read it32 both with and without the
    // four-byte prefix.
    family.SetElement(FourCC("it32"), prefixless);
    ASSERT_EQ(family.GetData(FourCC("it32"), back), noErr);
    EXPECT_EQ(back, big);
}

TEST(IconFamily, RawFormsRoundTripForEveryElementKind) {
    struct Case {
        const char* type;
        std::size_t bytes;
    };
    // Byte counts per type: where a count equals side * side * 4 for the type's IconElementSize
    // the data is 0RGB pixels; the others are filled with a repeating byte pattern.
    const Case cases[] = {{"ics#", 64},   {"icl4", 512},   {"icl8", 1024}, {"is32", 1024},  {"il32", 4096},
                          {"ih32", 9216}, {"it32", 65536}, {"l8mk", 1024}, {"ic08", 262144}};
    for (const auto& c : cases) {
        const std::size_t size = IconElementSize(FourCC(c.type));
        std::vector<std::uint8_t> raw(c.bytes);
        if (c.bytes == size * size * 4) {
            raw = Gradient(size);
            if (std::string(c.type) == "ic08") {
                // ic08 gets a varied first byte, so its round trip through PNG also checks that
                // byte, while the other pixel types keep it at 0.
                for (std::size_t i = 0; i < raw.size(); i += 4) raw[i] = static_cast<std::uint8_t>(i / 4 % 256);
            }
        } else {
            for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<std::uint8_t>(i * 7);
        }
        IconFamily family;
        ASSERT_EQ(family.SetData(FourCC(c.type), raw), noErr) << c.type;
        // The round trip goes through Bytes and Parse, not only through the in-memory element.
        auto reparsed = IconFamily::Parse(family.Bytes());
        ASSERT_TRUE(reparsed.has_value()) << c.type;
        std::vector<std::uint8_t> back;
        ASSERT_EQ(reparsed->GetData(FourCC(c.type), back), noErr) << c.type;
        EXPECT_EQ(back, raw) << c.type;
    }
}

TEST(IconFamily, PngElementsHoldAPngStream) {
    auto argb = Gradient(256);
    // Every first byte is set to 0xFF before storing as ic08.
    for (std::size_t i = 0; i < argb.size(); i += 4) argb[i] = 0xFF;
    IconFamily family;
    ASSERT_EQ(family.SetData(FourCC("ic08"), argb), noErr);
    const auto& stored = family.Find(FourCC("ic08"))->data;
    EXPECT_TRUE(HasPngSignature(stored));
    auto dimensions = PngDimensions(stored);
    ASSERT_TRUE(dimensions.has_value());
    EXPECT_EQ(dimensions->first, 256u);
}

// An opaque top-left pixel of colour 4F FF 51 starts like a JPEG 2000 codestream.
TEST(IconFamily, PixelsThatStartLikeJpeg2000AreStillPixels) {
    auto argb = Gradient(256);
    // Overwrites the first pixel with FF 4F FF 51; SetData must still encode PNG, and GetData must
    // return the same pixels.
    const std::uint8_t codestream[] = {0xFF, 0x4F, 0xFF, 0x51};
    std::copy(std::begin(codestream), std::end(codestream), argb.begin());
    IconFamily family;
    ASSERT_EQ(family.SetData(FourCC("ic08"), argb), noErr);
    EXPECT_TRUE(HasPngSignature(family.Find(FourCC("ic08"))->data));
    std::vector<std::uint8_t> back;
    ASSERT_EQ(family.GetData(FourCC("ic08"), back), noErr);
    EXPECT_EQ(back, argb);

    // Stored unencoded by another program: read as the pixels they are.
    family.SetElement(FourCC("ic08"), argb);
    ASSERT_EQ(family.GetData(FourCC("ic08"), back), noErr);
    EXPECT_EQ(back, argb);
}

TEST(IconFamily, RefusesRawDataOfTheWrongSize) {
    IconFamily family;
    // 100 bytes is not a valid raw size for either type; both calls return paramErr and leave the
    // family empty.
    EXPECT_EQ(family.SetData(FourCC("il32"), std::vector<std::uint8_t>(100)), paramErr);
    EXPECT_EQ(family.SetData(FourCC("ic09"), std::vector<std::uint8_t>(100)), paramErr);
    EXPECT_TRUE(family.Empty());
}

TEST(IconFamily, AcceptsUnpackedTwentyFourBitData) {
    auto raw = Gradient(16);
    std::vector<std::uint8_t> body;
    // The is32 element holds 1024 bytes of unpacked 0RGB with a length of 8 + 1024, and GetData
    // must return them unchanged.
    AppendElement(body, "is32", 8 + static_cast<std::uint32_t>(raw.size()), raw);
    auto family = IconFamily::Parse(Family(8 + static_cast<std::uint32_t>(body.size()), body));
    ASSERT_TRUE(family.has_value());
    std::vector<std::uint8_t> back;
    ASSERT_EQ(family->GetData(FourCC("is32"), back), noErr);
    EXPECT_EQ(back, raw);
}

TEST(IconFamily, SetReplacesAnElementOfTheSameType) {
    IconFamily family;
    family.SetData(FourCC("icl8"), std::vector<std::uint8_t>(1024, 1));
    family.SetData(FourCC("l8mk"), std::vector<std::uint8_t>(1024, 2));
    // Setting icl8 again replaces its data in place: two elements remain and icl8 keeps position
    // 0.
    family.SetData(FourCC("icl8"), std::vector<std::uint8_t>(1024, 3));
    ASSERT_EQ(family.Elements().size(), 2u);
    EXPECT_EQ(family.Elements()[0].type, FourCC("icl8"));
    EXPECT_EQ(family.Elements()[0].data[0], 3);
    std::vector<std::uint8_t> none;
    // A type the family lacks gives noSuchIconErr.
    EXPECT_EQ(family.GetData(FourCC("ics8"), none), noSuchIconErr);
}

TEST(IconFamily, VariantFamilyNestsUnderItsOwnType) {
    IconFamily variant;
    variant.SetData(FourCC("ICN#"), std::vector<std::uint8_t>(256, 0x0F));
    IconFamily family;
    family.SetVariant(kOpenDropVariant, variant);
    const auto* element = family.Find(kOpenDropVariant);
    ASSERT_NE(element, nullptr);
    // The variant's data is a whole family whose header carries the variant type in place of
    // 'icns', with a length word equal to the data's size.
    EXPECT_EQ(ReadU32BE(element->data, 0), kOpenDropVariant) << "nested family starts with 'odrp'";
    EXPECT_EQ(ReadU32BE(element->data, 4), element->data.size());

    auto reparsed = IconFamily::Parse(family.Bytes());
    ASSERT_TRUE(reparsed.has_value());
    auto back = reparsed->Variant(kOpenDropVariant);
    ASSERT_TRUE(back.has_value());
    std::vector<std::uint8_t> data;
    ASSERT_EQ(back->GetData(FourCC("ICN#"), data), noErr);
    EXPECT_EQ(data, std::vector<std::uint8_t>(256, 0x0F));
    // Asking for a variant type the family lacks gives no family.
    EXPECT_FALSE(reparsed->Variant(FourCC("over")).has_value());
}

TEST(IconFamily, HostileFilesNeverReadOutsideTheirData) {
    const auto icl8 = std::vector<std::uint8_t>(16, 1);
    std::vector<std::uint8_t> good;
    // A well-formed element: length 24 is 8 header bytes plus 16 data bytes.
    AppendElement(good, "icl8", 24, icl8);

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool parses;
        std::size_t elements;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, false, 0});
    cases.push_back({"short header", Bytes({'i', 'c', 'n', 's', 0, 0}), false, 0});
    cases.push_back({"wrong magic", Bytes({'i', 'c', 'n', 'x', 0, 0, 0, 8}), false, 0});
    // A total below 8 cannot cover its own header, so the file is refused; a header of exactly 8
    // parses with no elements.
    cases.push_back({"declared length below 8", Family(7, good), false, 0});
    cases.push_back({"header only", Family(8, {}), true, 0});
    // 5000 reaches past the bytes, so the walk is bounded by the data actually present and still
    // finds the element.
    cases.push_back({"declared length past the data is clamped", Family(5000, good), true, 1});
    // A total of 20 leaves 12 body bytes, too few for the 24-byte element, so nothing is kept.
    cases.push_back({"declared length cuts the element", Family(20, good), true, 0});
    {
        std::vector<std::uint8_t> body = good;
        // Length 7 cannot cover the element's header; the walk stops there and never reaches the
        // il32 element behind it.
        AppendElement(body, "ics8", 7, {});
        AppendElement(body, "il32", 8, {});
        cases.push_back({"element length below 8 ends the walk", Family(8 + body.size(), body), true, 1});
    }
    {
        std::vector<std::uint8_t> body = good;
        // A length far past the family's end stops the walk instead of reading on.
        AppendElement(body, "ics8", 0xFFFFFFF0u, {1, 2, 3});
        cases.push_back({"element past its parent ends the walk", Family(8 + body.size(), body), true, 1});
    }
    {
        std::vector<std::uint8_t> body = good;
        // Three bytes are too few for an element header and are skipped.
        body.insert(body.end(), {'i', 'c', 's'});
        cases.push_back({"trailing partial header is ignored", Family(8 + body.size(), body), true, 1});
    }
    for (const auto& c : cases) {
        auto family = IconFamily::Parse(c.bytes);
        ASSERT_EQ(family.has_value(), c.parses) << c.name;
        if (family) {
            EXPECT_EQ(family->Elements().size(), c.elements) << c.name;
        }
    }
}

TEST(IconFamily, ElementsPastTheCapEndTheWalk) {
    // Empty elements, each of a type of its own: the file that made every
    // lookup by type walk the whole family.
    const auto body = [](std::size_t distinct, std::size_t repeatsOfTheFirst) {
        std::vector<std::uint8_t> out;
        for (std::size_t i = 0; i < distinct; ++i) {
            if (i == 1) {
                // Repeats of the first type go right after it; the test expects a type already
                // kept to add neither to Elements nor to the count against the cap.
                for (std::size_t r = 0; r < repeatsOfTheFirst; ++r) AppendElement(out, "A\0\0\0", 8, {});
            }
            // Each element is a bare 8-byte header of its own type, 0x41000000 plus its index.
            AppendU32BE(out, 0x41000000u + static_cast<std::uint32_t>(i));
            AppendU32BE(out, 8);
        }
        return out;
    };
    // Pins the cap that the kept counts in the cases rely on.
    static_assert(kMaxIconFamilyElements == 1024);
    const struct {
        const char* name;
        std::size_t distinct;
        std::size_t repeats;
        std::size_t kept;
    } cases[] = {
        {"one below the cap", 1023, 0, 1023},
        {"at the cap", 1024, 0, 1024},
        {"one past the cap", 1025, 0, 1024},
        {"repeated types are not counted", 1024, 3000, 1024},
        {"the 800 KB file of 100,000 elements", 100000, 0, 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> elements = body(c.distinct, c.repeats);
        const auto family = IconFamily::Parse(Family(static_cast<std::uint32_t>(8 + elements.size()), elements));
        ASSERT_TRUE(family.has_value());
        ASSERT_EQ(family->Elements().size(), c.kept);
        // What is kept is the first elements in file order, so the last kept type is 0x41000000 +
        // kept - 1.
        EXPECT_EQ(family->Elements().front().type, 0x41000000u);
        EXPECT_EQ(family->Elements().back().type, 0x41000000u + c.kept - 1);
        // What is kept writes back whole.
        EXPECT_EQ(IconFamily::Parse(family->Bytes())->Elements().size(), c.kept);
    }
}

TEST(IconFamily, Jpeg2000ElementsOfTheirSizeDecodeToTheirPixels) {
    std::vector<std::uint8_t> rgba(256 * 256 * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 7 / 5);
    std::vector<std::uint8_t> argb(rgba.size());
    // Reorders the encoder's RGBA input into the 0RGB-style layout that GetData returns, with
    // alpha first.
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        argb[i] = rgba[i + 3];
        argb[i + 1] = rgba[i];
        argb[i + 2] = rgba[i + 1];
        argb[i + 3] = rgba[i + 2];
    }
    using gw::testing::Jpeg2000Container;
    for (const auto container : {Jpeg2000Container::kJp2File, Jpeg2000Container::kCodestream}) {
        const auto stream = gw::testing::EncodeJpeg2000(rgba, 256, 256, container);
        ASSERT_FALSE(stream.empty());
        IconFamily family;
        family.SetElement(FourCC("ic08"), stream);
        // Per the case's own note, ic09 is not of the stream's 256 size, and GetData refuses it
        // with paramErr instead of returning pixels of another size.
        family.SetElement(FourCC("ic09"), stream);  // not of its size
        std::vector<std::uint8_t> raw;
        ASSERT_EQ(family.GetData(FourCC("ic08"), raw), noErr);
        EXPECT_EQ(raw, argb);
        EXPECT_EQ(family.GetData(FourCC("ic09"), raw), paramErr);
        // Given as raw data, a stream is stored as it is.
        ASSERT_EQ(family.SetData(FourCC("ic08"), stream), noErr);
        EXPECT_EQ(family.Find(FourCC("ic08"))->data, stream);
    }
}

TEST(IconFamily, DamagedVariantFamiliesAreRefusedOrCut) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> nested;
        std::size_t elements;  // 0: no variant
    };
    std::vector<std::uint8_t> twoElements;
    AppendU32BE(twoElements, FourCC("odrp"));
    // The nested length 44 covers its header, the icl8 element and the il32 header plus 4 bytes,
    // but il32 claims 500, so only icl8 survives.
    AppendU32BE(twoElements, 8 + 24 + 8 + 4);
    AppendElement(twoElements, "icl8", 24, std::vector<std::uint8_t>(16, 1));
    AppendElement(twoElements, "il32", 500, {1, 2, 3, 4});
    const std::vector<Case> cases = {
        {"garbage", Bytes({1, 2, 3}), 0},
        {"header only", Bytes({'o', 'd', 'r', 'p', 0, 0, 0, 8}), 0},
        {"second element reaches past the variant", twoElements, 1},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> body;
        AppendElement(body, "odrp", 8 + static_cast<std::uint32_t>(c.nested.size()), c.nested);
        auto family = IconFamily::Parse(Family(8 + static_cast<std::uint32_t>(body.size()), body));
        ASSERT_TRUE(family.has_value()) << c.name;
        auto variant = family->Variant(kOpenDropVariant);
        // Garbage and a header with no elements both give no variant at all, not an empty one.
        EXPECT_EQ(variant.has_value(), c.elements > 0) << c.name;
        if (variant) {
            EXPECT_EQ(variant->Elements().size(), c.elements) << c.name;
        }
    }
}

TEST(IconFamily, DamagedElementDataGivesAnErrorNotGarbage) {
    struct Case {
        const char* name;
        const char (&type)[5];
        std::vector<std::uint8_t> data;
    };
    // A PNG signature and an IHDR chunk cut short after its size fields, with no image data.
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D',
                                     'R',  0,   0,   1,   0,    0,    0,    1,    0, 8, 6, 0,  0,   0};
    const Case cases[] = {
        {"packed stream ends early", "il32", {0x80, 1}},
        {"truncated png", "ic08", png},
        {"jpeg 2000 cut in its header", "ic09", {0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A, 0}},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> body;
        AppendElement(body, c.type, 8 + static_cast<std::uint32_t>(c.data.size()), c.data);
        auto family = IconFamily::Parse(Family(8 + static_cast<std::uint32_t>(body.size()), body));
        ASSERT_TRUE(family.has_value()) << c.name;
        std::vector<std::uint8_t> raw;
        // Each damaged stream parses as a family but GetData returns paramErr rather than partial
        // pixels.
        EXPECT_EQ(family->GetData(FourCC(c.type), raw), paramErr) << c.name;
    }
}

// Another program's icns decoder reads what we write.
TEST(IconFamily, IndependentDecoderReadsOurFile) {
    // The test needs python3 with PIL's icns reader and is skipped when that import fails.
    if (std::system("/usr/bin/python3 -c 'import PIL.IcnsImagePlugin' >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "python3 with PIL is not installed";
    }
    IconFamily family;
    auto small = Gradient(32);
    ASSERT_EQ(family.SetData(FourCC("il32"), small), noErr);
    // A full 0xFF mask, so PIL should report opaque pixels for the 32-pixel image.
    ASSERT_EQ(family.SetData(FourCC("l8mk"), std::vector<std::uint8_t>(32 * 32, 0xFF)), noErr);
    auto large = Gradient(256);
    // A first byte of 0x80 on every pixel of ic08, so the decoded alpha is checked too.
    for (std::size_t i = 0; i < large.size(); i += 4) large[i] = 0x80;
    ASSERT_EQ(family.SetData(FourCC("ic08"), large), noErr);

    // The process id in the folder name keeps concurrent runs apart.
    const auto folder = std::filesystem::temp_directory_path() / ("gw-icns-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto file = folder / "test.icns";
    {
        auto bytes = family.Bytes();
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const auto report = folder / "report.txt";
    // For each size the script asks PIL for that image by setting size before load, then writes
    // the size and the RGBA of pixel (9, 5).
    const std::string script =
        "from PIL import Image\n"
        "import sys\n"
        "out = open(sys.argv[2], 'w')\n"
        "for size in ((32, 32, 1), (256, 256, 1)):\n"
        "    im = Image.open(sys.argv[1])\n"
        "    im.size = size\n"
        "    im.load()\n"
        "    px = im.convert('RGBA').getpixel((9, 5))\n"
        "    out.write('%d %d %d %d %d\\n' % ((im.size[0],) + px))\n";
    const auto scriptFile = folder / "decode.py";
    std::ofstream(scriptFile) << script;
    const std::string command =
        "/usr/bin/python3 '" + scriptFile.string() + "' '" + file.string() + "' '" + report.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(report);
    int size, r, g, b, a;
    ASSERT_TRUE(in >> size >> r >> g >> b >> a);
    EXPECT_EQ(size, 32);
    // (5 * 32 + 9) * 4 is column 9 of row 5, where PIL's getpixel((9, 5)) looks.
    const std::uint8_t* p32 = &small[(5 * 32 + 9) * 4];
    EXPECT_EQ(std::vector<int>({r, g, b, a}), std::vector<int>({p32[1], p32[2], p32[3], 255}));
    ASSERT_TRUE(in >> size >> r >> g >> b >> a);
    EXPECT_EQ(size, 256);
    const std::uint8_t* p256 = &large[(5 * 256 + 9) * 4];
    EXPECT_EQ(std::vector<int>({r, g, b, a}), std::vector<int>({p256[1], p256[2], p256[3], 0x80}));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace gw::platform::mac
