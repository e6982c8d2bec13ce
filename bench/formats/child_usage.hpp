#pragma once
// A read made in a child process, so that the processor time and the peak
// memory measured are its own and not the benchmark's.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>

namespace gw::bench {

struct ChildUsage {
    double cpuSeconds = 0;  // user and system time
    double peakMiB = 0;     // the child's largest resident set
};

// Runs `work` in a child process; none when the child could not be started
// or did not exit normally.
inline std::optional<ChildUsage> RunInChild(const std::function<void()>& work) {
    const pid_t child = fork();
    if (child == 0) {
        work();
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status)) return std::nullopt;
    const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return ChildUsage{cpu, static_cast<double>(usage.ru_maxrss) / 1024};
}

}  // namespace gw::bench
