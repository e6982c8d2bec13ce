#pragma once
// Little- and big-endian fields of file formats. Every reader is checked: it
// answers none when the span holds fewer bytes than the field, so a hostile
// offset never reads past the data.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace gw::platform {

// An unsigned field of `width` bytes (1 to 8) at `offset`.
inline std::optional<std::uint64_t> ReadUnsigned(std::span<const std::uint8_t> data, std::uint64_t offset,
                                                 std::size_t width, std::endian order) {
    if (width == 0 || width > 8 || offset > data.size() || data.size() - offset < width) return std::nullopt;
    const std::uint8_t* bytes = data.data() + offset;
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        value = (value << 8) | bytes[order == std::endian::big ? i : width - 1 - i];
    }
    return value;
}

// A field of `width` bytes (at most sizeof(T)) as T.
template <typename T>
std::optional<T> ReadField(std::span<const std::uint8_t> data, std::uint64_t offset, std::endian order,
                           std::size_t width = sizeof(T)) {
    const auto value = ReadUnsigned(data, offset, width, order);
    if (!value) return std::nullopt;
    return static_cast<T>(*value);
}

inline std::optional<std::uint16_t> ReadU16LE(std::span<const std::uint8_t> data, std::uint64_t offset) {
    return ReadField<std::uint16_t>(data, offset, std::endian::little);
}
inline std::optional<std::uint32_t> ReadU32LE(std::span<const std::uint8_t> data, std::uint64_t offset) {
    return ReadField<std::uint32_t>(data, offset, std::endian::little);
}
inline std::optional<std::uint16_t> ReadU16BE(std::span<const std::uint8_t> data, std::uint64_t offset) {
    return ReadField<std::uint16_t>(data, offset, std::endian::big);
}
inline std::optional<std::uint32_t> ReadU24BE(std::span<const std::uint8_t> data, std::uint64_t offset) {
    return ReadField<std::uint32_t>(data, offset, std::endian::big, 3);
}
inline std::optional<std::uint32_t> ReadU32BE(std::span<const std::uint8_t> data, std::uint64_t offset) {
    return ReadField<std::uint32_t>(data, offset, std::endian::big);
}

// Stores the low `width` bytes of value at `offset` in the given order; false,
// and nothing written, when the span holds fewer bytes there.
inline bool PutUnsigned(std::span<std::uint8_t> out, std::uint64_t offset, std::uint64_t value, std::size_t width,
                        std::endian order) {
    if (width == 0 || width > 8 || offset > out.size() || out.size() - offset < width) return false;
    for (std::size_t i = 0; i < width; ++i) {
        const std::size_t shift = 8 * (order == std::endian::big ? width - 1 - i : i);
        out[offset + i] = static_cast<std::uint8_t>(value >> shift);
    }
    return true;
}

inline bool PutU16BE(std::span<std::uint8_t> out, std::uint64_t offset, std::uint16_t value) {
    return PutUnsigned(out, offset, value, 2, std::endian::big);
}
inline bool PutU32BE(std::span<std::uint8_t> out, std::uint64_t offset, std::uint32_t value) {
    return PutUnsigned(out, offset, value, 4, std::endian::big);
}

// Appends the low `width` bytes of value in the given order.
inline void AppendUnsigned(std::vector<std::uint8_t>& out, std::uint64_t value, std::size_t width, std::endian order) {
    for (std::size_t i = 0; i < width; ++i) {
        const std::size_t shift = 8 * (order == std::endian::big ? width - 1 - i : i);
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

inline void AppendU16LE(std::vector<std::uint8_t>& out, std::uint16_t value) {
    AppendUnsigned(out, value, 2, std::endian::little);
}
inline void AppendU32LE(std::vector<std::uint8_t>& out, std::uint32_t value) {
    AppendUnsigned(out, value, 4, std::endian::little);
}
inline void AppendU16BE(std::vector<std::uint8_t>& out, std::uint16_t value) {
    AppendUnsigned(out, value, 2, std::endian::big);
}
inline void AppendU24BE(std::vector<std::uint8_t>& out, std::uint32_t value) {
    AppendUnsigned(out, value, 3, std::endian::big);
}
inline void AppendU32BE(std::vector<std::uint8_t>& out, std::uint32_t value) {
    AppendUnsigned(out, value, 4, std::endian::big);
}

}  // namespace gw::platform
