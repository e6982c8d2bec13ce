/*
 * Answers only the system-version Gestalt selector, and reads the version from an environment
 * variable. If the variable is unset or empty, the answer is kDefaultSystemVersion. Otherwise the
 * text must be a hex value or a dotted 10.x or 10.x.y version, which ParseVersion turns into the
 * 0x10xy form.
 */
#include "glyphwright/platform/mac/gestalt.hpp"

#include <charconv>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace gw::platform::mac {
namespace {

// "10.4", "10.3.9" or "0x1040"; each part of a dotted version is one
// decimal digit except the major number (10).
std::optional<std::int32_t> ParseVersion(std::string_view text) {
    // The hex form must use every character after the prefix and be positive, so "0x" alone or
    // "0x0" fails.
    if (text.starts_with("0x") || text.starts_with("0X")) {
        std::int32_t value = 0;
        auto digits = text.substr(2);
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
        if (error != std::errc() || end != digits.data() + digits.size() || value <= 0) return std::nullopt;
        return value;
    }
    int parts[3] = {0, 0, 0};
    int count = 0;
    while (!text.empty() && count < 3) {
        auto dot = text.find('.');
        auto part = text.substr(0, dot);
        auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), parts[count]);
        if (error != std::errc() || end != part.data() + part.size() || parts[count] < 0) return std::nullopt;
        ++count;
        if (dot == std::string_view::npos) {
            text = {};
            break;
        }
        text.remove_prefix(dot + 1);
    }
    if (!text.empty() || count < 2 || parts[0] != 10 || parts[1] > 9 || parts[2] > 9) return std::nullopt;
    return 0x1000 + parts[1] * 0x10 + parts[2];
}

}  // namespace

OSErr Gestalt(OSType selector, std::int32_t* response) {
    // Any other selector, or a null response pointer, is reported as an undefined selector.
    if (selector != gestaltSystemVersion || response == nullptr) return gestaltUndefSelectorErr;
    const char* value = std::getenv(kSystemVersionVariable);
    if (value == nullptr || *value == '\0') {
        *response = kDefaultSystemVersion;
        return noErr;
    }
    auto parsed = ParseVersion(value);
    // A malformed variable is an error and does not fall back to the default.
    if (!parsed) return gestaltUndefSelectorErr;
    *response = *parsed;
    return noErr;
}

}  // namespace gw::platform::mac
