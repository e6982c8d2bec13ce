// Runs a program without a shell and collects its exit status and output:
// end-to-end tests of our programs and the independent decoders.
#pragma once

#include <string>
#include <vector>

namespace gw::testing {

struct ProcessResult {
    int exitCode = -1;  // -1 when it did not exit normally
    std::string out;
    std::string err;
};

// argv[0] is the program's path. extraEnvironment holds "NAME=value" entries added to (or replacing) ours.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment = {});

// Our environment with the "NAME=value" entries of extra added or replacing ours.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& extra);

}  // namespace gw::testing
