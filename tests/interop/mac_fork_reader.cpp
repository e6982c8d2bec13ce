/*
 * Parses the three Mac layouts straight from bytes: ReadAppleDouble yields the sidecar's entries,
 * whose resource fork entry feeds ReadResourceFork, whose 'icns' resource data feeds
 * ReadIconFamily. Every read goes through a bounds-checked big-endian cursor, and any read that
 * would pass the end turns the whole result into nullopt, never a partial list.
 */
#include "mac_fork_reader.hpp"

#include "glyphwright/testing/temporary_folder.hpp"

namespace gw::interop {
namespace {

// Big-endian reads that report a read past the end instead of making one.
class Cursor {
public:
    // Holds a reference, so the bytes must outlive the cursor.
    explicit Cursor(const Bytes& bytes) : bytes_(bytes) {}
    // Checked as offset first, then length against what remains, so offset + length can never
    // overflow: with 10 bytes, offset 8 and length 4 fail because 4 exceeds the 2 left.
    bool Has(std::uint64_t offset, std::uint64_t length) const {
        return offset <= bytes_.size() && length <= bytes_.size() - offset;
    }
    // WIDTH is 1 to 4 bytes, most significant first: bytes 0x01 0x02 give 0x0102.
    std::optional<std::uint32_t> Number(std::uint64_t offset, int width) const {
        if (!Has(offset, static_cast<std::uint64_t>(width))) return std::nullopt;
        std::uint32_t value = 0;
        for (int i = 0; i < width; ++i) value = value << 8 | bytes_[offset + static_cast<std::uint64_t>(i)];
        return value;
    }
    std::optional<Bytes> Slice(std::uint64_t offset, std::uint64_t length) const {
        if (!Has(offset, length)) return std::nullopt;
        return Bytes(bytes_.begin() + static_cast<std::ptrdiff_t>(offset),
                     bytes_.begin() + static_cast<std::ptrdiff_t>(offset + length));
    }

private:
    const Bytes& bytes_;
};

// The four-character code from its most significant byte first.
std::string TypeText(std::uint32_t code) {
    return {static_cast<char>(code >> 24), static_cast<char>(code >> 16), static_cast<char>(code >> 8),
            static_cast<char>(code)};
}

}  // namespace

// Header: magic at 0 and version at 4, entry count in two bytes at 24, then 12-byte descriptors
// from 26 holding id, offset and length. Comparing an empty optional with a value counts as
// unequal, so an empty or short file fails the first check. A count of 0 gives an empty map; a
// repeated id keeps the last entry's data.
std::optional<std::map<std::uint32_t, Bytes>> ReadAppleDouble(const std::filesystem::path& sidecar) {
    const Bytes bytes = gw::testing::ReadFileBytes(sidecar);
    const Cursor file(bytes);
    if (file.Number(0, 4) != 0x00051607u || file.Number(4, 4) != 0x00020000u) return std::nullopt;
    const auto count = file.Number(24, 2);
    if (!count) return std::nullopt;
    std::map<std::uint32_t, Bytes> entries;
    for (std::uint32_t i = 0; i < *count; ++i) {
        const std::uint64_t at = 26 + 12ull * i;
        const auto id = file.Number(at, 4), offset = file.Number(at + 4, 4), length = file.Number(at + 8, 4);
        if (!id || !offset || !length) return std::nullopt;
        auto data = file.Slice(*offset, *length);
        if (!data) return std::nullopt;
        entries[*id] = std::move(*data);
    }
    return entries;
}

// The fork starts with the data and map offsets; the map holds, at 24 and 26, the offsets of its
// type list and name list relative to the map.
std::optional<std::vector<Resource>> ReadResourceFork(const Bytes& fork) {
    const Cursor file(fork);
    const auto dataOffset = file.Number(0, 4), mapOffset = file.Number(4, 4);
    if (!dataOffset || !mapOffset) return std::nullopt;
    const auto typeListOffset = file.Number(*mapOffset + 24, 2), nameListOffset = file.Number(*mapOffset + 26, 2);
    if (!typeListOffset || !nameListOffset) return std::nullopt;
    const std::uint64_t typeList = *mapOffset + *typeListOffset;
    const std::uint64_t nameList = *mapOffset + *nameListOffset;
    const auto typesMinusOne = file.Number(typeList, 2);
    if (!typesMinusOne) return std::nullopt;
    std::vector<Resource> resources;
    // The type count is stored minus one, so 0xFFFF means no types at all and 0 means one.
    if (*typesMinusOne == 0xFFFF) return resources;
    for (std::uint32_t t = 0; t <= *typesMinusOne; ++t) {
        // Each type entry is 8 bytes: code, resource count minus one, and the offset of its
        // references relative to the type list.
        const std::uint64_t entry = typeList + 2 + 8ull * t;
        const auto type = file.Number(entry, 4), countMinusOne = file.Number(entry + 4, 2);
        const auto referenceOffset = file.Number(entry + 6, 2);
        if (!type || !countMinusOne || !referenceOffset) return std::nullopt;
        for (std::uint32_t r = 0; r <= *countMinusOne; ++r) {
            // Each reference is 12 bytes: id, name offset relative to the name list (0xFFFF for no
            // name), one attribute byte at +4 that is skipped, and a 3-byte data offset at +5
            // relative to the data start.
            const std::uint64_t reference = typeList + *referenceOffset + 12ull * r;
            const auto id = file.Number(reference, 2), nameOffset = file.Number(reference + 2, 2);
            const auto resourceData = file.Number(reference + 5, 3);
            if (!id || !nameOffset || !resourceData) return std::nullopt;
            Resource resource;
            resource.type = TypeText(*type);
            // Ids are signed 16-bit, so 0x8000 and above read as negative.
            resource.id = static_cast<std::int16_t>(*id);
            if (*nameOffset != 0xFFFF) {
                // A name is a length byte followed by that many bytes of text.
                const auto length = file.Number(nameList + *nameOffset, 1);
                if (!length) return std::nullopt;
                const auto name = file.Slice(nameList + *nameOffset + 1, *length);
                if (!name) return std::nullopt;
                resource.name = std::string(name->begin(), name->end());
            }
            const std::uint64_t at = *dataOffset + std::uint64_t(*resourceData);
            // Each resource's data is a 4-byte length followed by that many bytes.
            const auto length = file.Number(at, 4);
            if (!length) return std::nullopt;
            auto data = file.Slice(at + 4, *length);
            if (!data) return std::nullopt;
            resource.data = std::move(*data);
            resources.push_back(std::move(resource));
        }
    }
    return resources;
}

// Only the total length at offset 4 is checked against the byte count; the four bytes at 0 are not
// compared.
std::optional<std::map<std::string, Bytes>> ReadIconFamily(const Bytes& family) {
    const Cursor file(family);
    const auto length = file.Number(4, 4);
    if (!length || *length != family.size()) return std::nullopt;
    std::map<std::string, Bytes> elements;
    for (std::uint64_t at = 8; at < family.size();) {
        const auto type = file.Number(at, 4), size = file.Number(at + 4, 4);
        // An element's size includes its 8-byte header, so below 8 is broken; this also stops a
        // size of 0 from looping forever.
        if (!type || !size || *size < 8) return std::nullopt;
        auto data = file.Slice(at + 8, *size - 8);
        if (!data) return std::nullopt;
        // A repeated type keeps the last element; an element of size 0x10 carries 8 data bytes and
        // the next starts 16 bytes on.
        elements[TypeText(*type)] = std::move(*data);
        at += *size;
    }
    return elements;
}

}  // namespace gw::interop
