/*
 * A growable byte buffer with a cursor that acts like a file. Reads stop at the end and writes
 * past the end extend it. Seeks may place the cursor anywhere from 0 to kMaxBytes, even beyond the
 * data. No write may end past kMaxBytes.
 */
#include "glyphwright/platform/codecs/memory_file.hpp"

#include <algorithm>
#include <cstring>

namespace gw::platform::codecs {

std::size_t MemoryFile::read(void* buffer, std::size_t count) {
    // A cursor at or past the end reads nothing and stays where it is.
    if (position_ >= bytes_.size()) return 0;
    const std::size_t copied = std::min(count, bytes_.size() - static_cast<std::size_t>(position_));
    if (copied > 0) std::memcpy(buffer, bytes_.data() + position_, copied);
    position_ += copied;
    return copied;
}

bool MemoryFile::write(const void* buffer, std::size_t count) {
    // The second test is a subtraction so that position_ + count cannot overflow. It refuses any
    // write that would end past kMaxBytes.
    if (count > kMaxBytes || position_ > kMaxBytes - count) return false;
    const std::size_t end = static_cast<std::size_t>(position_ + count);
    if (end > bytes_.size()) bytes_.resize(end);  // a gap left by a seek past the end becomes zeros
    if (count > 0) std::memcpy(bytes_.data() + position_, buffer, count);
    position_ = end;
    return true;
}

bool MemoryFile::seek(std::int64_t offset, int whence) {
    // SEEK_SET keeps base at 0, and any other origin value is refused.
    std::int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<std::int64_t>(position_);
    else if (whence == SEEK_END) base = static_cast<std::int64_t>(bytes_.size());
    else if (whence != SEEK_SET) return false;
    // Both terms are at most 2^32 in size here, so the sum cannot overflow.
    if (offset > static_cast<std::int64_t>(kMaxBytes) || offset < -static_cast<std::int64_t>(kMaxBytes)) return false;
    const std::int64_t target = base + offset;
    // A negative target, or one past kMaxBytes, leaves the cursor where it was.
    if (target < 0 || target > static_cast<std::int64_t>(kMaxBytes)) return false;
    position_ = static_cast<std::uint64_t>(target);
    return true;
}

}  // namespace gw::platform::codecs
