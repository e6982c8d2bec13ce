#pragma once
// Type-safe formatting of printf-style templates (%d %i %u %x %X %o %c %s %@
// %f %e %g %p %%, with flags, width, precision, "*" and positional "n$").
// The argument types are known, so a template whose placeholders do not match
// its arguments still prints something sensible: a missing argument or an
// unknown directive (%n included) is copied literally, a mismatched argument
// is shown in its own natural form. Numbers are written in the C locale.
// Templates may come from files, so a width or precision is capped at
// kMaxFieldWidth and one result at kMaxFormattedBytes (cut at a character
// boundary): a positional argument repeated with a huge width cannot blow up.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace gw::platform {

inline constexpr int kMaxFieldWidth = 1024;
inline constexpr std::size_t kMaxFormattedBytes = std::size_t{1} << 20;

class FormatArg {
public:
    using Data = std::variant<std::int64_t, std::uint64_t, double, std::string, const void*>;

    template <typename T>
    requires(std::is_integral_v<T>&& std::is_signed_v<T> && !std::is_same_v<T, char>) FormatArg(T v)
        : data_(static_cast<std::int64_t>(v)) {}
    template <typename T>
    requires(std::is_integral_v<T>&& std::is_unsigned_v<T> && !std::is_same_v<T, bool>) FormatArg(T v)
        : data_(static_cast<std::uint64_t>(v)) {}
    FormatArg(bool v) : data_(static_cast<std::int64_t>(v ? 1 : 0)) {}
    FormatArg(char v) : data_(static_cast<std::int64_t>(static_cast<unsigned char>(v))) {}
    FormatArg(double v) : data_(v) {}
    FormatArg(float v) : data_(static_cast<double>(v)) {}
    FormatArg(const char* v) : data_(std::string(v ? v : "(null)")) {}
    FormatArg(std::string_view v) : data_(std::string(v)) {}
    FormatArg(const std::string& v) : data_(v) {}
    template <typename T>
    requires(!std::is_same_v<std::remove_cv_t<T>, char>) FormatArg(T* v) : data_(static_cast<const void*>(v)) {}
    FormatArg(std::nullptr_t) : data_(static_cast<const void*>(nullptr)) {}

    const Data& data() const { return data_; }

private:
    Data data_;
};

std::string formatWithArgs(std::string_view format, std::span<const FormatArg> args);

template <typename... Args>
std::string formatString(std::string_view format, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> packed{FormatArg(args)...};
    return formatWithArgs(format, packed);
}

// A pointer as "0x" and at least eight hex digits, never cut to 32 bits.
std::string pointerText(const void* pointer);

}  // namespace gw::platform
