/*
 * Runs a program as a child process and reports how it ended and what it printed. EnvironmentWith
 * merges the inherited environment with overrides. RunProcess turns that list and argv into
 * null-terminated char* arrays and spawns the child with stdin from /dev/null and stdout and
 * stderr sent to files in a temporary folder. It then waits for the child and reads both files
 * back. When the folder cannot be made or the spawn fails, the ProcessResult comes back as
 * constructed.
 */
#include "glyphwright/testing/process.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "glyphwright/testing/temporary_folder.hpp"

extern char** environ;

namespace gw::testing {

// An inherited entry is dropped when any extra entry has the same name, meaning the text before
// the first '=' (or the whole entry when it has none); the extras are appended at the end.
// Example: extra {"LANG=C"} drops an inherited LANG=en_US.UTF-8 and keeps every other entry in
// environ order.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& extra) {
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const auto& added : extra) replaced |= added.substr(0, added.find('=')) == name;
        if (!replaced) environment.push_back(entry);
    }
    environment.insert(environment.end(), extra.begin(), extra.end());
    return environment;
}

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment) {
    const TemporaryFolder folder("gw-process");
    ProcessResult result;
    if (folder.path().empty()) return result;
    const std::filesystem::path outPath = folder / "out";
    const std::filesystem::path errPath = folder / "err";

    std::vector<std::string> environment = EnvironmentWith(extraEnvironment);
    // envp points into the strings of environment, which must stay alive and unchanged until
    // posix_spawn returns.
    std::vector<char*> envp;
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    // Copied so that data() yields the non-const char* that posix_spawn's argument array takes.
    std::vector<std::string> args = argv;
    std::vector<char*> argp;
    for (auto& a : args) argp.push_back(a.data());
    argp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    // posix_spawn, unlike posix_spawnp, does no PATH search, so argv[0] must be a path to the
    // program.
    const int spawned = posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned == 0) {
        int status = 0;
        // Retries for as long as the wait is interrupted by a signal.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // Only a normal exit sets exitCode; a child ended by a signal leaves it as ProcessResult
        // starts it.
        if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
        // Read after the child is reaped, so the files hold everything it wrote.
        result.out = ReadFileText(outPath);
        result.err = ReadFileText(errPath);
    }
    return result;
}

}  // namespace gw::testing
