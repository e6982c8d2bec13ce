/*
 * Formats printf-style templates against typed arguments. formatWithArgs copies literal text,
 * turns "%%" into "%", parses each directive with parseDirective, takes "*" widths and precisions
 * from the arguments in order, and picks the argument by "n$" position or next in turn;
 * renderField then hands it to the formatter for its conversion, each ending in pad. An argument
 * whose type does not suit the conversion shows as its plain text, and unknown conversions or
 * missing arguments stay in the output as written. The result is capped at kMaxFormattedBytes, cut
 * on a UTF-8 character boundary.
 */
#include "glyphwright/platform/format.hpp"
#include "glyphwright/platform/utf8.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

namespace gw::platform {

namespace {

// One parsed directive: flag bits, width 0 meaning none, precision -1 meaning none, and the
// conversion character.
struct Directive {
    bool left = false;
    bool plus = false;
    bool space = false;
    bool alternate = false;
    bool zero = false;
    int width = 0;
    int precision = -1;
    char conversion = 0;
};

// Digits are prepended from the least significant; the do-while gives "0" for zero. Example: 255
// in base 16 is "ff".
std::string unsignedDigits(std::uint64_t value, unsigned base, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text;
    do {
        text.insert(text.begin(), digits[value % base]);
        value /= base;
    } while (value != 0);
    return text;
}

std::string naturalNumber(double value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The argument shown as itself, whatever the directive asked for.
std::string naturalText(const FormatArg::Data& data) {
    if (auto* i = std::get_if<std::int64_t>(&data)) return std::to_string(*i);
    if (auto* u = std::get_if<std::uint64_t>(&data)) return std::to_string(*u);
    if (auto* d = std::get_if<double>(&data)) return naturalNumber(*d);
    if (auto* s = std::get_if<std::string>(&data)) return *s;
    return pointerText(std::get<const void*>(data));
}

// Width counts bytes. Zero fill goes between prefix and body so the sign stays first: -42 with
// "%06d" gives "-" + "000" + "42". Left alignment wins over the zero flag, and callers turn zero
// fill off for text and wherever a precision is given.
std::string pad(std::string prefix, std::string body, const Directive& d, bool zeroAllowed) {
    const std::size_t length = prefix.size() + body.size();
    const std::size_t width = d.width > 0 ? static_cast<std::size_t>(d.width) : 0;
    if (length >= width) return prefix + body;
    const std::size_t fill = width - length;
    if (d.left) return prefix + body + std::string(fill, ' ');
    if (d.zero && zeroAllowed) return prefix + std::string(fill, '0') + body;
    return std::string(fill, ' ') + prefix + body;
}

// Integers and doubles as int64: an unsigned above INT64_MAX gives none, and a finite double in
// range is truncated toward zero, so 3.9 gives 3 and -3.9 gives -3; NaN and infinity give none.
std::optional<std::int64_t> asSigned(const FormatArg::Data& data) {
    if (auto* i = std::get_if<std::int64_t>(&data)) return *i;
    if (auto* u = std::get_if<std::uint64_t>(&data)) {
        if (*u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return static_cast<std::int64_t>(*u);
        return std::nullopt;
    }
    if (auto* d = std::get_if<double>(&data)) {
        if (std::isfinite(*d) && *d > -9223372036854775808.0 && *d < 9223372036854775808.0)
            return static_cast<std::int64_t>(*d);
    }
    return std::nullopt;
}

// The value as raw bits for hex, octal, unsigned and %p: a pointer gives its address, a double
// goes through asSigned, and a string gives none.
std::optional<std::uint64_t> asUnsignedBits(const FormatArg::Data& data) {
    if (auto* u = std::get_if<std::uint64_t>(&data)) return *u;
    if (auto* p = std::get_if<const void*>(&data)) return reinterpret_cast<std::uintptr_t>(*p);
    if (auto* i = std::get_if<std::int64_t>(&data)) {
        // A negative 32-bit value shows as its 32-bit pattern, as the platform does.
        if (*i < 0 && *i >= std::numeric_limits<std::int32_t>::min())
            return static_cast<std::uint32_t>(static_cast<std::int32_t>(*i));
        return static_cast<std::uint64_t>(*i);
    }
    if (auto s = asSigned(data)) return static_cast<std::uint64_t>(*s);
    return std::nullopt;
}

std::string formatSigned(const FormatArg::Data& data, const Directive& d) {
    auto value = asSigned(data);
    if (!value) {
        // An unsigned above the int64 range still prints as a decimal; other unreadable types show
        // as plain text.
        if (std::holds_alternative<std::uint64_t>(data))
            return pad({}, std::to_string(std::get<std::uint64_t>(data)), d, true);
        return pad({}, naturalText(data), d, false);
    }
    // The sign comes from the value, else from the "+" or " " flag. The magnitude is negated in
    // unsigned arithmetic, so INT64_MIN gives 9223372036854775808 without overflow.
    std::string prefix = *value < 0 ? "-" : d.plus ? "+" : d.space ? " " : "";
    std::uint64_t magnitude = *value < 0 ? 0 - static_cast<std::uint64_t>(*value) : static_cast<std::uint64_t>(*value);
    std::string digits = unsignedDigits(magnitude, 10, false);
    // A precision sets the least number of digits: "%.3d" of 7 gives "007", "%.0d" of 0 gives
    // nothing, and any precision turns off zero fill.
    if (d.precision >= 0) {
        if (d.precision == 0 && magnitude == 0) digits.clear();
        if (digits.size() < static_cast<std::size_t>(d.precision))
            digits.insert(0, static_cast<std::size_t>(d.precision) - digits.size(), '0');
    }
    return pad(prefix, digits, d, d.precision < 0);
}

std::string formatUnsigned(const FormatArg::Data& data, const Directive& d) {
    if (d.conversion == 'u') {
        // %u of a negative int64 prints it signed, -5 as "-5"; for x, X and o a negative value in
        // the int32 range shows its 32-bit pattern, so %x of -1 gives "ffffffff".
        if (auto* i = std::get_if<std::int64_t>(&data); i && *i < 0) return formatSigned(data, d);
    }
    auto value = asUnsignedBits(data);
    if (!value) return pad({}, naturalText(data), d, false);
    unsigned base = d.conversion == 'o' ? 8 : (d.conversion == 'x' || d.conversion == 'X') ? 16 : 10;
    bool upper = d.conversion == 'X';
    std::string digits = unsignedDigits(*value, base, upper);
    if (d.precision >= 0) {
        if (d.precision == 0 && *value == 0) digits.clear();
        if (digits.size() < static_cast<std::size_t>(d.precision))
            digits.insert(0, static_cast<std::size_t>(d.precision) - digits.size(), '0');
    }
    std::string prefix;
    // The '#' prefix applies only to nonzero values, which also keeps digits nonempty for front();
    // octal gains a leading 0 unless precision already gave one.
    if (d.alternate && *value != 0) {
        if (base == 16) prefix = upper ? "0X" : "0x";
        if (base == 8 && digits.front() != '0') digits.insert(0, 1, '0');
    }
    return pad(prefix, digits, d, d.precision < 0);
}

std::string formatFloating(const FormatArg::Data& data, const Directive& d) {
    double value;
    if (auto* v = std::get_if<double>(&data)) value = *v;
    else if (auto* i = std::get_if<std::int64_t>(&data)) value = static_cast<double>(*i);
    else if (auto* u = std::get_if<std::uint64_t>(&data)) value = static_cast<double>(*u);
    else return pad({}, naturalText(data), d, false);

    // Setting bit 0x20 lower-cases an ASCII letter, so 'E' maps to 'e' and upper marks the capital
    // forms, which upper-case the exponent letter, "inf" and "nan" below.
    const char lower = static_cast<char>(d.conversion | 0x20);
    const bool upper = d.conversion != lower;
    std::chars_format style = lower == 'f'   ? std::chars_format::fixed
                              : lower == 'e' ? std::chars_format::scientific
                                             : std::chars_format::general;
    // Precision defaults to 6 and is capped at 100; "%.2f" of 3.14159 gives "3.14".
    int precision = d.precision < 0 ? 6 : d.precision;
    if (precision > 100) precision = 100;
    // The sign comes from signbit, so -0.0 with %f gives "-0.000000"; the magnitude is printed
    // after it.
    std::string prefix = std::signbit(value) ? "-" : d.plus ? "+" : d.space ? " " : "";
    char buffer[512];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), style, precision);
    std::string body = result.ec == std::errc() ? std::string(buffer, result.ptr) : naturalNumber(value);
    if (upper)
        for (char& c : body) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Zero fill only for finite values: "%05f" of infinity gives "  inf".
    return pad(prefix, body, d, std::isfinite(value));
}

std::string formatText(const FormatArg::Data& data, const Directive& d) {
    std::string text = naturalText(data);
    // Precision caps bytes at a character boundary: "%.2s" of "héllo" keeps only "h", since "é"
    // would end at byte 3.
    if (d.precision >= 0) text = truncateUtf8(text, static_cast<std::size_t>(d.precision));
    return pad({}, text, d, false);
}

std::string formatCharacter(const FormatArg::Data& data, const Directive& d) {
    if (auto value = asSigned(data)) {
        std::string text;
        // The low byte of the integer: 321 (0x141) prints 'A'. A zero byte gives an empty field
        // that is still padded.
        const char byte = static_cast<char>(*value & 0xFF);
        if (byte != '\0') text.push_back(byte);
        return pad({}, text, d, false);
    }
    return pad({}, naturalText(data), d, false);
}

// Saturates at kMaxFieldWidth however many digits follow.
int parseNumber(std::string_view text, std::size_t& pos) {
    int value = 0;
    // Every digit is consumed even after saturation, so pos lands past the whole number.
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        value = std::min(value * 10 + (text[pos] - '0'), kMaxFieldWidth);
        ++pos;
    }
    return value;
}

// One directive as the template writes it, from the character after its '%'
// to its conversion character.
struct DirectiveSyntax {
    Directive directive;                  // width and precision as written
    std::optional<std::size_t> position;  // from "n$", counted from 0
    bool widthFromArgument = false;       // "*"
    bool precisionFromArgument = false;   // ".*"
    std::size_t end = 0;                  // just past the conversion character
};

// None when the template ends before the conversion character.
std::optional<DirectiveSyntax> parseDirective(std::string_view format, std::size_t p) {
    DirectiveSyntax syntax;
    Directive& d = syntax.directive;
    {
        std::size_t q = p;
        const int n = parseNumber(format, q);
        // An "n$" prefix counts from 1: "%2$s" picks argument index 1. Without a following '$' the
        // digits are read again below as the zero flag and width.
        if (q > p && q < format.size() && format[q] == '$' && n > 0) {
            syntax.position = static_cast<std::size_t>(n - 1);
            p = q + 1;
        }
    }
    // Flags may repeat in any order; each only sets its bit.
    for (; p < format.size(); ++p) {
        const char c = format[p];
        if (c == '-') d.left = true;
        else if (c == '+') d.plus = true;
        else if (c == ' ') d.space = true;
        else if (c == '#') d.alternate = true;
        else if (c == '0') d.zero = true;
        else break;
    }
    if (p < format.size() && format[p] == '*') {
        ++p;
        syntax.widthFromArgument = true;
    } else {
        d.width = parseNumber(format, p);
    }
    if (p < format.size() && format[p] == '.') {
        ++p;
        if (p < format.size() && format[p] == '*') {
            ++p;
            syntax.precisionFromArgument = true;
        } else {
            d.precision = parseNumber(format, p);
        }
    }
    while (p < format.size() && std::string_view("hlqjztL").find(format[p]) != std::string_view::npos) ++p;
    // Length modifiers are skipped above because each argument carries its own type; reaching the
    // end here means no conversion character.
    if (p >= format.size()) return std::nullopt;
    d.conversion = format[p];
    syntax.end = p + 1;
    return syntax;
}

bool isKnownConversion(char conversion) {
    // 'n' is absent, so no directive writes into an argument; "%n" is copied out as text.
    static constexpr std::string_view known = "diuxXocsS@fFeEgGp";
    return known.find(conversion) != std::string_view::npos;
}

// The argument as the directive (with its width and precision known) shows it.
std::string renderField(const FormatArg::Data& data, const Directive& d) {
    // Only known conversions reach here; the default case serves s, S and @, all shown as text.
    switch (d.conversion) {
        case 'd':
        case 'i':
            return formatSigned(data, d);
        case 'u':
        case 'x':
        case 'X':
        case 'o':
            return formatUnsigned(data, d);
        case 'c':
            return formatCharacter(data, d);
        case 'p': {
            // %p accepts a pointer or anything asUnsignedBits can read, shown through pointerText.
            const auto bits = asUnsignedBits(data);
            return pad({},
                       bits ? pointerText(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(*bits)))
                            : naturalText(data),
                       d, false);
        }
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
            return formatFloating(data, d);
        default:
            return formatText(data, d);
    }
}

