// Scripted settings and alerts for the document-level writers and readers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "glyphwright/documents/BQResourceContent.hpp"
#include "glyphwright/platform/alert.hpp"
#include "glyphwright/platform/value.hpp"

namespace gw::testing {

struct RecordedAlert {
    std::string key;
    std::vector<std::string> arguments;
};

// For its lifetime: alerts are recorded and answered from a script, and
// settings changes are pending changes that are reverted at the end.
class WriterEnvironment {
public:
    WriterEnvironment();
    ~WriterEnvironment();
    WriterEnvironment(const WriterEnvironment&) = delete;
    WriterEnvironment& operator=(const WriterEnvironment&) = delete;

    void Set(std::string_view key, gw::platform::Value value);
    std::vector<RecordedAlert> Alerts() const;
    void ClearAlerts() { seen_ = presenter_->alerts().size(); }

private:
    std::shared_ptr<gw::platform::ScriptedAlertPresenter> presenter_;
    gw::platform::ScopedAlertPresenter scope_;
    std::size_t seen_ = 0;
};

// A document group of the given size and state whose listed slots hold the
// artwork (or the given pixels), with Windows tables and built images.
std::shared_ptr<BQResourceContent> MakeContent(int32_t width, int32_t height, std::vector<int32_t> depths,
                                               int32_t state = 0, const std::vector<uint8_t>* pixels = nullptr);

}  // namespace gw::testing
