// An icns file read into an empty document: the merge, the engine's
// inflation of every element and the image-source path on hostile input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "glyphwright/documents/mac/MacIconFamily.hpp"
#include "glyphwright/platform/console_log.hpp"
#include "glyphwright/platform/mac/icon_family.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto family = gw::platform::mac::IconFamily::Parse(std::span<const std::uint8_t>(data, size));
    if (!family) return 0;
    gw::platform::LogCapture quiet;
    // The element path and the image-source path, by the parity of the size.
    ::setenv("GW_SYSTEM_VERSION", size % 2 ? "10.5" : "10.6", 1);
    BQResourceContentArray document;
    bool changed = false;
    gw::documents::ExtractIconFamily(document, &changed, *family);
    return 0;
}
