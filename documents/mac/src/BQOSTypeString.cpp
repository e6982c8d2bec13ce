/*
 * Log text for a four-character code, delegated to the platform's FourCCText.
 */
#include "glyphwright/documents/mac/BQOSTypeString.hpp"

#include "glyphwright/platform/mac/four_char_code.hpp"

namespace gw::documents {

std::string BQOSTypeString::stringForOSType(std::uint32_t code) { return gw::platform::mac::FourCCText(code); }

}  // namespace gw::documents
