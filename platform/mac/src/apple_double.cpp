/*
 * Reads and writes an AppleDouble sidecar: a 26-byte header (magic, version, the bytes between
 * them and the entry count), then a table of 12-byte descriptors, each giving an entry's id,
 * offset and length, then the entries' data. Parse copies each entry's bytes out, so the object
 * owns them. Find, Set and Remove edit that list, and Bytes lays it out again with fresh offsets,
 * writing the filler back as it was read.
 */
#include "glyphwright/platform/mac/apple_double.hpp"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "glyphwright/platform/byte_order.hpp"

namespace gw::platform::mac {
namespace {

constexpr std::size_t kHeaderBytes = 26;
constexpr std::size_t kDescriptorBytes = 12;

}  // namespace

std::optional<AppleDouble> AppleDouble::Parse(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kMaxAppleDoubleBytes) return std::nullopt;
    auto magic = platform::ReadU32BE(bytes, 0);
    auto version = platform::ReadU32BE(bytes, 4);
    auto count = platform::ReadU16BE(bytes, 24);
    if (!magic || !version || !count || *magic != kAppleDoubleMagic || *version != kAppleDoubleVersion) {
        return std::nullopt;
    }
    // Every descriptor must lie inside the data, which also lets the unchecked reads below
    // succeed. The header reads above already proved there are 26 bytes, so the subtraction cannot
    // wrap. A 50-byte file may name at most (50 - 26) / 12 = 2 entries.
    if (*count > (bytes.size() - kHeaderBytes) / kDescriptorBytes) return std::nullopt;
    AppleDouble file;
    std::unordered_set<std::uint32_t> seen;
    // Entries of a sound file do not overlap, so together they hold at most the
    // file; without this cap every descriptor could copy the whole file again.
    std::uint64_t copied = 0;
    std::memcpy(file.filler_, bytes.data() + 8, sizeof(file.filler_));
    for (std::size_t i = 0; i < *count; ++i) {
        const std::size_t descriptor = kHeaderBytes + i * kDescriptorBytes;
        const std::uint32_t id = *platform::ReadU32BE(bytes, descriptor);
        const std::uint64_t offset = *platform::ReadU32BE(bytes, descriptor + 4);
        const std::uint64_t length = *platform::ReadU32BE(bytes, descriptor + 8);
        // Offset and length are widened to 64 bits, and the length is checked against what follows
        // the offset rather than added to it. Their sum therefore cannot wrap past the end.
        if (offset > bytes.size() || length > bytes.size() - offset) return std::nullopt;
        if (!seen.insert(id).second) continue;  // the first of a repeated id counts
        copied += length;
        if (copied > bytes.size()) return std::nullopt;
        auto first = bytes.begin() + static_cast<std::ptrdiff_t>(offset);
        file.entries_.push_back({id, std::vector<std::uint8_t>(first, first + static_cast<std::ptrdiff_t>(length))});
    }
    return file;
}

std::vector<std::uint8_t> AppleDouble::Bytes() const {
    std::vector<std::uint8_t> out;
    platform::AppendU32BE(out, kAppleDoubleMagic);
    platform::AppendU32BE(out, kAppleDoubleVersion);
    out.insert(out.end(), filler_, filler_ + sizeof(filler_));
    platform::AppendU16BE(out, static_cast<std::uint16_t>(entries_.size()));
    // Data follows the descriptor table in entry order. Two entries of 32 and 100 bytes get
    // offsets 26 + 24 = 50 and 82.
    std::uint64_t offset = kHeaderBytes + entries_.size() * kDescriptorBytes;
    for (const auto& entry : entries_) {
        platform::AppendU32BE(out, entry.id);
        platform::AppendU32BE(out, static_cast<std::uint32_t>(offset));
        platform::AppendU32BE(out, static_cast<std::uint32_t>(entry.data.size()));
        offset += entry.data.size();
    }
    for (const auto& entry : entries_) out.insert(out.end(), entry.data.begin(), entry.data.end());
    return out;
}

const AppleDoubleEntry* AppleDouble::Find(std::uint32_t id) const {
    auto found = std::find_if(entries_.begin(), entries_.end(), [id](const auto& e) { return e.id == id; });
    return found == entries_.end() ? nullptr : &*found;
}

void AppleDouble::Set(std::uint32_t id, std::vector<std::uint8_t> data) {
    // An existing id keeps its place in the list; only its data changes.
    for (auto& entry : entries_) {
        if (entry.id == id) {
            entry.data = std::move(data);
            return;
        }
    }
    // A new entry goes last, except Finder information. That goes before an existing resource fork
    // entry, so its data precedes the fork's in Bytes.
    auto position = entries_.end();
    if (id == kAppleDoubleFinderInfo) {
        position = std::find_if(entries_.begin(), entries_.end(),
                                [](const auto& e) { return e.id == kAppleDoubleResourceFork; });
    }
    entries_.insert(position, {id, std::move(data)});
}

bool AppleDouble::Remove(std::uint32_t id) {
    auto found = std::find_if(entries_.begin(), entries_.end(), [id](const auto& e) { return e.id == id; });
    // Ids are unique, since Parse drops repeats and Set replaces, so erasing the first match
    // removes the id entirely.
    if (found == entries_.end()) return false;
    entries_.erase(found);
    return true;
}

}  // namespace gw::platform::mac
