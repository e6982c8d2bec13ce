// What the filter plug-in asks of the operating system: the system version,
// note alerts, the beep and a console line. By default alerts, beeps and
// console lines go to stderr, which is the host's console; a recorder
// captures them instead while it lives, for tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gw::host_api {

inline constexpr uint32_t kGestaltSystemVersion = 0x73797376;  // 'sysv'
inline constexpr int16_t kGestaltUndefinedSelector = -5551;
// The system version reported when GW_GESTALT_SYSV does not say otherwise.
inline constexpr int32_t kDefaultSystemVersion = 0x1060;
inline constexpr const char* kSystemVersionVariable = "GW_GESTALT_SYSV";

// 'sysv' answers the BCD system version (0x1040 for 10.4.0), from
// GW_GESTALT_SYSV when set ("0x1039" or "1039"); a value that does not parse,
// and any other selector, fail with kGestaltUndefinedSelector.
int16_t Gestalt(uint32_t selector, int32_t* response);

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

}  // namespace gw::host_api
