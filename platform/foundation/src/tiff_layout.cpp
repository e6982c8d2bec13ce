/*
 * Reads the directory chain of a classic TIFF or BigTIFF file through a ByteSource callback,
 * keeping only image size, sample layout, strip rows, tile size and sample format. It then judges,
 * for each directory, whether the largest strip or tile buffer a decoder would hold is acceptable.
 * readDirectories follows the chain of directory offsets, guarding against loops, oversized entry
 * counts and a total-work budget. tiffDirectoryBlocksAccepted returns one flag per directory, and
 * tiffFirstPage returns the first directory's fields with its block size and flag. The span
 * overload turns a byte range into a ByteSource that fails any out-of-range read.
 */
#include "glyphwright/platform/tiff_layout.hpp"

#include <algorithm>
#include <array>
#include <set>

#include "glyphwright/platform/byte_order.hpp"

namespace gw::platform {
namespace {

// Tag numbers from the TIFF specification for the only fields kept; all other tags are ignored.
constexpr std::uint16_t kImageWidth = 256;
constexpr std::uint16_t kImageLength = 257;
constexpr std::uint16_t kBitsPerSample = 258;
constexpr std::uint16_t kSamplesPerPixel = 277;
constexpr std::uint16_t kRowsPerStrip = 278;
constexpr std::uint16_t kTileWidth = 322;
constexpr std::uint16_t kTileLength = 323;
constexpr std::uint16_t kSampleFormat = 339;

// Field types whose first value is read: SHORT, LONG and LONG8; entries of any other type are
// skipped.
constexpr std::uint16_t kTypeShort = 3;
constexpr std::uint16_t kTypeLong = 4;
constexpr std::uint16_t kTypeLong8 = 16;

// More entries than a classic directory can hold; and, over all directories,
// a bound on the work the check itself may do for a hostile file.
constexpr std::uint64_t kMaxEntries = 65535;
// 1 << 20 is 1,048,576 entries across all directories together.
constexpr std::uint64_t kMaxEntriesRead = 1u << 20;

// Reads an unsigned integer of up to 8 bytes at a file offset, using the file's byte order.
class Reader {
public:
    Reader(const ByteSource& source, std::endian order) : source_(source), order_(order) {}

