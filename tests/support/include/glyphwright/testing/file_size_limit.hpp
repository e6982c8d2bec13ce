#pragma once
// Makes writes fail part-way without root: for its lifetime, no file of this
// process (or of a program it starts) may grow past a number of bytes. A
// write across the limit writes up to it, the next one fails with EFBIG
// (the signal the kernel would send instead is ignored meanwhile).

#include <signal.h>
#include <sys/resource.h>

#include <cstdint>

namespace gw::testing {

class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(std::uint64_t bytes);
    ~ScopedFileSizeLimit();
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

    // False when the limit could not be set (the test should then skip).
    bool active() const { return active_; }

private:
    struct rlimit previousLimit_ {};
    struct sigaction previousAction_ {};
    bool active_ = false;
};

}  // namespace gw::testing
