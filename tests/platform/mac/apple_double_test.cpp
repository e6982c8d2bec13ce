/*
 * Tests AppleDouble parsing and writing. The hand-built sidecars are big-endian: magic, version
 * and 16 filler bytes, a 16-bit entry count, then 12-byte descriptors of id, offset and length,
 * then the entry data. The tests check byte-for-byte round trips, that Set replaces an entry and
 * orders Finder info first, that corrupt or truncated headers are refused, and that all entries
 * together may hold no more bytes than the file.
 */
#include "glyphwright/platform/mac/apple_double.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "glyphwright/platform/byte_order.hpp"

namespace gw::platform::mac {
namespace {
using platform::AppendU16BE;
using platform::AppendU32BE;

// A sidecar as Mac OS writes it: Finder information with extended attributes
// after the 32 bytes, an unknown entry, then the resource fork.
std::vector<std::uint8_t> MacStyleSidecar() {
    std::vector<std::uint8_t> out;
    AppendU32BE(out, kAppleDoubleMagic);
    AppendU32BE(out, kAppleDoubleVersion);
    const char filler[] = "Mac OS X        ";
    out.insert(out.end(), filler, filler + 16);
    AppendU16BE(out, 3);
    // Data starts after the 26-byte header and 3 descriptors of 12 bytes: 62. Finder info (id 9)
    // holds 40 bytes at 62, id 15 holds 3 at 102, and the resource fork (id 2) holds 5 at 105, for
    // 110 bytes in all.
    const std::uint32_t base = 26 + 3 * 12;
    AppendU32BE(out, 9);
    AppendU32BE(out, base);
    AppendU32BE(out, 40);
    AppendU32BE(out, 15);
    AppendU32BE(out, base + 40);
    AppendU32BE(out, 3);
    AppendU32BE(out, 2);
    AppendU32BE(out, base + 43);
    AppendU32BE(out, 5);
    for (int i = 0; i < 40; ++i) out.push_back(static_cast<std::uint8_t>(i));
    out.insert(out.end(), {'a', 'b', 'c'});
    out.insert(out.end(), {9, 8, 7, 6, 5});
    return out;
}

TEST(AppleDouble, ReadsEntriesAndWritesThemBackUnchanged) {
    const auto bytes = MacStyleSidecar();
    auto sidecar = AppleDouble::Parse(bytes);
    ASSERT_TRUE(sidecar.has_value());
    ASSERT_EQ(sidecar->Entries().size(), 3u);
    EXPECT_EQ(sidecar->Find(kAppleDoubleFinderInfo)->data.size(), 40u);
    EXPECT_EQ(sidecar->Find(15)->data, (std::vector<std::uint8_t>{'a', 'b', 'c'}));
    EXPECT_EQ(sidecar->Find(kAppleDoubleResourceFork)->data.size(), 5u);
    EXPECT_EQ(sidecar->Bytes(), bytes);
}

TEST(AppleDouble, SetKeepsOtherEntriesAndPutsFinderInfoFirst) {
    AppleDouble sidecar;
    sidecar.Set(kAppleDoubleResourceFork, {1, 2});
    sidecar.Set(kAppleDoubleFinderInfo, std::vector<std::uint8_t>(32, 0));
    ASSERT_EQ(sidecar.Entries().size(), 2u);
    EXPECT_EQ(sidecar.Entries()[0].id, kAppleDoubleFinderInfo);
    sidecar.Set(kAppleDoubleResourceFork, {3});
    auto back = AppleDouble::Parse(sidecar.Bytes());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->Find(kAppleDoubleResourceFork)->data, std::vector<std::uint8_t>{3});
    EXPECT_EQ(back->Find(kAppleDoubleFinderInfo)->data.size(), 32u);
}

TEST(AppleDouble, HostileSidecarsAreRefused) {
    const auto good = MacStyleSidecar();
    struct Case {
        const char* name;
        std::size_t offset;
        std::vector<std::uint8_t> patch;
    };
    // Offset 24 is the entry count, 30 the first descriptor's offset and 34 its length.
    const Case cases[] = {
        {"wrong magic", 0, {0x00, 0x05, 0x16, 0x00}},
        {"AppleSingle version 1", 4, {0x00, 0x01, 0x00, 0x00}},
        {"more entries than descriptors fit", 24, {0xFF, 0xFF}},
        {"entry offset past the end", 26 + 4, {0x7F, 0xFF, 0xFF, 0xFF}},
        {"entry length past the end", 26 + 8, {0xFF, 0xFF, 0xFF, 0xF0}},
    };
    for (const auto& c : cases) {
        auto bytes = good;
        std::copy(c.patch.begin(), c.patch.end(), bytes.begin() + static_cast<std::ptrdiff_t>(c.offset));
        EXPECT_FALSE(AppleDouble::Parse(bytes).has_value()) << c.name;
    }
    // 25 bytes cut the entry count in half; dropping the last byte cuts the resource fork's data
    // short.
    EXPECT_FALSE(AppleDouble::Parse(std::span(good).first(25)).has_value());
    EXPECT_FALSE(AppleDouble::Parse(std::span(good).first(good.size() - 1)).has_value());
}

struct Descriptor {
    std::uint32_t id;
    std::uint32_t offset;
    std::uint32_t length;
};

// A sidecar of `size` bytes whose descriptors may point anywhere in it.
std::vector<std::uint8_t> SidecarWithDescriptors(const std::vector<Descriptor>& descriptors, std::size_t size) {
    // The header is padded with spaces up to the count at 24, and the file is then filled to size
    // with 0xA5.
    std::vector<std::uint8_t> out;
    AppendU32BE(out, kAppleDoubleMagic);
    AppendU32BE(out, kAppleDoubleVersion);
    out.resize(24, ' ');
    AppendU16BE(out, static_cast<std::uint16_t>(descriptors.size()));
    for (const auto& d : descriptors) {
        AppendU32BE(out, d.id);
        AppendU32BE(out, d.offset);
        AppendU32BE(out, d.length);
    }
    out.resize(std::max(out.size(), size), 0xA5);
    return out;
}

// Entry lengths are summed against the file size, a repeated id adds nothing, and overlap itself
// is allowed. So 400 plus 600 fits in 1000 bytes, while 600 plus 600 does not.
TEST(AppleDouble, EntriesTogetherMayHoldNoMoreThanTheFile) {
    constexpr std::uint32_t kSize = 1000;
    std::vector<Descriptor> wholeFileEach;
    for (std::uint32_t id = 1; id <= 64; ++id) wholeFileEach.push_back({id, 0, kSize});
    struct Case {
        const char* name;
        std::vector<Descriptor> descriptors;
        bool accepted;
    };
    const Case cases[] = {
        // Sloppy but sound: one entry spans the header, two share their bytes.
        {"one entry names the whole file", {{kAppleDoubleResourceFork, 0, kSize}}, true},
        {"two entries overlap within the file size", {{9, 100, 400}, {2, 300, 600}}, true},
        {"a repeated id is skipped, not charged", {{2, 0, kSize}, {2, 0, kSize}}, true},
        // Each descriptor alone is in bounds; copying them all would take 64 times the file.
        {"every entry names the whole file", wholeFileEach, false},
        {"two entries overlap beyond the file size", {{9, 100, 600}, {2, 300, 600}}, false},
    };
    for (const auto& c : cases) {
        const auto bytes = SidecarWithDescriptors(c.descriptors, kSize);
        const auto sidecar = AppleDouble::Parse(bytes);
        ASSERT_EQ(sidecar.has_value(), c.accepted) << c.name;
        if (!sidecar) continue;
        // Whatever Parse accepts must hold no more entry bytes in total than the file it came
        // from.
        std::size_t held = 0;
        for (const auto& entry : sidecar->Entries()) held += entry.data.size();
        EXPECT_LE(held, bytes.size()) << c.name;
    }
}

}  // namespace
}  // namespace gw::platform::mac
