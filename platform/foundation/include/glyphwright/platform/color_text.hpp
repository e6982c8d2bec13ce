#pragma once
// Colours in settings are stored as plain text: four numbers 0 to 1
// (red, green, blue, alpha) separated by spaces, in the C locale.

#include <optional>
#include <string>
#include <string_view>

#include "glyphwright/platform/value.hpp"

namespace gw::platform {

std::string colorToText(const Color& color);
// None unless the text holds exactly four finite numbers from 0 to 1.
std::optional<Color> colorFromText(std::string_view text);

}  // namespace gw::platform
