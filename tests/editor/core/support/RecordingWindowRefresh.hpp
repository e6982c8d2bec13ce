#pragma once
// The window's refresh calls, recorded by name in one list with whatever
// else the fake that extends it records, so a test sees them in order.

#include <cstdint>
#include <string>
#include <vector>

#include "glyphwright/editor/core/WindowRefresh.hpp"

namespace gw::editor::testing {

class RecordingWindowRefresh : public WindowRefresh {
public:
    void startProgress() override { record("startProgress"); }
    void stopProgress() override { record("stopProgress"); }
    void reloadResourceTable() override { record("reloadResourceTable"); }
    void redisplayResourceTable() override { record("redisplayResourceTable"); }
    void selectResourceTableRow(std::int32_t row) override;
    void refreshResourceViews() override { record("refreshResourceViews"); }
    void setViewOrigin(platform::Point origin) override;

    std::int32_t count(const std::string& call) const;

    // The origin the overlays were last given.
    platform::Point viewOrigin;
    std::vector<std::string> calls;

protected:
    void record(const std::string& call) { calls.push_back(call); }
};

}  // namespace gw::editor::testing
