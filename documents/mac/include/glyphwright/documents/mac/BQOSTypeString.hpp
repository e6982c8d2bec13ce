#pragma once
// The text of a four-character code, for log lines.
#include <cstdint>
#include <string>

class BQOSTypeString {
public:
    // The four bytes of the code, most significant first, as characters.
    static std::string stringForOSType(std::uint32_t code);
};
