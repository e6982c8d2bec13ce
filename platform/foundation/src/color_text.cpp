/*
 * Turns a Color into four space-separated numbers in red, green, blue, alpha order and reads such
 * text back. Writing uses either the shortest round-trip form or six fixed decimals. colorFromText
 * accepts only four numbers in 0..1 separated by spaces, while colorFromLooseText reads what it
 * can and always returns a colour.
 */
#include "glyphwright/platform/color_text.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace gw::platform {
namespace {

// Pointers into the caller's colour, so the readers fill it component by component in place.
std::array<double*, 4> components(Color& color) { return {&color.red, &color.green, &color.blue, &color.alpha}; }

std::string componentsText(const Color& color, std::optional<int> decimals) {
    std::string text;
    for (double component : {color.red, color.green, color.blue, color.alpha}) {
        std::array<char, 64> buffer{};
        char* const first = buffer.data();
        char* const last = first + buffer.size();
        // Without decimals to_chars writes the shortest text that reads back to the same double;
        // with 6, 0.5 becomes "0.500000".
        const auto result = decimals ? std::to_chars(first, last, component, std::chars_format::fixed, *decimals)
                                     : std::to_chars(first, last, component);
        if (!text.empty()) text.push_back(' ');
        text.append(first, result.ptr);
    }
    return text;
}

// Which characters separate the numbers, and whether a number may carry a
// plus sign (from_chars takes none; "%f" does).
struct NumberRules {
    bool anyWhiteSpace;
    bool plusSign;
};

bool isSeparator(char c, const NumberRules& rules) {
    if (c == ' ') return true;
    return rules.anyWhiteSpace && (c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v');
}

std::string_view skipSeparators(std::string_view text, const NumberRules& rules) {
    std::size_t at = 0;
    while (at < text.size() && isSeparator(text[at], rules)) ++at;
    return text.substr(at);
}

// The number at the start of `text` after separators; `text` keeps what follows it.
std::optional<double> scanNumber(std::string_view& text, const NumberRules& rules) {
    std::string_view rest = skipSeparators(text, rules);
    if (rules.plusSign && !rest.empty() && rest.front() == '+') rest.remove_prefix(1);
    double value = 0.0;
    // from_chars takes no leading blanks or '+', so both are stripped first; on failure `text` is
    // left as it was.
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (error != std::errc()) return std::nullopt;
    text = rest.substr(static_cast<std::size_t>(end - rest.data()));
    return value;
}

}  // namespace

std::string colorToText(const Color& color) { return componentsText(color, std::nullopt); }

std::string colorToFixedText(const Color& color) { return componentsText(color, 6); }

std::optional<Color> colorFromText(std::string_view text) {
    constexpr NumberRules kSpacesOnly{false, false};
    Color color;
    for (double* component : components(color)) {
        const auto value = scanNumber(text, kSpacesOnly);
        // Infinity, NaN or any number outside 0..1 rejects the whole text.
        if (!value || !std::isfinite(*value) || *value < 0.0 || *value > 1.0) return std::nullopt;
        *component = *value;
    }
    // Trailing spaces are allowed; anything else left over, such as a fifth number, rejects the
    // text.
    if (!skipSeparators(text, kSpacesOnly).empty()) return std::nullopt;
    return color;
}

Color colorFromLooseText(std::optional<std::string_view> text) {
    constexpr NumberRules kAsScanned{true, true};
    // Starts from opaque white: missing text gives white, and components after the first
    // unreadable number keep 1.0. Example: "0.2 1.5" gives red 0.2, green 1.0 by clamping, blue
    // and alpha 1.0; NaN also becomes 1.0.
    Color color{1.0, 1.0, 1.0, 1.0};
    if (!text) return color;
    std::string_view rest = *text;
    for (double* component : components(color)) {
        const auto value = scanNumber(rest, kAsScanned);
        if (!value) break;
        *component = std::isnan(*value) ? 1.0 : std::clamp(*value, 0.0, 1.0);
    }
    return color;
}

}  // namespace gw::platform
