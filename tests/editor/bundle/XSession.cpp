/*
 * Starts programs with posix_spawn in a process group of their own, with standard input from
 * /dev/null and output and errors in files, and reaps them. The destructor sends SIGTERM to the
 * group, waits up to 5 s, then sends SIGKILL and waits without a limit. waitForExit polls waitpid
 * every 20 ms through WaitUntil and caches the status, so later calls return it at once. RunWithin
 * runs one such process in a temporary folder and reads its files only once it has ended.
 * VirtualDisplay starts Xvfb and reads the display number Xvfb writes into a pipe.
 */
#include "XSession.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "glyphwright/testing/process.hpp"
#include "glyphwright/testing/temporary_folder.hpp"

namespace gw::editor::testing {

namespace {

// The pointers, ended by nullptr as posix_spawn needs, point into texts and stay valid only while
// texts lives unchanged.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (auto& text : texts) result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

}  // namespace

BackgroundProcess::BackgroundProcess(const Command& command, const std::filesystem::path& outputStem)
    : outPath_(outputStem.string() + ".out"), errPath_(outputStem.string() + ".err") {
    // Copied because the pointers must be to mutable chars.
    std::vector<std::string> argv = command.argv;
    std::vector<std::string> environment = gw::testing::EnvironmentWith(command.environment);
    std::vector<char*> argp = pointers(argv);
    std::vector<char*> envp = pointers(environment);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The program gets a process group of its own, so that stopping it
    // reaches whatever it started.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = 0;
    // On failure pid_ stays -1, so started() is false and the destructor and waitForExit do
    // nothing.
    if (posix_spawn(&pid, argp[0], &actions, &attributes, argp.data(), envp.data()) == 0) pid_ = pid;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
}

BackgroundProcess::~BackgroundProcess() {
    // An ended program was already reaped when exitStatus_ was set, so its pid may no longer be
    // ours to signal.
    if (pid_ <= 0 || exitStatus_) return;
    ::kill(-pid_, SIGTERM);
    if (waitForExit(5s)) return;
    ::kill(-pid_, SIGKILL);
    int status = 0;
    // Retried on EINTR so that the child is always reaped before the object goes.
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
}

std::optional<int> BackgroundProcess::waitForExit(std::chrono::milliseconds limit) {
    // Returns the cached status, because waitpid on a reaped pid would fail.
    if (pid_ <= 0 || exitStatus_) return exitStatus_;
    WaitUntil(
        [this] {
            int status = 0;
            const pid_t ended = ::waitpid(pid_, &status, WNOHANG);
            // A program ended by a signal has no exit code, so it gets -1.
            if (ended == pid_) exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            // A waitpid failure other than EINTR ends the polling with exitStatus_ still empty.
            return ended == pid_ || (ended < 0 && errno != EINTR);
        },
        limit, 20ms);
    return exitStatus_;
}

// With a 0 ms limit, WaitUntil checks once, then once more at the passed deadline, without
// sleeping.
bool BackgroundProcess::running() { return started() && !waitForExit(0ms); }

std::string BackgroundProcess::output() const { return gw::testing::ReadFileText(outPath_); }

std::string BackgroundProcess::errors() const { return gw::testing::ReadFileText(errPath_); }

TimedRun RunWithin(const Command& command, std::chrono::milliseconds limit) {
    const gw::testing::TemporaryFolder folder("gw-timed-run");
    TimedRun run;
    std::optional<int> status;
    {
        BackgroundProcess process(command, folder / "run");
        status = process.waitForExit(limit);
        run.finished = status.has_value();
        // Read after the end (or the stop at the destructor would race the files).
        if (!run.finished) {
            run.errors = "did not end within " + std::to_string(limit.count()) + " ms";
            // Leaving the block destroys process, which stops and reaps the program.
            return run;
        }
        run.output = process.output();
        run.errors = process.errors();
    }
    run.exitStatus = *status;
    return run;
}

VirtualDisplay::VirtualDisplay(const std::filesystem::path& xvfb, const std::filesystem::path& workFolder,
                               const std::string& screen) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        failure_ = "no pipe for Xvfb's display number";
        return;
    }
    // Only the writing end reaches Xvfb; it writes the number there when ready.
    ::fcntl(ends[1], F_SETFD, 0);
    server_.emplace(Command{{xvfb.string(), "-displayfd", std::to_string(ends[1]), "-screen", "0", screen, "-nolisten",
                             "tcp", "-noreset"},
                            {}},
                    workFolder / "xvfb");
    ::close(ends[1]);
    if (!server_->started()) {
        ::close(ends[0]);
        failure_ = "Xvfb did not start";
        return;
    }
    std::string number;
    const auto end = std::chrono::steady_clock::now() + 30s;
    while (number.find('\n') == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
        if (left <= 0) break;
        pollfd ready{ends[0], POLLIN, 0};
        // A poll timeout or interruption loops back to recompute the time left.
        if (::poll(&ready, 1, static_cast<int>(left)) <= 0) continue;
        char bytes[16];
        const ssize_t got = ::read(ends[0], bytes, sizeof bytes);
        if (got <= 0) break;  // the server ended without a number
        number.append(bytes, static_cast<std::size_t>(got));
    }
    ::close(ends[0]);
    // Keeps the text before the newline: "12\n" becomes "12".
    number = number.substr(0, number.find('\n'));
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
        failure_ = "Xvfb gave no display number within 30 s: " + server_->errors();
        return;
    }
    display_ = ":" + number;
}

}  // namespace gw::editor::testing
