/*
 * Reads saved ICO and icns files straight from their bytes. ICO files have a little-endian
 * directory of images; icns files are a run of big-endian, length-prefixed elements. Malformed
 * data is reported as a non-fatal gtest failure, and whatever was read up to that point is
 * returned.
 */
#include "support/SavedIconFiles.hpp"

#include <gtest/gtest.h>

#include "glyphwright/testing/temporary_folder.hpp"

namespace gw::editor::test {

namespace {

using Bytes = std::vector<std::uint8_t>;

// at() throws past the end of the data instead of reading beyond it.
std::uint32_t le16(const Bytes& b, std::size_t at) { return b.at(at) | b.at(at + 1) << 8; }
std::uint32_t le32(const Bytes& b, std::size_t at) { return le16(b, at) | le16(b, at + 2) << 16; }
// The first byte is widened before the shift by 24, because a promoted int would overflow for
// bytes of 0x80 and above.
std::uint32_t be32(const Bytes& b, std::size_t at) {
    return std::uint32_t{b.at(at)} << 24 | b.at(at + 1) << 16 | b.at(at + 2) << 8 | b.at(at + 3);
}

Bytes slice(const Bytes& bytes, std::size_t at, std::size_t size) {
    // Written as a subtraction so that at + size cannot overflow.
    if (at > bytes.size() || size > bytes.size() - at) {
        ADD_FAILURE() << "data past the end of the file";
        return {};
    }
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                 bytes.begin() + static_cast<std::ptrdiff_t>(at + size));
}

}  // namespace

std::vector<IcoEntry> icoEntries(const std::filesystem::path& file) {
    const Bytes bytes = gw::testing::ReadFileBytes(file);
    std::vector<IcoEntry> entries;
    // The header is a reserved 0, a type of 1 and the image count at offset 4.
    if (bytes.size() < 6 || le16(bytes, 0) != 0 || le16(bytes, 2) != 1) {
        ADD_FAILURE() << file << " is no icon file";
        return entries;
    }
    for (std::uint32_t i = 0; i < le16(bytes, 4); ++i) {
        // Directory entries are 16 bytes each after the 6-byte header: width and height bytes, bit
        // count at 6, data size at 8, data offset at 12.
        const std::size_t at = 6 + 16 * std::size_t{i};
        IcoEntry entry{bytes.at(at),
                       bytes.at(at + 1),
                       le16(bytes, at + 6),
                       false,
                       0,
                       0,
                       slice(bytes, le32(bytes, at + 12), le32(bytes, at + 8))};
        if (entry.data.size() < 24) {
            ADD_FAILURE() << "image " << i << " of " << file << " is too short";
            continue;
        }
        // The first four bytes of the PNG signature.
        entry.png = be32(entry.data, 0) == 0x89504E47;
        entry.realWidth = entry.png ? be32(entry.data, 16) : le32(entry.data, 4);
        // A PNG's IHDR holds width and height at 16 and 20. A bitmap header's height covers both
        // masks, so a stored 64 means a 32-pixel image.
        entry.realHeight = entry.png ? be32(entry.data, 20) : le32(entry.data, 8) / 2;
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<std::pair<std::string, Bytes>> icnsElements(const std::filesystem::path& file) {
    const Bytes bytes = gw::testing::ReadFileBytes(file);
    std::vector<std::pair<std::string, Bytes>> elements;
    // Skips the 8-byte file header; each element is a 4-byte type plus a 4-byte length that
    // includes those 8 bytes.
    for (std::size_t at = 8; at + 8 <= bytes.size();) {
        const std::uint32_t length = be32(bytes, at + 4);
        // A length of 0 would never advance the loop, so the walk stops here.
        if (length < 8) {
            ADD_FAILURE() << "element at " << at << " of " << file << " is shorter than its header";
            break;
        }
        elements.emplace_back(std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                          bytes.begin() + static_cast<std::ptrdiff_t>(at) + 4),
                              slice(bytes, at + 8, length - 8));
        // An element running past the end still advances, which ends the loop; slice has already
        // reported it.
        at += length;
    }
    return elements;
}

std::set<std::string> icnsTypes(const std::filesystem::path& file) {
    std::set<std::string> types;
    for (const auto& element : icnsElements(file)) types.insert(element.first);
    return types;
}

}  // namespace gw::editor::test