// Appends up to kMaxFormattedBytes in total; false once the result is full.
bool appendBounded(std::string& out, std::string_view piece) {
    // out never exceeds kMaxFormattedBytes, so room cannot wrap; a piece that does not fit is cut
    // at a character boundary and false tells the caller to stop.
    const std::size_t room = kMaxFormattedBytes - out.size();
    if (piece.size() <= room) {
        out.append(piece);
        return true;
    }
    out += truncateUtf8(piece, room);
    return false;
}

}  // namespace

std::string pointerText(const void* pointer) {
    // Lower-case hex padded to at least 8 digits: null gives "0x00000000", 0x1234 gives
    // "0x00001234".
    std::string digits = unsignedDigits(reinterpret_cast<std::uintptr_t>(pointer), 16, false);
    if (digits.size() < 8) digits.insert(0, 8 - digits.size(), '0');
    return "0x" + digits;
}

std::string formatWithArgs(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    // The reserve is only an estimate, bounded so it never exceeds the cap.
    out.reserve(std::min(format.size() + 16 * args.size(), kMaxFormattedBytes));
    std::size_t nextArg = 0;
    std::size_t pos = 0;
    while (pos < format.size()) {
        const std::size_t percent = format.find('%', pos);
        if (percent == std::string_view::npos) {
            appendBounded(out, format.substr(pos));
            break;
        }
        if (!appendBounded(out, format.substr(pos, percent - pos))) break;
        // "%%" is a literal percent sign and uses no argument.
        if (percent + 1 < format.size() && format[percent + 1] == '%') {
            if (!appendBounded(out, "%")) break;
            pos = percent + 2;
            continue;
        }
        const std::optional<DirectiveSyntax> syntax = parseDirective(format, percent + 1);
        // A directive cut off by the template's end is copied with the rest, so "50%" stays "50%".
        if (!syntax) {
            appendBounded(out, format.substr(percent));
            break;
        }
        // "*" takes its argument in order even where the directive is then copied literally.
        Directive d = syntax->directive;
        bool missing = false;
        // A "*" argument is missing when the list has run out or when asSigned cannot read it;
        // values clamp to ±kMaxFieldWidth.
        auto takeInt = [&](int& target) {
            if (nextArg >= args.size()) {
                missing = true;
                return;
            }
            auto value = asSigned(args[nextArg++].data());
            if (!value) missing = true;
            else target = static_cast<int>(std::clamp<std::int64_t>(*value, -kMaxFieldWidth, kMaxFieldWidth));
        };
        if (syntax->widthFromArgument) {
            int width = 0;
            takeInt(width);
            // A negative "*" width means left alignment, as printf does: -5 gives width 5 with the
            // '-' flag.
            if (width < 0) {
                d.left = true;
                width = -width;
            }
            d.width = width;
        }
        if (syntax->precisionFromArgument) {
            int precision = -1;
            takeInt(precision);
            // A negative "*" precision counts as none.
            d.precision = precision < 0 ? -1 : precision;
        }
        const std::string_view directive = format.substr(percent, syntax->end - percent);
        pos = syntax->end;

        if (!isKnownConversion(d.conversion)) {
            if (!appendBounded(out, directive)) break;  // %n and anything unknown stay literal
            continue;
        }
        // An "n$" position does not advance nextArg: in "%2$s %s" the second directive takes
        // argument 0.
        const std::size_t index = syntax->position ? *syntax->position : nextArg++;
        // A missing argument leaves the directive as written: "50% off" parses "% o" as a spaced
        // octal directive and, with no argument, keeps it as text.
        if (missing || index >= args.size()) {
            if (!appendBounded(out, directive)) break;
            continue;
        }
        if (!appendBounded(out, renderField(args[index].data(), d))) break;
    }
    return out;
}

}  // namespace gw::platform
