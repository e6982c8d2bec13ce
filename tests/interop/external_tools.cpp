/*
 * Finds and runs the outside programs that the interop tests compare against. FindProgram searches
 * PATH. RunProgram runs an argument vector through RunProcess and joins standard output and
 * standard error. PythonWithPIL picks an interpreter and checks that it can import PIL.
 * DecodeWithPIL runs the script named by GW_INTEROP_DECODER through that interpreter, parses its
 * key=value lines into properties, and reads the frame's raw RGBA bytes from a scratch file the
 * script writes.
 */
#include "external_tools.hpp"

#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "glyphwright/testing/process.hpp"
#include "glyphwright/testing/temporary_folder.hpp"

namespace gw::interop {

std::optional<std::filesystem::path> FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return std::nullopt;
    std::stringstream folders(path);
    std::string folder;
    // PATH is split at ':' and searched in order, so the first match wins; empty entries are
    // skipped rather than taken as the current folder.
    while (std::getline(folders, folder, ':')) {
        if (folder.empty()) continue;
        const std::filesystem::path candidate = std::filesystem::path(folder) / name;
        // access alone would accept a searchable folder, so the candidate must also be a regular
        // file.
        if (access(candidate.c_str(), X_OK) == 0 && std::filesystem::is_regular_file(candidate)) return candidate;
    }
    return std::nullopt;
}

ProgramRun RunProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{program.string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const gw::testing::ProcessResult result = gw::testing::RunProcess(argv);
    // The exit code, including -1, passes through unchanged. The output is standard output
    // followed by standard error, not interleaved.
    return ProgramRun{result.exitCode, result.out + result.err};
}

std::optional<std::filesystem::path> PythonWithPIL() {
    const char* configured = std::getenv("GW_PYTHON");
    // An empty GW_PYTHON counts as unset and falls back to /usr/bin/python3.
    const std::filesystem::path python = configured != nullptr && *configured ? configured : "/usr/bin/python3";
    if (access(python.c_str(), X_OK) != 0) return std::nullopt;
    // A trial import tells an interpreter without PIL apart from one that has it.
    if (RunProgram(python, {"-c", "import PIL.Image"}).exitStatus != 0) return std::nullopt;
    return python;
}

DecodedImage DecodeWithPIL(const std::filesystem::path& python, const std::filesystem::path& file, int frame) {
    DecodedImage image;
    gw::testing::TemporaryFolder scratch("gw-interop-decode");
    const auto raw = scratch / "frame.rgba";
    // The script is given the file, the frame number and the path to write the raw frame to.
    const auto run = RunProgram(python, {GW_INTEROP_DECODER, file.string(), std::to_string(frame), raw.string()});
    std::stringstream lines(run.output);
    std::string line;
    // Lines are parsed before the exit status is checked, so properties are filled even when
    // decoding fails.
    while (std::getline(lines, line)) {
        const auto equals = line.find('=');
        if (equals != std::string::npos) image.properties[line.substr(0, equals)] = line.substr(equals + 1);
    }
    if (run.exitStatus != 0) {
        image.failure = "PIL could not decode " + file.filename().string() + ": " + run.output;
        return image;
    }
    // operator[] inserts an empty string for a missing key, and std::stoi throws
    // std::invalid_argument on it.
    image.width = std::stoi(image.properties["width"]);
    image.height = std::stoi(image.properties["height"]);
    image.rgba = gw::testing::ReadFileBytes(raw);
    // The cast to size_t comes before the multiplication, so the product is not computed in int;
    // 512 x 512 x 4 gives 1,048,576.
    if (image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        image.failure = "decoded frame of " + file.filename().string() + " has the wrong length";
    }
    return image;
}

}  // namespace gw::interop
