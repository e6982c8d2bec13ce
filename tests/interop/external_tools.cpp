#include "external_tools.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "glyphwright/testing/temporary_folder.hpp"

extern char** environ;

namespace gw::interop {
namespace {

// Closes the descriptor when it leaves scope.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { reset(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  void reset() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

}  // namespace

std::optional<std::filesystem::path> FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return std::nullopt;
  std::stringstream folders(path);
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    if (folder.empty()) continue;
    const std::filesystem::path candidate = std::filesystem::path(folder) / name;
    if (access(candidate.c_str(), X_OK) == 0 && std::filesystem::is_regular_file(candidate)) return candidate;
  }
  return std::nullopt;
}

ProgramRun RunProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
  ProgramRun run;
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return run;
  Descriptor readEnd(pipeEnds[0]);
  Descriptor writeEnd(pipeEnds[1]);

  std::vector<std::string> words{program.string()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, writeEnd.get(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, writeEnd.get(), STDERR_FILENO);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  writeEnd.reset();
  if (spawned != 0) return run;

  char buffer[4096];
  for (;;) {
    const ssize_t count = read(readEnd.get(), buffer, sizeof buffer);
    if (count > 0) {
      run.output.append(buffer, static_cast<std::size_t>(count));
    } else if (count == 0 || errno != EINTR) {
      break;
    }
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::optional<std::filesystem::path> PythonWithPIL() {
  const char* configured = std::getenv("GW_PYTHON");
  const std::filesystem::path python = configured != nullptr && *configured ? configured : "/usr/bin/python3";
  if (access(python.c_str(), X_OK) != 0) return std::nullopt;
  if (RunProgram(python, {"-c", "import PIL.Image"}).exitStatus != 0) return std::nullopt;
  return python;
}

DecodedImage DecodeWithPIL(const std::filesystem::path& python, const std::filesystem::path& file, int frame) {
  DecodedImage image;
  gw::testing::TemporaryFolder scratch("gw-interop-decode");
  const auto raw = scratch / "frame.rgba";
  const auto run = RunProgram(python, {GW_INTEROP_DECODER, file.string(), std::to_string(frame), raw.string()});
  std::stringstream lines(run.output);
  std::string line;
  while (std::getline(lines, line)) {
    const auto equals = line.find('=');
    if (equals != std::string::npos) image.properties[line.substr(0, equals)] = line.substr(equals + 1);
  }
  if (run.exitStatus != 0) {
    image.failure = "PIL could not decode " + file.filename().string() + ": " + run.output;
    return image;
  }
  image.width = std::stoi(image.properties["width"]);
  image.height = std::stoi(image.properties["height"]);
  image.rgba = gw::testing::ReadFileBytes(raw);
  if (image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    image.failure = "decoded frame of " + file.filename().string() + " has the wrong length";
  }
  return image;
}

}  // namespace gw::interop
