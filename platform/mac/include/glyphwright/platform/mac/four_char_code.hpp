#pragma once
// Four-character codes (Mac type, creator and element codes) as 32-bit values.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace gw::platform::mac {

using OSType = std::uint32_t;

// 'icns' as a number: the first character in the most significant byte.
constexpr OSType FourCC(const char (&text)[5]) {
    return (static_cast<OSType>(static_cast<unsigned char>(text[0])) << 24) |
           (static_cast<OSType>(static_cast<unsigned char>(text[1])) << 16) |
           (static_cast<OSType>(static_cast<unsigned char>(text[2])) << 8) |
           static_cast<OSType>(static_cast<unsigned char>(text[3]));
}

// The same for a text known only at run time; it must hold four characters.
constexpr OSType FourCC(std::string_view text) {
    OSType code = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        code = (code << 8) | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
    }
    return code;
}

// The four bytes of the code, most significant first.
inline std::string FourCCText(OSType code) {
    std::string text(4, '\0');
    for (int i = 0; i < 4; ++i) text[i] = static_cast<char>((code >> (24 - 8 * i)) & 0xFF);
    return text;
}

}  // namespace gw::platform::mac
