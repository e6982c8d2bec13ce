/*
 * Sends alerts, beeps and console lines either to the innermost live SystemEventRecorder or to
 * stderr. Recorders form a stack linked through previous_, with activeRecorder as its top, so they
 * must be destroyed in the reverse order of construction.
 */
#include "glyphwright/platform/host_api/system_services.hpp"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace gw::platform::host_api {
namespace {

// Top of the recorder stack; while it is null, every event goes to stderr.
SystemEventRecorder* activeRecorder = nullptr;

void writeToStderr(std::string_view text) {
    // fwrite, never a format: the text may hold '%'.
    std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace

void ShowNoteAlert(std::string_view title, std::string_view text) {
    if (activeRecorder != nullptr) {
        activeRecorder->alerts.push_back({std::string(title), std::string(text)});
        return;
    }
    std::string shown;
    shown.reserve(title.size() + text.size() + 3);
    // The title and the text each end with a newline, and the reserve covers both.
    shown.append(title).append("\n").append(text).append("\n");
    writeToStderr(shown);
}

void SysBeep(int16_t duration) {
    if (activeRecorder != nullptr) {
        activeRecorder->beeps.push_back(duration);
        return;
    }
    // The bell is written only when stderr is a terminal, so a redirected log gets no control
    // byte.
    if (isatty(STDERR_FILENO) == 1) writeToStderr("\a");
}

void WriteConsoleLine(std::string_view text) {
    if (activeRecorder != nullptr) {
        activeRecorder->consoleLines.emplace_back(text);
        return;
    }
    std::string line(text);
    line.push_back('\n');
    writeToStderr(line);
}

// Each new recorder remembers the one it hides and takes its place; the destructor puts that one
// back.
SystemEventRecorder::SystemEventRecorder() : previous_(activeRecorder) { activeRecorder = this; }

SystemEventRecorder::~SystemEventRecorder() { activeRecorder = previous_; }

}  // namespace gw::platform::host_api
