// The AppleDouble reader; whatever it accepts must write back and read again.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "glyphwright/platform/mac/apple_double.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Input that Parse refuses ends the run, so only accepted sidecars are written back.
    auto sidecar = gw::platform::mac::AppleDouble::Parse(std::span<const std::uint8_t>(data, size));
    if (!sidecar) return 0;
    // Replaces the Finder info entry with kFinderInfoBytes zero bytes before writing. The bytes
    // that are reparsed therefore carry an edited entry, and the entry count must match the edited
    // sidecar.
    sidecar->Set(gw::platform::mac::kAppleDoubleFinderInfo,
                 std::vector<std::uint8_t>(gw::platform::mac::kFinderInfoBytes, 0));
    auto again = gw::platform::mac::AppleDouble::Parse(sidecar->Bytes());
    if (!again || again->Entries().size() != sidecar->Entries().size()) __builtin_trap();
    return 0;
}
