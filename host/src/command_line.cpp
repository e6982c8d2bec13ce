/*
 * Turns gwhost's argument list into a HostCommand. Options are matched one at a time, and those
 * taking a value consume the next argument. Anything not starting with "--", other than -h, is
 * collected as the image path. Checks on the command as a whole come after the loop. A
 * --host-version value goes through ParseHostVersion, which splits on dots and bounds each part
 * with parseNumber.
 */
#include "glyphwright/host/command_line.hpp"

#include <charconv>

namespace gw::host {
namespace {

// Accepts only a whole run of decimal digits within 0..maximum: "12" passes, "12a" fails the end
// check, "-1" parses but fails the range check, and an empty part fails before from_chars is
// reached.
bool parseNumber(std::string_view text, int32_t maximum, int32_t* value) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return error == std::errc() && end == text.data() + text.size() && *value >= 0 && *value <= maximum;
}

}  // namespace

std::optional<HostVersion> ParseHostVersion(const std::string& text) {
    HostVersion version{0, 0, 0};
    // The parts and maximum line up by index, so the i-th dotted part is bounded by the i-th
    // limit: 0x7FFF for major, 0xFF for minor and fix.
    int32_t* parts[] = {&version.major, &version.minor, &version.fix};
    const int32_t maximum[] = {0x7FFF, 0xFF, 0xFF};
    std::string_view rest = text;
    for (int i = 0; i < 3; ++i) {
        const std::size_t dot = rest.find('.');
        if (!parseNumber(rest.substr(0, dot), maximum[i], parts[i])) return std::nullopt;
        // With no more dots, the parts not reached keep 0, so "7.1" gives 7.1.0 and "7" gives
        // 7.0.0.
        if (dot == std::string_view::npos) return version;
        rest.remove_prefix(dot + 1);
    }
    return std::nullopt;
}

std::optional<HostCommand> ParseHostCommand(const std::vector<std::string>& arguments, std::string* problem) {
    HostCommand command;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Takes the following argument as the value and moves i past it, so the loop never reads a
        // value as an option; an option in last place with no value sets *problem instead.
        auto value = [&](std::string* out) {
            if (i + 1 >= arguments.size()) {
                *problem = argument + " needs a value";
                return false;
            }
            *out = arguments[++i];
            return true;
        };
        std::string text;
        if (argument == "--help" || argument == "-h") {
            command.help = true;
        } else if (argument == "--about") {
            command.about = true;
        } else if (argument == "--plugin") {
            if (!value(&text)) return std::nullopt;
            command.plugin = text;
        } else if (argument == "--output") {
            if (!value(&text)) return std::nullopt;
            command.output = text;
        } else if (argument == "--selection") {
            if (!value(&text)) return std::nullopt;
            command.selection = text;
        } else if (argument == "--host-version") {
            if (!value(&text)) return std::nullopt;
            const auto version = ParseHostVersion(text);
            if (!version) {
                *problem = "bad host version '" + text + "' (X, X.Y or X.Y.Z)";
                return std::nullopt;
            }
            command.version = *version;
        } else if (argument == "--dialog") {
            if (!value(&text)) return std::nullopt;
            if (text == "show") {
                command.dialog = DialogRequest::kShow;
            } else if (text == "hide") {
                command.dialog = DialogRequest::kDontShow;
            } else if (text == "none") {
                command.dialog = DialogRequest::kNoDescriptor;
            } else {
                *problem = "bad --dialog value '" + text + "' (show, hide or none)";
                return std::nullopt;
            }
        } else if (argument.starts_with("--")) {
            *problem = "unknown option " + argument;
            return std::nullopt;
        } else {
            // A single dash does not mark an option here, so "-x" counts as an image path.
            positional.push_back(argument);
        }
    }
    // Help returns even with no plug-in or image given, though an unknown option or a bad value
    // earlier in the list has already failed.
    if (command.help) return command;
    if (command.plugin.empty()) {
        *problem = "no plug-in given (--plugin)";
        return std::nullopt;
    }
    // An about-only command needs no image; if exactly one is given, it falls through and the
    // image is kept.
    if (command.about && positional.empty()) return command;
    if (positional.size() != 1) {
        *problem = positional.empty() ? "no image file given" : "more than one image file given";
        return std::nullopt;
    }
    command.image = positional.front();
    return command;
}

}  // namespace gw::host
