/*
 * Reads and writes the resource fork layout: a 16-byte header with data and map offsets and
 * lengths, a data region of length-prefixed bodies, and a map holding a type list, reference lists
 * and a name list. Parse checks each offset against the fork, the data region or the map before
 * reading it, and builds a flat list of resources. Bytes lays that list out again from scratch.
 * Find, Add and Remove edit the list, which holds one resource per type and id.
 */
#include "glyphwright/platform/mac/resource_fork.hpp"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "glyphwright/platform/byte_order.hpp"

namespace gw::platform::mac {
namespace {

constexpr std::size_t kHeaderBytes = 16;
// Bytes starts the data region here, after a copy of the header padded with zeros.
constexpr std::size_t kDataStart = 256;
// Map bytes before the type list: a copy of the header, a 4-byte next-map field, a file reference,
// attributes and the two list offsets.
constexpr std::size_t kMapFixedBytes = 28;
// A type entry holds a 4-byte type, the count minus one, and its reference list's offset from the
// type list.
constexpr std::size_t kTypeEntryBytes = 8;
// A reference holds a 2-byte id, a 2-byte name offset, an attribute byte, a 3-byte data offset and
// 4 bytes written as zero.
constexpr std::size_t kReferenceBytes = 12;
constexpr std::uint16_t kNoName = 0xFFFF;
// Largest value the 3-byte data offset field can hold.
constexpr std::uint64_t kMaxDataOffset = 0xFFFFFF;

// A byte range of the fork known to lie inside it.
struct Region {
    // Where the region starts in the fork; Holds takes offsets relative to this start.
    std::uint64_t start = 0;
    std::uint64_t length = 0;
    // Subtracting instead of adding avoids overflow. With length 100, offset 96 and count 8, it
    // tests 8 <= 4 and fails.
    bool Holds(std::uint64_t offset, std::uint64_t count) const { return offset <= length && count <= length - offset; }
};

}  // namespace

std::optional<ResourceFork> ResourceFork::Parse(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kHeaderBytes || bytes.size() > kMaxResourceForkBytes) return std::nullopt;
    const Region fork{0, bytes.size()};
    // Data offset at 0, map offset at 4, data length at 8, map length at 12. The 16-byte minimum
    // above makes these reads succeed.
    const Region data{*platform::ReadU32BE(bytes, 0), *platform::ReadU32BE(bytes, 8)};
    const Region map{*platform::ReadU32BE(bytes, 4), *platform::ReadU32BE(bytes, 12)};
    // Each region must lie in the fork; the regions are not checked against each other.
    if (!fork.Holds(data.start, data.length) || !fork.Holds(map.start, map.length)) return std::nullopt;
    if (map.length < kMapFixedBytes) return std::nullopt;
    // Dereferences the read unchecked, so every caller passes an offset already shown to lie in
    // the map.
    auto mapU16 = [&](std::uint64_t offset) {
        return *platform::ReadU16BE(bytes, static_cast<std::size_t>(map.start + offset));
    };

    ResourceFork result;
    result.mapAttributes = mapU16(22);
    const std::uint64_t typeList = mapU16(24);
    const std::uint64_t nameList = mapU16(26);
    if (!map.Holds(typeList, 2)) return std::nullopt;
    const std::uint16_t typeCountField = mapU16(typeList);
    // The stored count is one less than the real one, and 0xFFFF means no types, as Bytes writes
    // for an empty fork.
    const std::uint64_t typeCount = typeCountField == 0xFFFF ? 0 : std::uint64_t{typeCountField} + 1;
    if (!map.Holds(typeList + 2, typeCount * kTypeEntryBytes)) return std::nullopt;

