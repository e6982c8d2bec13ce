// The resource fork reader; whatever it accepts must write back and read again.
#include <cstddef>
#include <cstdint>
#include <span>

#include "glyphwright/platform/mac/resource_fork.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto fork = gw::platform::mac::ResourceFork::Parse(std::span<const std::uint8_t>(data, size));
    if (!fork) return 0;
    auto bytes = fork->Bytes();
    if (!bytes) return 0;
    auto again = gw::platform::mac::ResourceFork::Parse(*bytes);
    if (!again || again->Resources().size() != fork->Resources().size()) __builtin_trap();
    return 0;
}
