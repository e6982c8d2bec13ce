/*
 * Checks the resource fork writer and reader against the classic layout: a 16-byte big-endian
 * header (data offset, map offset, data length, map length), each resource's data behind a length
 * word, then the map. Forks are built with Add, written with Bytes, which returns nothing once a
 * limit is passed, and read with Parse, which refuses offsets or counts that leave their bounds.
 */
#include "glyphwright/platform/mac/resource_fork.hpp"

#include <gtest/gtest.h>

#include "glyphwright/platform/byte_order.hpp"

namespace gw::platform::mac {
namespace {
using platform::AppendU16BE;
using platform::AppendU32BE;
using platform::PutU32BE;
using platform::ReadU16BE;
using platform::ReadU32BE;

// Two resources share ID -16455 under different types, and two share 'icns', so the map holds two
// types, one of them with two references; only the first resource has a name.
ResourceFork SampleFork() {
    ResourceFork fork;
    fork.Add({FourCC("icns"), -16455, std::string("Created with Glyphwright"), 0, {1, 2, 3, 4}});
    fork.Add({FourCC("ICN#"), -16455, std::nullopt, 0, std::vector<std::uint8_t>(256, 0xAB)});
    fork.Add({FourCC("icns"), 128, std::nullopt, 0x20, {}});
    return fork;
}

TEST(ResourceFork, LaysOutHeaderDataAndMap) {
    auto bytes = SampleFork().Bytes();
    ASSERT_TRUE(bytes.has_value());
    const std::uint32_t dataOffset = *ReadU32BE(*bytes, 0);
    const std::uint32_t mapOffset = *ReadU32BE(*bytes, 4);
    const std::uint32_t dataLength = *ReadU32BE(*bytes, 8);
    const std::uint32_t mapLength = *ReadU32BE(*bytes, 12);
    EXPECT_EQ(dataOffset, 256u);
    // Each resource costs a 4-byte length word plus its bytes: 8 + 260 + 4 = 272.
    EXPECT_EQ(dataLength, (4 + 4) + (4 + 256) + (4 + 0));
    EXPECT_EQ(mapOffset, dataOffset + dataLength);
    EXPECT_EQ(bytes->size(), std::size_t{mapOffset} + mapLength);
    // First resource: its length word, then its bytes.
    EXPECT_EQ(ReadU32BE(*bytes, 256), 4u);
    // The map: header copy, type list at 28, two types ('icns' with 2, 'ICN#' with 1).
    EXPECT_EQ(ReadU32BE(*bytes, mapOffset), 256u);
    // Map offset 24 holds the type list offset and 26 the name list offset; the list starts with
    // the type count less one, then 8 bytes per type: code, reference count less one, reference
    // list offset.
    EXPECT_EQ(ReadU16BE(*bytes, mapOffset + 24), 28u);
    EXPECT_EQ(ReadU16BE(*bytes, mapOffset + 28), 1u);
    EXPECT_EQ(ReadU32BE(*bytes, mapOffset + 30), FourCC("icns"));
    EXPECT_EQ(ReadU16BE(*bytes, mapOffset + 34), 1u);
    EXPECT_EQ(ReadU32BE(*bytes, mapOffset + 38), FourCC("ICN#"));
    EXPECT_EQ(ReadU16BE(*bytes, mapOffset + 42), 0u);
    // Name list: one Pascal string.
    const std::uint16_t nameList = *ReadU16BE(*bytes, mapOffset + 26);
    // The name's length byte: 'Created with Glyphwright' is 24 characters.
    EXPECT_EQ((*bytes)[mapOffset + nameList], 24);
}

TEST(ResourceFork, RoundTripsResourcesNamesAndAttributes) {
    ResourceFork fork = SampleFork();
    fork.mapAttributes = 0x00A0;  // read-only and changed, as a file another program wrote may have them
    auto bytes = fork.Bytes();
    auto back = ResourceFork::Parse(*bytes);
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->Resources().size(), 3u);
    const Resource* icns = back->Find(FourCC("icns"), -16455);
    ASSERT_NE(icns, nullptr);
    EXPECT_EQ(icns->name, "Created with Glyphwright");
    EXPECT_EQ(icns->data, (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(back->Find(FourCC("icns"), 128)->attributes, 0x20);
    EXPECT_FALSE(back->Find(FourCC("ICN#"), -16455)->name.has_value());
    EXPECT_EQ(back->mapAttributes, 0x00A0);
    // Parse keeps all that Bytes writes, so writing the parsed fork gives the same bytes.
    EXPECT_EQ(back->Bytes(), bytes);
}

TEST(ResourceFork, EmptyForkHasNoTypes) {
    auto bytes = ResourceFork().Bytes();
    ASSERT_TRUE(bytes.has_value());
    // With no data the map sits at 256; a type count less one of 0xFFFF means zero types.
    EXPECT_EQ(ReadU16BE(*bytes, 256 + 28), 0xFFFFu);
    auto back = ResourceFork::Parse(*bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(back->Resources().empty());
}

TEST(ResourceFork, AddRefusesDuplicatesAndRemoveFindsById) {
    ResourceFork fork = SampleFork();
    // Same type and ID is refused even with other contents.
    EXPECT_FALSE(fork.Add({FourCC("icns"), -16455, std::nullopt, 0, {}}));
    EXPECT_TRUE(fork.Remove(FourCC("icns"), -16455));
    EXPECT_FALSE(fork.Remove(FourCC("icns"), -16455));
    EXPECT_NE(fork.Find(FourCC("icns"), 128), nullptr);
}

TEST(ResourceFork, RefusesTooLargeResources) {
    ResourceFork fork;
    fork.Add({FourCC("big "), 1, std::nullopt, 0, std::vector<std::uint8_t>(1u << 24)});
    EXPECT_FALSE(fork.Bytes().has_value());
    ResourceFork named;
    // 256 characters do not fit a Pascal string's one length byte.
    named.Add({FourCC("name"), 1, std::string(256, 'x'), 0, {}});
    EXPECT_FALSE(named.Bytes().has_value());
}

TEST(ResourceFork, ManyResourcesAreReadButRefusedForWriting) {
    // One type with 6000 references, all to the same empty resource data.
    std::vector<std::uint8_t> fork(256, 0);
    const std::uint32_t count = 6000;
    AppendU32BE(fork, 0);  // the one data length word
    const std::uint32_t map = static_cast<std::uint32_t>(fork.size());
    // 28 + 2 + 8 + 6000 × 12 = 72038 bytes, past 64 KiB.
    const std::uint32_t mapLength = 28 + 2 + 8 + count * 12;
    PutU32BE(fork, 0, 256);
    PutU32BE(fork, 4, map);
    PutU32BE(fork, 8, 4);
    PutU32BE(fork, 12, mapLength);
    // Leaves the map's header copy zeroed, up to the type list offset field.
    fork.resize(map + 24, 0);
    AppendU16BE(fork, 28);
    AppendU16BE(fork, 0);  // no names
    AppendU16BE(fork, 0);
    AppendU32BE(fork, FourCC("junk"));
    AppendU16BE(fork, count - 1);
    // Offset from the type list start: the 2-byte count plus one 8-byte entry.
    AppendU16BE(fork, 10);
    for (std::uint32_t i = 0; i < count; ++i) {
        AppendU16BE(fork, static_cast<std::uint16_t>(i));
        // 0xFFFF marks no name; then attributes, a 3-byte data offset of 0 into the one length
        // word, and four zero bytes.
        AppendU16BE(fork, 0xFFFF);
        fork.insert(fork.end(), {0, 0, 0, 0, 0, 0, 0, 0});
    }
    auto parsed = ResourceFork::Parse(fork);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->Resources().size(), count);
    EXPECT_FALSE(parsed->Bytes().has_value()) << "6000 references do not fit a map below 64 KiB";
}

TEST(ResourceFork, HostileForksAreRefused) {
    const auto good = *SampleFork().Bytes();
    const std::uint32_t map = *ReadU32BE(good, 4);
    const std::uint16_t nameList = *ReadU16BE(good, map + 26);
    struct Case {
        const char* name;
        std::size_t offset;
        std::vector<std::uint8_t> patch;
    };
    // The first reference sits at map + 28 + 2 + 16, past the type count and both type entries;
    // its name offset is at +2 and its data offset at +5.
    const Case cases[] = {
        {"data offset past the end", 0, {0xFF, 0xFF, 0xFF, 0x00}},
        {"map length past the end", 12, {0x00, 0x10, 0x00, 0x00}},
        {"map too short", 12, {0, 0, 0, 10}},
        {"type list outside the map", map + 24, {0xFF, 0x00}},
        {"too many types", map + 28, {0x7F, 0xFF}},
        {"reference count beyond the map", map + 34, {0xFF, 0xFF}},
        {"reference list outside the map", map + 36, {0xFF, 0xF0}},
        {"resource data offset past the data", map + 28 + 2 + 16 + 5, {0xFF, 0xFF, 0xFF}},
        {"resource length past the data", 256, {0x7F, 0xFF, 0xFF, 0xFF}},
        {"name past the map", map + nameList, {0xFF}},
        {"name offset past the map", map + 28 + 2 + 16 + 2, {0x7F, 0x00}},
    };
    for (const auto& c : cases) {
        auto bytes = good;
        ASSERT_LE(c.offset + c.patch.size(), bytes.size()) << c.name;
        std::copy(c.patch.begin(), c.patch.end(), bytes.begin() + static_cast<std::ptrdiff_t>(c.offset));
        EXPECT_FALSE(ResourceFork::Parse(bytes).has_value()) << c.name;
    }
    EXPECT_FALSE(ResourceFork::Parse(std::vector<std::uint8_t>(15)).has_value());
    // Prefixes at multiples of 7 bytes, each shorter than the whole fork.
    for (std::size_t cut = 0; cut < good.size(); cut += 7) {
        EXPECT_FALSE(ResourceFork::Parse(std::span(good).first(cut)).has_value()) << "cut at " << cut;
    }
}

}  // namespace
}  // namespace gw::platform::mac