    // References may not outnumber what the map can hold, nor their data exceed
    // the data region: overlapping lists cannot multiply the work.
    std::unordered_set<std::uint64_t> seen;  // type and id of every resource kept
    std::uint64_t referencesSeen = 0;
    std::uint64_t dataCopied = 0;
    for (std::uint64_t t = 0; t < typeCount; ++t) {
        const std::uint64_t entry = typeList + 2 + t * kTypeEntryBytes;
        const OSType type = *platform::ReadU32BE(bytes, static_cast<std::size_t>(map.start + entry));
        const std::uint64_t count = std::uint64_t{mapU16(entry + 4)} + 1;
        // Reference list offsets are measured from the type list, not from the map start.
        const std::uint64_t referenceList = typeList + mapU16(entry + 6);
        referencesSeen += count;
        // Each reference needs 12 map bytes, so more than map.length / 12 references means the
        // lists overlap. For example, a 120-byte map allows 10. This keeps the loop within the
        // map's size even when every type points at the same list.
        if (referencesSeen > map.length / kReferenceBytes) return std::nullopt;
        if (!map.Holds(referenceList, count * kReferenceBytes)) return std::nullopt;
        for (std::uint64_t r = 0; r < count; ++r) {
            const std::uint64_t reference = referenceList + r * kReferenceBytes;
            Resource resource;
            resource.type = type;
            resource.id = static_cast<std::int16_t>(mapU16(reference));
            const std::uint16_t nameOffset = mapU16(reference + 2);
            const std::size_t absolute = static_cast<std::size_t>(map.start + reference + 4);
            resource.attributes = bytes[absolute];
            const std::uint64_t dataOffset = *platform::ReadU24BE(bytes, absolute + 1);
            // The data offset is relative to the data region. Its 4-byte length prefix must fit,
            // and then the body after it must fit too.
            if (!data.Holds(dataOffset, 4)) return std::nullopt;
            const std::uint64_t length = *platform::ReadU32BE(bytes, static_cast<std::size_t>(data.start + dataOffset));
            if (!data.Holds(dataOffset + 4, length)) return std::nullopt;
            dataCopied += length;
            // The running total stops many references to one body from copying more than the data
            // region holds.
            if (dataCopied > data.length) return std::nullopt;
            auto first = bytes.begin() + static_cast<std::ptrdiff_t>(data.start + dataOffset + 4);
            resource.data.assign(first, first + static_cast<std::ptrdiff_t>(length));
            if (nameOffset != kNoName) {
                // Name offsets are measured from the name list. Each name is a length byte
                // followed by that many bytes, and all of it must lie in the map.
                const std::uint64_t name = nameList + nameOffset;
                if (!map.Holds(name, 1)) return std::nullopt;
                const std::uint64_t nameLength = bytes[static_cast<std::size_t>(map.start + name)];
                if (!map.Holds(name + 1, nameLength)) return std::nullopt;
                auto text = bytes.begin() + static_cast<std::ptrdiff_t>(map.start + name + 1);
                resource.name = std::string(text, text + static_cast<std::ptrdiff_t>(nameLength));
            }
            // The key puts the type above the 16-bit unsigned id. A later resource with the same
            // type and id is dropped and the first is kept.
            const std::uint64_t key = (std::uint64_t{resource.type} << 16) | static_cast<std::uint16_t>(resource.id);
            if (seen.insert(key).second) result.resources_.push_back(std::move(resource));
        }
    }
    return result;
}

