// Counts what zlib's inflate produces: this definition stands in for the
// library's in the test executable that links it, so the PNG decoder's calls
// come here too, and forwards each call to the library's own.
#include <dlfcn.h>
#include <zlib.h>

#include <atomic>

#include "glyphwright/testing/png_streams.hpp"

namespace {

std::atomic<std::uint64_t> inflated{0};

}  // namespace

extern "C" int inflate(z_streamp stream, int flush) {
    using Inflate = int (*)(z_streamp, int);
    static const auto real = reinterpret_cast<Inflate>(dlsym(RTLD_NEXT, "inflate"));
    const uInt before = stream->avail_out;
    const int result = real(stream, flush);
    inflated += before - stream->avail_out;
    return result;
}

namespace gw::testing {

InflatedBytes::InflatedBytes() : start_(inflated) {}

std::uint64_t InflatedBytes::count() const { return inflated - start_; }

}  // namespace gw::testing
