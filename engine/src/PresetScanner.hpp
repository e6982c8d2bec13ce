// Reads preset lines the way the preset format is matched: a blank or line end in a pattern
// matches any run of white space (also none), a number skips white space and is an optionally
// signed decimal, every other character must be present exactly. A failed match leaves the
// scanner on the first character that did not fit, so the next pattern starts there.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace gw::engine {

class PresetScanner {
public:
    explicit PresetScanner(std::FILE* file) : file_(file) {}

    // Matches pattern, whose "%d" items store into numbers in order; returns how many numbers were
    // stored, and sets complete when the whole pattern matched.
    int32_t Match(const char* pattern, int32_t* const* numbers, bool& complete);
    // Everything up to the line end (not consumed); keeps the first maxBytes bytes.
    std::string RestOfLine(size_t maxBytes);
    void SkipWhiteSpace();

private:
    int Peek();
    void Advance() { hasPeeked_ = false; }
    bool ReadNumber(int32_t& value);

    std::FILE* file_;
    int peeked_ = EOF;
    bool hasPeeked_ = false;
};

}  // namespace gw::engine
