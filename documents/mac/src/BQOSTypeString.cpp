#include "glyphwright/documents/mac/BQOSTypeString.h"

#include "glyphwright/platform/mac/four_char_code.hpp"

std::string BQOSTypeString::stringForOSType(std::uint32_t code) { return gw::mac::FourCCText(code); }
