// Scripted settings and alerts for the document-level writers and readers.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "glyphwright/documents/BQResourceContent.h"
#include "glyphwright/platform/format.hpp"
#include "glyphwright/platform/value.hpp"

namespace gw::testing {

struct RecordedAlert {
  std::string key;
  std::vector<std::string> arguments;  // each argument formatted with %@-like text
};

// Installs itself as the source of settings and alerts for its lifetime.
class WriterEnvironment {
 public:
  WriterEnvironment();
  ~WriterEnvironment();
  WriterEnvironment(const WriterEnvironment&) = delete;
  WriterEnvironment& operator=(const WriterEnvironment&) = delete;

  std::map<std::string, bool> bools;
  std::map<std::string, int32_t> integers;
  std::map<std::string, gw::platform::Value> values;  // WindowsAlphaThreshold, SaveFormatBmpBackground
  std::vector<RecordedAlert> alerts;
  int32_t alertAnswer = 1;
};

// A document group of the given size and state whose listed slots hold the
// artwork (or the given pixels), with Windows tables and built images.
std::shared_ptr<BQResourceContent> MakeContent(int32_t width, int32_t height, std::vector<int32_t> depths,
                                               int32_t state = 0, const std::vector<uint8_t>* pixels = nullptr);

}  // namespace gw::testing
