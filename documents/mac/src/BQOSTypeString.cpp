#include "glyphwright/documents/mac/BQOSTypeString.hpp"

#include "glyphwright/platform/mac/four_char_code.hpp"

std::string BQOSTypeString::stringForOSType(std::uint32_t code) { return gw::mac::FourCCText(code); }