    std::optional<std::uint64_t> unsignedAt(std::uint64_t offset, std::size_t bytes) const {
        std::array<std::uint8_t, 8> buffer{};
        // A width over 8 bytes or a failed read gives nullopt.
        if (bytes > buffer.size() || !source_(offset, std::span(buffer.data(), bytes))) return std::nullopt;
        return ReadUnsigned(std::span(buffer.data(), bytes), 0, bytes, order_);
    }

private:
    const ByteSource& source_;
    std::endian order_;
};

// Defaults apply when a tag is absent; rowsPerStrip UINT32_MAX is clamped to the image length
// later, so the whole image counts as one strip.
struct Directory {
    std::uint64_t width = 0;
    std::uint64_t length = 0;
    std::uint64_t bitsPerSample = 1;
    std::uint64_t samplesPerPixel = 1;
    std::uint64_t sampleFormat = 1;
    std::uint64_t rowsPerStrip = UINT32_MAX;
    std::uint64_t tileWidth = 0;
    std::uint64_t tileLength = 0;
};

using Wide = unsigned __int128;

// Either tile tag marks the directory as tiled; blocksAccepted then requires both to be nonzero.
bool isTiled(const Directory& directory) { return directory.tileWidth != 0 || directory.tileLength != 0; }

// Each row is rounded up to whole bytes, then multiplied by the row count, in 128 bits so products
// of 64-bit fields cannot wrap. Example: width 10 with 3 samples of 1 bit is 30 bits, or 4 bytes;
// 5 rows give 20 bytes.
Wide blockBytes(std::uint64_t width, std::uint64_t rows, const Directory& directory) {
    const Wide rowBits = Wide{width} * directory.samplesPerPixel * directory.bitsPerSample;
    return (rowBits + 7) / 8 * rows;
}

// The one strip or tile buffer a decoder holds while it decodes.
Wide largestBlockBytes(const Directory& directory) {
    // Clamps rowsPerStrip to the range 1..length: 0 becomes 1. With length 100, rowsPerStrip 16
    // gives 16, and the default gives 100.
    const std::uint64_t rows = std::min(std::max<std::uint64_t>(directory.rowsPerStrip, 1), directory.length);
    return isTiled(directory) ? blockBytes(directory.tileWidth, directory.tileLength, directory)
                              : blockBytes(directory.width, rows, directory);
}

// Accepts only a nonzero image size, bits per pixel within kTiffMaxBitsPerPixel, both tile sizes
// when tiled, and an acceptable largest block.
bool blocksAccepted(const Directory& directory) {
    if (directory.width == 0 || directory.length == 0) return false;
    if (Wide{directory.samplesPerPixel} * directory.bitsPerSample > kTiffMaxBitsPerPixel) return false;
    if (isTiled(directory) && (directory.tileWidth == 0 || directory.tileLength == 0)) return false;
    const Wide block = largestBlockBytes(directory);
    // A tile may overhang the image, so a block larger than the whole image is accepted only when
    // it is within kTiffBlockBytesAlwaysAccepted.
    return block <= kTiffBlockBytesAlwaysAccepted || block <= blockBytes(directory.width, directory.length, directory);
}

// The directories of a classic or BigTIFF file, in order, up to `limit`.
// None when the data is no TIFF file or its first directory cannot be read;
// a later directory that cannot be read ends the list.
std::optional<std::vector<Directory>> readDirectories(const ByteSource& source, std::size_t limit) {
    std::array<std::uint8_t, 4> magic{};
    // The first two bytes give the byte order, "II" for little-endian or "MM" for big-endian;
    // bytes 2 and 3 hold the version.
    if (!source(0, magic)) return std::nullopt;
    const bool bigEndian = magic[0] == 'M' && magic[1] == 'M';
    if (!bigEndian && !(magic[0] == 'I' && magic[1] == 'I')) return std::nullopt;
    const Reader reader(source, bigEndian ? std::endian::big : std::endian::little);
    const auto version = reader.unsignedAt(2, 2);
    // 42 means classic and 43 means BigTIFF; an unreadable version is nullopt, which differs from
    // both, so it returns nullopt.
    if (version != 42u && version != 43u) return std::nullopt;
    const bool big = *version == 43;
    // Classic files use 4-byte offsets, 2-byte counts and 12-byte entries; BigTIFF uses 8, 8 and
    // 20. The first directory offset sits at byte 4 in classic files and byte 8 in BigTIFF.
    const std::size_t offsetBytes = big ? 8 : 4;
    const std::size_t countBytes = big ? 8 : 2;
    const std::size_t entryBytes = big ? 20 : 12;
    std::optional<std::uint64_t> next = reader.unsignedAt(big ? 8 : 4, offsetBytes);

    std::vector<Directory> directories;
    std::set<std::uint64_t> visited;
    std::uint64_t entriesLeft = kMaxEntriesRead;
    // Stops at offset 0, at an unreadable offset, when limit is reached, or at an offset already
    // visited, so a looping chain ends.
    while (next && *next != 0 && directories.size() < limit && visited.insert(*next).second) {
        const std::uint64_t start = *next;
        const auto count = reader.unsignedAt(start, countBytes);
        // An unreadable count, one above kMaxEntries, or one larger than the remaining budget ends
        // the list but keeps the directories already read.
        if (!count || *count > kMaxEntries || *count > entriesLeft) break;
        entriesLeft -= *count;
        Directory directory;
        bool readable = true;
        for (std::uint64_t i = 0; i < *count && readable; ++i) {
            // Entry layout: tag (2 bytes), type (2), value count (offsetBytes), then a field of
            // offsetBytes that holds either the values or an offset to them.
            const std::uint64_t entry = start + countBytes + i * entryBytes;
            const auto tag = reader.unsignedAt(entry, 2);
            const auto type = reader.unsignedAt(entry + 2, 2);
            const auto values = reader.unsignedAt(entry + 4, offsetBytes);
            if (!tag || !type || !values) {
                readable = false;
                break;
            }
            const std::size_t valueBytes = *type == kTypeShort   ? 2
                                           : *type == kTypeLong  ? 4
                                           : *type == kTypeLong8 ? 8
                                                                 : 0;
            if (valueBytes == 0 || *values == 0) continue;  // a type no size is stored as
            // The first value: in the entry when all of them fit there, else at the offset it holds.
            std::uint64_t valueAt = entry + 4 + offsetBytes;
            // Values sit inline when they fit in that field: a classic 4-byte field holds 2 SHORTs
            // or 1 LONG, so three SHORTs go through an offset. Only the first value is read, so
            // BitsPerSample 8,8,8 yields 8.
            if (*values > offsetBytes / valueBytes) {
                const auto offset = reader.unsignedAt(valueAt, offsetBytes);
                if (!offset) {
                    readable = false;
                    break;
                }
                valueAt = *offset;
            }
            const auto value = reader.unsignedAt(valueAt, valueBytes);
            if (!value) {
                readable = false;
                break;
            }
            // Unknown tags are ignored; a tag that appears twice keeps its last value.
            switch (*tag) {
                case kImageWidth:
                    directory.width = *value;
                    break;
                case kImageLength:
                    directory.length = *value;
                    break;
                case kBitsPerSample:
                    directory.bitsPerSample = *value;
                    break;
                case kSamplesPerPixel:
                    directory.samplesPerPixel = *value;
                    break;
                case kRowsPerStrip:
                    directory.rowsPerStrip = *value;
                    break;
                case kTileWidth:
                    directory.tileWidth = *value;
                    break;
                case kTileLength:
                    directory.tileLength = *value;
                    break;
                case kSampleFormat:
                    directory.sampleFormat = *value;
                    break;
                default:
                    break;
            }
        }
        // An unreadable entry drops this directory and ends the list.
        if (!readable) break;
        directories.push_back(directory);
        // The next directory's offset follows the last entry.
        next = reader.unsignedAt(start + countBytes + *count * entryBytes, offsetBytes);
    }
    // nullopt only when not even the first directory could be read.
    if (directories.empty()) return std::nullopt;
    return directories;
}

}  // namespace

std::optional<std::vector<bool>> tiffDirectoryBlocksAccepted(const ByteSource& source) {
    const auto directories = readDirectories(source, kTiffMaxDirectories);
    if (!directories) return std::nullopt;
    std::vector<bool> accepted;
    for (const Directory& directory : *directories) accepted.push_back(blocksAccepted(directory));
    return accepted;
}

std::optional<std::vector<bool>> tiffDirectoryBlocksAccepted(std::span<const std::uint8_t> data) {
    return tiffDirectoryBlocksAccepted([data](std::uint64_t offset, std::span<std::uint8_t> out) {
        // Compares offset first and then the size against what remains, so offset + size is never
        // computed and cannot overflow.
        if (offset > data.size() || out.size() > data.size() - offset) return false;
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
        return true;
    });
}

std::optional<TiffFirstPage> tiffFirstPage(const ByteSource& source) {
    const auto directories = readDirectories(source, 1);
    if (!directories) return std::nullopt;
    const Directory& first = directories->front();
    // The 128-bit block size is clamped to UINT64_MAX to fit the 64-bit field.
    const Wide block = largestBlockBytes(first);
    return TiffFirstPage{first.width,          first.length,
                         first.bitsPerSample,  first.samplesPerPixel,
                         first.sampleFormat,   static_cast<std::uint64_t>(std::min<Wide>(block, UINT64_MAX)),
                         blocksAccepted(first)};
}

}  // namespace gw::platform
