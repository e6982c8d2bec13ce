#pragma once
// The text of a four-character code, for log lines.
#include <cstdint>
#include <string>

namespace gw::documents {

class BQOSTypeString {
public:
    // The four bytes of the code, most significant first, as characters.
    static std::string stringForOSType(std::uint32_t code);
};

}  // namespace gw::documents
