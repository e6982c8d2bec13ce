#pragma once
// AppleDouble version 2: the sidecar file "._NAME" that carries the Finder
// information and the resource fork of NAME on volumes without forks.
// Entries we do not know are kept as they are.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace gw::platform::mac {

inline constexpr std::uint32_t kAppleDoubleMagic = 0x00051607;
inline constexpr std::uint32_t kAppleDoubleVersion = 0x00020000;
inline constexpr std::uint32_t kAppleDoubleResourceFork = 2;
inline constexpr std::uint32_t kAppleDoubleFinderInfo = 9;
inline constexpr std::size_t kFinderInfoBytes = 32;
// Sidecars are small; a bigger one is refused rather than read whole.
inline constexpr std::size_t kMaxAppleDoubleBytes = 64u << 20;

struct AppleDoubleEntry {
    std::uint32_t id = 0;
    std::vector<std::uint8_t> data;
};

class AppleDouble {
public:
    // None when the header is damaged or an entry reaches outside the file.
    static std::optional<AppleDouble> Parse(std::span<const std::uint8_t> bytes);
    std::vector<std::uint8_t> Bytes() const;

    const AppleDoubleEntry* Find(std::uint32_t id) const;
    // Replaces the entry's data, or adds the entry (Finder information before
    // the resource fork, as Mac OS lays them out).
    void Set(std::uint32_t id, std::vector<std::uint8_t> data);
    bool Remove(std::uint32_t id);
    const std::vector<AppleDoubleEntry>& Entries() const { return entries_; }

private:
    std::uint8_t filler_[16] = {'M', 'a', 'c', ' ', 'O', 'S', ' ', 'X', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    std::vector<AppleDoubleEntry> entries_;
};

}  // namespace gw::platform::mac
