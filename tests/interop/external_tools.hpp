// Runs the independent programs that read our files: command-line icon tools
// and a PIL decoder, so the tests see what other software sees.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace gw::interop {

// The executable NAME found on PATH, or none.
std::optional<std::filesystem::path> FindProgram(const std::string& name);

struct ProgramRun {
    int exitStatus = -1;  // -1 when the program could not be started or was killed
    std::string output;   // standard output and standard error together
};

// Runs PROGRAM with ARGUMENTS (no shell), waiting for it to end.
ProgramRun RunProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments);

// A decoded frame, top row first, 4 bytes red, green, blue, alpha per pixel.
struct DecodedImage {
    std::map<std::string, std::string> properties;  // the decoder's key=value lines
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> rgba;
    std::string failure;  // empty when decoded
};

// The Python interpreter with PIL ($GW_PYTHON), or none when it is missing or lacks PIL.
std::optional<std::filesystem::path> PythonWithPIL();

// Decodes frame FRAME of FILE with PIL through PYTHON.
DecodedImage DecodeWithPIL(const std::filesystem::path& python, const std::filesystem::path& file, int frame = 0);

}  // namespace gw::interop
