#pragma once
// Colours stored as plain text: four numbers (red, green, blue, alpha)
// separated by white space, in the C locale whatever the process locale.

#include <optional>
#include <string>
#include <string_view>

#include "glyphwright/platform/value.hpp"

namespace gw::platform {

// Settings: the shortest text that reads back as the same numbers, and a
// reader that takes exactly four finite numbers from 0 to 1 separated by
// spaces, or none.
std::string colorToText(const Color& color);
std::optional<Color> colorFromText(std::string_view text);

// The viewer's settings: "%f %f %f %f" (six decimals), and a reader that
// takes up to four numbers the way "%f" scans them; a component that cannot
// be read is 1 and every component is clamped to 0..1.
std::string colorToFixedText(const Color& color);
Color colorFromLooseText(std::optional<std::string_view> text);

}  // namespace gw::platform
