// Property lists come from files anyone can edit: stored settings, Info.plist.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "glyphwright/platform/property_list.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto dictionary = gw::platform::parsePropertyList(text)) {
        // What we read must write back and read again.
        if (!gw::platform::parsePropertyList(gw::platform::writePropertyList(*dictionary))) __builtin_trap();
    }
    return 0;
}
