#pragma once
// Path templates of the per-group writers: a path whose last directives are
// "%@" (a text) and "%d" (a number) in the order the writer fills them, for
// example FOLDER/BASE_%@%dx%d.icns. Only those last directives are filled;
// every other character, a "%" in a folder or base name included, stands for
// itself. No printf-style formatting is involved.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace gw::documents {

using PathTemplateArgument = std::variant<std::string, std::int32_t>;

// None when the template lacks the directives the arguments need.
std::optional<std::string> FillPathTemplate(std::string_view pathTemplate,
                                            std::span<const PathTemplateArgument> arguments);

}  // namespace gw::documents
