#pragma once
// A file in memory for encoders that write, seek back to patch offsets and
// seek past the end to align what follows: the bytes skipped over are zero,
// never whatever the heap held before, so one image always encodes to the
// same bytes and no stale memory reaches a file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <utility>
#include <vector>

namespace gw::platform::codecs {

class MemoryFile {
public:
    // Classic TIFF offsets and the codec library's memory streams are 32 bits.
    static constexpr std::uint64_t kMaxBytes = std::numeric_limits<std::uint32_t>::max();

    // Copies up to `count` bytes from the position on; the number copied.
    std::size_t read(void* buffer, std::size_t count);
    // False, with nothing written, when the file would pass kMaxBytes.
    bool write(const void* buffer, std::size_t count);
    // `whence` is SEEK_SET, SEEK_CUR or SEEK_END; false, with the position
    // kept, for a negative or too large result.
    bool seek(std::int64_t offset, int whence);

    std::uint64_t position() const { return position_; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
    std::uint64_t position_ = 0;
};

}  // namespace gw::platform::codecs
