/*
 * Lowers the process's soft file size limit while the object lives and ignores SIGXFSZ meanwhile,
 * so a write past the limit fails instead of ending the process; the destructor puts both back.
 */
#include "glyphwright/testing/file_size_limit.hpp"

namespace gw::testing {

ScopedFileSizeLimit::ScopedFileSizeLimit(std::uint64_t bytes) {
    if (::getrlimit(RLIMIT_FSIZE, &previousLimit_) != 0) return;
    // A request above the hard limit changes nothing and leaves active_ false.
    if (previousLimit_.rlim_max != RLIM_INFINITY && bytes > previousLimit_.rlim_max) return;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    if (::sigaction(SIGXFSZ, &ignore, &previousAction_) != 0) return;
    struct rlimit limited = previousLimit_;
    limited.rlim_cur = static_cast<rlim_t>(bytes);
    if (::setrlimit(RLIMIT_FSIZE, &limited) != 0) {
        ::sigaction(SIGXFSZ, &previousAction_, nullptr);
        return;
    }
    active_ = true;
}

ScopedFileSizeLimit::~ScopedFileSizeLimit() {
    if (!active_) return;
    ::setrlimit(RLIMIT_FSIZE, &previousLimit_);
    ::sigaction(SIGXFSZ, &previousAction_, nullptr);
}

}  // namespace gw::testing
