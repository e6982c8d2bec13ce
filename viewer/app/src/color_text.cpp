/*
 * Converts between colour text and four components. Parsing and formatting use from_chars and
 * to_chars, which ignore the process locale. Numbers are read one after another until one fails.
 * Formatting writes the same fixed layout that parsing reads back.
 */
#include "glyphwright/viewer/app/color_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace glyphwright::viewer {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// One number the way "%f" scans it; nothing when there is none.
std::optional<double> scanNumber(std::string_view& text) {
  // from_chars does not skip leading white space, so the scan starts past it.
  std::size_t at = 0;
  while (at < text.size() && isSpace(text[at])) ++at;
  if (at < text.size() && text[at] == '+') ++at;  // from_chars takes no plus sign
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
  // With no number here, the caller stops and the remaining components keep their defaults.
  if (error != std::errc()) return std::nullopt;
  // Drops the white space and the number just read, so the next scan starts after it.
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return value;
}

// NaN, which from_chars accepts as "nan", becomes 1. Other values are clamped: "2 -1" gives red 1
// and green 0.
double clampComponent(double value) { return std::isnan(value) ? 1.0 : std::clamp(value, 0.0, 1.0); }

}  // namespace

RgbaComponents componentsFromString(std::optional<std::string_view> text) {
  RgbaComponents components;
  if (!text) return components;
  std::string_view rest = *text;
  for (double* component : {&components.red, &components.green, &components.blue, &components.alpha}) {
    const auto value = scanNumber(rest);
    // Stops at the first unreadable number: "0.5 x 0.2" sets only red, and the other three stay 1.
    if (!value) break;
    *component = clampComponent(*value);
  }
  return components;
}

std::string stringFromComponents(const RgbaComponents& components) {
  std::string text;
  for (double component : {components.red, components.green, components.blue, components.alpha}) {
    std::array<char, 64> buffer{};
    // Fixed notation with six decimals matches "%f": 0.5 gives "0.500000".
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), component,
                                      std::chars_format::fixed, 6);
    if (!text.empty()) text += ' ';
    text.append(buffer.data(), result.ptr);
  }
  return text;
}

}  // namespace glyphwright::viewer
