#pragma once
// The console log: one line per message on stderr. Tests capture the lines
// with a LogCapture instead.

#include <string>
#include <string_view>
#include <vector>

#include "glyphwright/platform/format.hpp"

namespace gw::platform {

void logLine(std::string_view line);

// Fills a template such as "X: y: IMFoo error = %d" with typed arguments.
template <typename... Args>
void logFormat(std::string_view format, const Args&... args) {
    logLine(formatString(format, args...));
}

// While one exists, log lines go to the newest capture instead of stderr.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

private:
    friend void logLine(std::string_view line);
    std::vector<std::string> lines_;
    LogCapture* previous_;
};

}  // namespace gw::platform
