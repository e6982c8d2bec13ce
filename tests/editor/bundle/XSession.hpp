#pragma once
// What the end-to-end run in a real X server needs: programs started in the
// background and stopped when the test ends, programs run to their end within
// a time limit, and a virtual X display on a free display number.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace gw::editor::testing {

using namespace std::chrono_literals;

// argv[0] is a program's path; environment holds "NAME=value" entries added
// to (or replacing) the test's own.
struct Command {
    std::vector<std::string> argv;
    std::vector<std::string> environment;
};

// A program running in the background with its standard output and error in
// files. Destroying it stops the program (SIGTERM, then SIGKILL) and reaps it.
class BackgroundProcess {
public:
    // Output goes to outputStem + ".out" and ".err". The program inherits
    // every descriptor of ours that lacks close-on-exec.
    BackgroundProcess(const Command& command, const std::filesystem::path& outputStem);
    ~BackgroundProcess();
    BackgroundProcess(const BackgroundProcess&) = delete;
    BackgroundProcess& operator=(const BackgroundProcess&) = delete;

    bool started() const { return pid_ > 0; }
    // The exit status once the program has ended within the time limit; -1
    // when it ended by a signal; none when it still runs (or never started).
    std::optional<int> waitForExit(std::chrono::milliseconds limit);
    bool running();
    std::string output() const;
    std::string errors() const;

private:
    pid_t pid_ = -1;
    std::optional<int> exitStatus_;
    std::filesystem::path outPath_;
    std::filesystem::path errPath_;
};

struct TimedRun {
    bool finished = false;  // false when the program could not start or ran past its limit
    int exitStatus = -1;
    std::string output;
    std::string errors;
};

// Runs the command to its end, or stops it at the limit.
TimedRun RunWithin(const Command& command, std::chrono::milliseconds limit);

// Polls until the condition holds or the limit has passed; the condition's
// last answer.
template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds limit, std::chrono::milliseconds step = 100ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) return condition();
        std::this_thread::sleep_for(step);
    }
    return true;
}

// Xvfb on the first free display number (Xvfb picks it itself and reports
// it once it accepts connections).
class VirtualDisplay {
public:
    VirtualDisplay(const std::filesystem::path& xvfb, const std::filesystem::path& workFolder,
                   const std::string& screen = "1600x1000x24");

    // ":N", or empty when the server did not come up (failure() says why).
    const std::string& display() const { return display_; }
    const std::string& failure() const { return failure_; }

private:
    std::optional<BackgroundProcess> server_;
    std::string display_;
    std::string failure_;
};

}  // namespace gw::editor::testing
