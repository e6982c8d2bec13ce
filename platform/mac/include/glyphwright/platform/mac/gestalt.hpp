#pragma once
// The system queries of Gestalt that the documents rely on.
#include <cstdint>

#include "glyphwright/platform/mac/four_char_code.hpp"
#include "glyphwright/platform/mac/os_errors.hpp"

namespace gw::platform::mac {

inline constexpr OSType gestaltSystemVersion = FourCC("sysv");
// A current system: new enough for every path of the documents.
inline constexpr std::int32_t kDefaultSystemVersion = 0x1060;
// Tests pretend to run on another system with, e.g., GW_SYSTEM_VERSION=10.3.9
// (or 0x1039); a value that is neither makes the query fail.
inline constexpr const char* kSystemVersionVariable = "GW_SYSTEM_VERSION";

// 'sysv' gives the system version, one hexadecimal digit per decimal digit
// (0x1040 for 10.4.0). Other selectors: gestaltUndefSelectorErr.
OSErr Gestalt(OSType selector, std::int32_t* response);

}  // namespace gw::platform::mac
