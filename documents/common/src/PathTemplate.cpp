#include "glyphwright/documents/common/PathTemplate.hpp"

#include <vector>

namespace gw::documents {

std::optional<std::string> FillPathTemplate(std::string_view pathTemplate,
                                            std::span<const PathTemplateArgument> arguments) {
    // Find the directives from the end: the writer's suffix comes after any
    // folder or base name, so those may hold "%d" or "%@" of their own.
    std::vector<std::size_t> positions(arguments.size());
    std::size_t limit = pathTemplate.size();
    for (std::size_t i = arguments.size(); i-- > 0;) {
        const std::string_view directive = std::holds_alternative<std::string>(arguments[i]) ? "%@" : "%d";
        if (limit < 2) return std::nullopt;
        const std::size_t found = pathTemplate.rfind(directive, limit - 2);
        if (found == std::string_view::npos) return std::nullopt;
        positions[i] = found;
        limit = found;
    }
    std::string result;
    std::size_t copied = 0;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        result.append(pathTemplate.substr(copied, positions[i] - copied));
        if (const auto* text = std::get_if<std::string>(&arguments[i])) {
            result.append(*text);
        } else {
            result.append(std::to_string(std::get<std::int32_t>(arguments[i])));
        }
        copied = positions[i] + 2;
    }
    result.append(pathTemplate.substr(copied));
    return result;
}

}  // namespace gw::documents
