// What the filter plug-in asks of the operating system besides the system
// version (Gestalt is gw_platform_mac's): note alerts, the beep and a console
// line. By default they go to stderr, which is the host's console; a
// recorder captures them instead while it lives, for tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gw::platform::host_api {

// A note alert with one button: the title is the message, the text the explanation.
void ShowNoteAlert(std::string_view title, std::string_view text);
void SysBeep(int16_t duration);
// One line on the console: exactly the text, then a newline.
void WriteConsoleLine(std::string_view text);

struct RecordedAlert {
    std::string title;
    std::string text;
    bool operator==(const RecordedAlert&) const = default;
};

// Captures alerts, beeps and console lines while alive; nests.
class SystemEventRecorder {
public:
    SystemEventRecorder();
    ~SystemEventRecorder();
    SystemEventRecorder(const SystemEventRecorder&) = delete;
    SystemEventRecorder& operator=(const SystemEventRecorder&) = delete;

    std::vector<RecordedAlert> alerts;
    std::vector<int16_t> beeps;
    std::vector<std::string> consoleLines;

private:
    SystemEventRecorder* previous_;
};

}  // namespace gw::platform::host_api
