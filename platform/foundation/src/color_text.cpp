#include "glyphwright/platform/color_text.hpp"

#include <charconv>
#include <cmath>

namespace gw::platform {

std::string colorToText(const Color& color) {
    std::string text;
    for (double component : {color.red, color.green, color.blue, color.alpha}) {
        char buffer[32];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, component);
        if (!text.empty()) text.push_back(' ');
        text.append(buffer, result.ptr);
    }
    return text;
}

std::optional<Color> colorFromText(std::string_view text) {
    double components[4];
    const char* pos = text.data();
    const char* end = text.data() + text.size();
    for (double& component : components) {
        while (pos < end && *pos == ' ') ++pos;
        auto result = std::from_chars(pos, end, component);
        if (result.ec != std::errc() || !std::isfinite(component) || component < 0.0 || component > 1.0)
            return std::nullopt;
        pos = result.ptr;
    }
    while (pos < end && *pos == ' ') ++pos;
    if (pos != end) return std::nullopt;
    return Color{components[0], components[1], components[2], components[3]};
}

}  // namespace gw::platform
