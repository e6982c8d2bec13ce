/*
 * Reads icon files: it checks the header and reads the directory, bounds each entry's data inside
 * the file, tells PNG entries from DIB entries, reads a PNG's size from its IHDR chunk, and lays
 * out a DIB as spans over its palette, colour rows and mask rows. The intended order is
 * ParseDirectory, then EntryData for each entry, then IsPngEntry, followed by ReadPngSize for a
 * PNG, or by ReadDibHeader and LayoutDib for a DIB. Every returned span points into the caller's
 * file bytes, so those bytes must outlive the spans.
 */
#include "glyphwright/documents/windows/ico_parse.hpp"

#include <algorithm>
#include <array>

#include "glyphwright/platform/byte_order.hpp"

namespace gw::ico {

namespace {

constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};

// 24-bit and 32-bit images have no palette, so they get 0 entries.
std::size_t PaletteEntriesFor(int64_t bitCount) {
  switch (bitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
  }
}

}  // namespace

int32_t ParseDirectory(std::span<const uint8_t> file, std::vector<DirectoryEntry>& entries) {
  // Cleared first, so on any error the caller gets no entries.
  entries.clear();
  if (file.size() < kMinimumFileSize) return kIcoErrTooShort;
  if (platform::ReadU16LE(file, 0) != 0 || platform::ReadU16LE(file, 2) != 1) return kIcoErrNotIcon;
  const uint64_t count = *platform::ReadU16LE(file, 4);
  // For three entries the directory ends at kFileHeaderSize + 3 × kDirectoryEntrySize; the count
  // is 16-bit and the sum is 64-bit, so it cannot wrap.
  const uint64_t directoryEnd = kFileHeaderSize + kDirectoryEntrySize * count;
  if (directoryEnd > file.size()) return kIcoErrTooShort;
  entries.reserve(static_cast<std::size_t>(count));
  for (uint64_t i = 0; i < count; ++i) {
    entries.push_back(DecodeDirectoryEntry(file.data() + kFileHeaderSize + kDirectoryEntrySize * i));
  }
  return 0;
}

std::optional<std::span<const uint8_t>> EntryData(std::span<const uint8_t> file, const DirectoryEntry& entry) {
  // The sum is taken in 64 bits; data that runs past the end of the file gives nullopt rather than
  // a clipped span.
  const uint64_t end = uint64_t{entry.dataOffset} + uint64_t{entry.dataSize};
  if (end > file.size()) return std::nullopt;
  return file.subspan(entry.dataOffset, entry.dataSize);
}

bool IsPngEntry(const DirectoryEntry& entry, std::span<const uint8_t> data) {
  // Current tools store PNG at every size and keep the real size in the
  // size bytes; the whole signature tells those entries apart from a DIB.
  if (data.size() >= kPngSignature.size() && std::equal(kPngSignature.begin(), kPngSignature.end(), data.begin())) {
    return true;
  }
  // Otherwise, only an entry with both size bytes zero is accepted, and only its first four
  // signature bytes are compared.
  if (entry.width != 0 || entry.height != 0 || data.size() < 4) return false;
  return std::equal(kPngSignature.begin(), kPngSignature.begin() + 4, data.begin());
}

std::optional<PngSize> ReadPngSize(std::span<const uint8_t> data) {
  // Signature (8), chunk length (4) = 13, "IHDR", width, height.
  if (data.size() < 24) return std::nullopt;
  for (std::size_t i = 0; i < kPngSignature.size(); ++i) {
    if (data[i] != kPngSignature[i]) return std::nullopt;
  }
  // The IHDR chunk length must be exactly 13.
  if (platform::ReadU32BE(data, 8) != 13u) return std::nullopt;
  if (data[12] != 'I' || data[13] != 'H' || data[14] != 'D' || data[15] != 'R') return std::nullopt;
  // Width and height are big-endian and are returned as stored, without a check for zero.
  return PngSize{*platform::ReadU32BE(data, 16), *platform::ReadU32BE(data, 20)};
}

std::optional<DibHeader> ReadDibHeader(std::span<const uint8_t> data) {
  if (data.size() < kBitmapHeaderSize) return std::nullopt;
  DibHeader header;
  header.width = static_cast<int32_t>(*platform::ReadU32LE(data, 4));
  // The stored height counts mask rows too, so 64 becomes 32; the bit count is planes × bits per
  // pixel, for example 1 × 32.
  header.height = static_cast<int32_t>(*platform::ReadU32LE(data, 8)) / 2;
  header.bitCount = int64_t{*platform::ReadU16LE(data, 12)} * int64_t{*platform::ReadU16LE(data, 14)};
  return header;
}

DibStatus LayoutDib(std::span<const uint8_t> data, const DibHeader& header, DibLayout& layout) {
  // Reset first, so every failed status leaves the layout empty.
  layout = DibLayout{};
  if (data.size() < kBitmapHeaderSize || header.width < 1 || header.height < 1) return DibStatus::kOutsideLimits;
  if (header.width > kMaxImageSide || header.height > kMaxImageSide) return DibStatus::kTooLarge;
  // Before any size is computed from it.
  if (DepthForBitCount(header.bitCount) < 0) return DibStatus::kInvalidDepth;

  const uint64_t width = static_cast<uint64_t>(header.width);
  const uint64_t height = static_cast<uint64_t>(header.height);
  const uint64_t bits = static_cast<uint64_t>(header.bitCount);
  const uint64_t entries = PaletteEntriesFor(header.bitCount);
  const uint64_t colorStride = ColorStride(width, bits);
  const uint64_t maskStride = MaskStride(width);
  const uint64_t paletteEnd = kBitmapHeaderSize + 4 * entries;
  const uint64_t colorEnd = paletteEnd + height * colorStride;
  // A 32-bit entry is read without mask rows, so maskRows stays empty and the size check does not
  // count them.
  const bool readsMask = header.bitCount != 32;
  const uint64_t maskEnd = colorEnd + (readsMask ? height * maskStride : 0);
  // Every span taken below lies within the data once this check passes.
  if (maskEnd > data.size()) return DibStatus::kOutsideLimits;

  layout.width = header.width;
  layout.height = header.height;
  layout.bitCount = static_cast<int32_t>(header.bitCount);
  layout.paletteEntries = static_cast<std::size_t>(entries);
  layout.palette = data.subspan(kBitmapHeaderSize, static_cast<std::size_t>(4 * entries));
  layout.colorRows = data.subspan(static_cast<std::size_t>(paletteEnd), static_cast<std::size_t>(height * colorStride));
  layout.colorStride = static_cast<std::size_t>(colorStride);
  layout.maskStride = static_cast<std::size_t>(maskStride);
  if (readsMask) {
    layout.maskRows = data.subspan(static_cast<std::size_t>(colorEnd), static_cast<std::size_t>(height * maskStride));
  }
  return DibStatus::kOk;
}

}  // namespace gw::ico
