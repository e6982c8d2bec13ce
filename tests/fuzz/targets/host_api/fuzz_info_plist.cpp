// Info.plist text as found in a bundle on disk: any bytes, looked up by the
// keys the bundle code asks for.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "glyphwright/platform/host_api/property_list.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const char* key : {"CFBundleIdentifier", "CFBundleExecutable"}) {
    if (const auto value = gw::host_api::PropertyListString(text, key)) {
      // A value never reaches past the text it came from.
      if (value->size() > size) __builtin_trap();
    }
  }
  return 0;
}
