#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace glyphwright::viewer {

struct RgbaComponents {
  double red = 1.0, green = 1.0, blue = 1.0, alpha = 1.0;
  friend bool operator==(const RgbaComponents&, const RgbaComponents&) = default;
};

// Reads up to four numbers separated by white space as red, green, blue,
// alpha, in the C locale whatever the process locale. A component that
// cannot be read is 1; every component is clamped to 0..1.
RgbaComponents componentsFromString(std::optional<std::string_view> text);

// "%f %f %f %f" of the components, in the C locale.
std::string stringFromComponents(const RgbaComponents& components);

}  // namespace glyphwright::viewer