// Lays out the header, zero padding to 256, the data, then the map. Resources are grouped by type
// in order of each type's first resource, and names and bodies are packed in that order. Returns
// nullopt when a count, offset or length would not fit its field.
std::optional<std::vector<std::uint8_t>> ResourceFork::Bytes() const {
    // Each resource takes a 12-byte reference in a map of less than 64 KiB.
    if (resources_.size() > 0xFFFF / kReferenceBytes) return std::nullopt;
    // Types in the order of their first resource.
    std::vector<OSType> types;
    // A linear search per resource; the count is already capped at 0xFFFF / 12 = 5461.
    for (const auto& resource : resources_) {
        if (std::find(types.begin(), types.end(), resource.type) == types.end()) types.push_back(resource.type);
    }
    std::vector<std::uint8_t> data;
    std::vector<std::uint8_t> names;
    std::vector<std::uint8_t> references;
    std::vector<std::uint8_t> typeList;
    // Reference lists follow the type list and are measured from its start: 2 count bytes plus 8
    // per type. With two types, the first list starts at 18.
    const std::uint64_t referencesStart = 2 + types.size() * kTypeEntryBytes;
    // Stores the count minus one, with 0xFFFF for none, as Parse reads it.
    platform::AppendU16BE(typeList, static_cast<std::uint16_t>(types.empty() ? 0xFFFF : types.size() - 1));
    for (OSType type : types) {
        std::vector<const Resource*> ofType;
        for (const auto& resource : resources_) {
            if (resource.type == type) ofType.push_back(&resource);
        }
        const std::uint64_t listOffset = referencesStart + references.size();
        // Both the count minus one and the list offset are 16-bit fields.
        if (ofType.size() > 0x10000 || listOffset > 0xFFFF) return std::nullopt;
        platform::AppendU32BE(typeList, type);
        platform::AppendU16BE(typeList, static_cast<std::uint16_t>(ofType.size() - 1));
        platform::AppendU16BE(typeList, static_cast<std::uint16_t>(listOffset));
        for (const Resource* resource : ofType) {
            platform::AppendU16BE(references, static_cast<std::uint16_t>(resource->id));
            if (resource->name) {
                // The length byte limits a name to 255 bytes, and a name offset of 0xFFFF would
                // read back as no name.
                if (resource->name->size() > 255 || names.size() >= kNoName) return std::nullopt;
                platform::AppendU16BE(references, static_cast<std::uint16_t>(names.size()));
                names.push_back(static_cast<std::uint8_t>(resource->name->size()));
                names.insert(names.end(), resource->name->begin(), resource->name->end());
            } else {
                platform::AppendU16BE(references, kNoName);
            }
            references.push_back(resource->attributes);
            // Each body's offset must fit the 3-byte field.
            if (data.size() > kMaxDataOffset || resource->data.size() > kMaxDataOffset) return std::nullopt;
            platform::AppendU24BE(references, static_cast<std::uint32_t>(data.size()));
            // The reference's last 4 bytes are written as zero.
            platform::AppendU32BE(references, 0);
            platform::AppendU32BE(data, static_cast<std::uint32_t>(resource->data.size()));
            data.insert(data.end(), resource->data.begin(), resource->data.end());
        }
    }
    // The check inside the loop bounds only where each body starts; this caps the whole region
    // just past the largest 3-byte offset.
    if (data.size() > kMaxDataOffset + 1) return std::nullopt;
    const std::uint64_t nameListOffset = kMapFixedBytes + typeList.size() + references.size();
    const std::uint64_t mapLength = nameListOffset + names.size();
    // Both the name list offset and the map length must fit 16-bit fields.
    if (nameListOffset > 0xFFFF || mapLength > 0xFFFF) return std::nullopt;

    std::vector<std::uint8_t> header;
    // Data starts at 256 and the map follows it directly; after these two offsets come the data
    // and map lengths.
    platform::AppendU32BE(header, static_cast<std::uint32_t>(kDataStart));
    platform::AppendU32BE(header, static_cast<std::uint32_t>(kDataStart + data.size()));
    platform::AppendU32BE(header, static_cast<std::uint32_t>(data.size()));
    platform::AppendU32BE(header, static_cast<std::uint32_t>(mapLength));

    // The header appears twice: at the fork's start and as the map's first 16 bytes.
    std::vector<std::uint8_t> out = header;
    out.resize(kDataStart, 0);
    out.insert(out.end(), data.begin(), data.end());
    out.insert(out.end(), header.begin(), header.end());
    platform::AppendU32BE(out, 0);  // next map
    platform::AppendU16BE(out, 0);  // file reference
    // Map attributes read by Parse are written back unchanged.
    platform::AppendU16BE(out, mapAttributes);
    // The type list sits right after the 28 fixed map bytes.
    platform::AppendU16BE(out, static_cast<std::uint16_t>(kMapFixedBytes));
    platform::AppendU16BE(out, static_cast<std::uint16_t>(nameListOffset));
    out.insert(out.end(), typeList.begin(), typeList.end());
    out.insert(out.end(), references.begin(), references.end());
    out.insert(out.end(), names.begin(), names.end());
    return out;
}

// Searches in insertion order and returns the first resource with this type and id, or null.
const Resource* ResourceFork::Find(OSType type, std::int16_t id) const {
    auto found = std::find_if(resources_.begin(), resources_.end(),
                              [&](const Resource& r) { return r.type == type && r.id == id; });
    return found == resources_.end() ? nullptr : &*found;
}

// The cast only removes the const that as_const added, since this overload runs on a non-const
// fork.
Resource* ResourceFork::Find(OSType type, std::int16_t id) {
    return const_cast<Resource*>(std::as_const(*this).Find(type, id));
}

// Refuses a type and id already present, so each pair stays unique.
bool ResourceFork::Add(Resource resource) {
    if (Find(resource.type, resource.id)) return false;
    resources_.push_back(std::move(resource));
    return true;
}

// Erases the first match; because Add refuses duplicates, it is the only one.
bool ResourceFork::Remove(OSType type, std::int16_t id) {
    auto found = std::find_if(resources_.begin(), resources_.end(),
                              [&](const Resource& r) { return r.type == type && r.id == id; });
    if (found == resources_.end()) return false;
    resources_.erase(found);
    return true;
}

}  // namespace gw::platform::mac
