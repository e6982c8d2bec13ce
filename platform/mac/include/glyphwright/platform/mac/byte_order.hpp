/*
 * Encodes and decodes unsigned big-endian integers of 16, 24 and 32 bits, most significant byte
 * first. The Read functions return nothing instead of reading past the span. The Put functions
 * write into a caller's buffer without any check, and the Append functions grow a vector.
 */
#pragma once
// Big-endian reading and writing with bounds checks for untrusted data.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace gw::mac {

inline std::optional<std::uint32_t> ReadU32BE(std::span<const std::uint8_t> data, std::size_t offset) {
  // The test is split so that offset + 4 cannot overflow: first an offset past the end fails, then
  // fewer than four remaining bytes. For example, a span of size 6 accepts offsets 0 to 2.
  if (offset > data.size() || data.size() - offset < 4) return std::nullopt;
  return (std::uint32_t{data[offset]} << 24) | (std::uint32_t{data[offset + 1]} << 16) |
         (std::uint32_t{data[offset + 2]} << 8) | std::uint32_t{data[offset + 3]};
}

inline std::optional<std::uint32_t> ReadU24BE(std::span<const std::uint8_t> data, std::size_t offset) {
  if (offset > data.size() || data.size() - offset < 3) return std::nullopt;
  return (std::uint32_t{data[offset]} << 16) | (std::uint32_t{data[offset + 1]} << 8) |
         std::uint32_t{data[offset + 2]};
}

inline std::optional<std::uint16_t> ReadU16BE(std::span<const std::uint8_t> data, std::size_t offset) {
  if (offset > data.size() || data.size() - offset < 2) return std::nullopt;
  // Each byte is promoted to int before the shift, so the high byte is kept; for example, 0x12 and
  // 0x34 give 0x1234.
  return static_cast<std::uint16_t>((data[offset] << 8) | data[offset + 1]);
}

// The caller must provide at least four writable bytes. Each cast keeps the low eight bits, so
// 0x01020304 writes 01 02 03 04.
inline void PutU32BE(std::uint8_t* out, std::uint32_t value) {
  out[0] = static_cast<std::uint8_t>(value >> 24);
  out[1] = static_cast<std::uint8_t>(value >> 16);
  out[2] = static_cast<std::uint8_t>(value >> 8);
  out[3] = static_cast<std::uint8_t>(value);
}

inline void PutU16BE(std::uint8_t* out, std::uint16_t value) {
  out[0] = static_cast<std::uint8_t>(value >> 8);
  out[1] = static_cast<std::uint8_t>(value);
}

inline void AppendU32BE(std::vector<std::uint8_t>& out, std::uint32_t value) {
  std::uint8_t bytes[4];
  PutU32BE(bytes, value);
  out.insert(out.end(), bytes, bytes + 4);
}

// Only the low 24 bits of value are written and any higher bits are dropped; for example,
// 0x01ABCDEF appends AB CD EF.
inline void AppendU24BE(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 16));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value));
}

inline void AppendU16BE(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value));
}

}  // namespace gw::mac
