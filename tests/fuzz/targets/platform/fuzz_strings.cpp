// Strings tables, and their texts used as formats with arguments of every kind.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "glyphwright/platform/format.hpp"
#include "glyphwright/platform/strings_table.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto table = gw::platform::StringsTable::parse(text);
    (void)table.lookup("OK");
    const void* pointer = data;
    (void)gw::platform::formatString(text, 7, -1, 3.5, "arg", pointer, 4000000000u);
    return 0;
}
