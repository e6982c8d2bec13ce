/*
 * Reads a preset FILE one character at a time with one character of lookahead. Peek calls getc
 * only when no character is held, and Advance just drops the held one. Match walks a pattern,
 * calling SkipWhiteSpace for blanks and line ends and ReadNumber for each %d, so every read goes
 * through the same lookahead.
 */
#include "PresetScanner.hpp"

#include <algorithm>
#include <cctype>
#include <limits>

namespace gw::engine {

namespace {
inline bool IsWhiteSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
}  // namespace

int PresetScanner::Peek() {
    if (!hasPeeked_) {
        // EOF is held like any other character, so repeated Peek at the end reads nothing more
        // until Advance.
        peeked_ = std::getc(file_);
        hasPeeked_ = true;
    }
    return peeked_;
}

void PresetScanner::SkipWhiteSpace() {
    while (IsWhiteSpace(Peek())) Advance();
}

// Values beyond the int32 range saturate; none of the values is range-checked later anyway.
bool PresetScanner::ReadNumber(int32_t& value) {
    SkipWhiteSpace();
    bool negative = false;
    // A sign with no digit after it fails, and the sign stays consumed.
    if (Peek() == '+' || Peek() == '-') {
        negative = Peek() == '-';
        Advance();
    }
    if (!std::isdigit(Peek())) return false;
    // The magnitude is capped at 2^31: "-3000000000" gives -2147483648 and "3000000000" gives
    // 2147483647.
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t magnitude = 0;
    while (std::isdigit(Peek())) {
        magnitude = std::min<int64_t>(magnitude * 10 + (Peek() - '0'), kLimit);
        Advance();
    }
    const int64_t signedValue = negative ? -magnitude : std::min<int64_t>(magnitude, kLimit - 1);
    value = static_cast<int32_t>(signedValue);
    return true;
}

int32_t PresetScanner::Match(const char* pattern, int32_t* const* numbers, bool& complete) {
    int32_t stored = 0;
    complete = false;
    for (const char* p = pattern; *p != '\0'; ++p) {
        if (*p == ' ' || *p == '\n') {
            SkipWhiteSpace();
        } else if (p[0] == '%' && p[1] == 'd') {
            int32_t value = 0;
            if (!ReadNumber(value)) return stored;
            *numbers[stored++] = value;
            // Steps past the 'd' of the %d pair.
            ++p;
        } else {
            if (Peek() != static_cast<unsigned char>(*p)) return stored;
            Advance();
        }
    }
    complete = true;
    return stored;
}

std::string PresetScanner::RestOfLine(size_t maxBytes) {
    std::string text;
    for (int c = Peek(); c != EOF && c != '\n'; c = Peek()) {
        if (text.size() < maxBytes) text.push_back(static_cast<char>(c));
        Advance();
    }
    return text;
}

}  // namespace gw::engine
