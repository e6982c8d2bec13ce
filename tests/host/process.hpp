// Runs a program and collects its exit status and output, for end-to-end tests.
#pragma once

#include <string>
#include <vector>

namespace gw::host::testing {

struct ProcessResult {
  int exitCode = -1;  // -1 when it did not exit normally
  std::string out;
  std::string err;
};

// extraEnvironment holds "NAME=value" entries added to (or replacing) ours.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment = {});

}  // namespace gw::host::testing
