#include "glyphwright/platform/console_log.hpp"

#include <cstdio>

namespace gw::platform {

namespace {
LogCapture* activeCapture = nullptr;
}

LogCapture::LogCapture() : previous_(activeCapture) { activeCapture = this; }

LogCapture::~LogCapture() { activeCapture = previous_; }

void logLine(std::string_view line) {
    if (activeCapture) {
        activeCapture->lines_.emplace_back(line);
        return;
    }
    // One write per line so lines of other writers do not interleave inside it.
    std::string text(line);
    text.push_back('\n');
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

}  // namespace gw::platform
