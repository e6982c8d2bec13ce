/*
 * Records each window refresh call by name, adding the row where one is given, so tests can count
 * them.
 */
#include "support/RecordingWindowRefresh.hpp"

#include <algorithm>

namespace gw::editor::testing {

void RecordingWindowRefresh::selectResourceTableRow(std::int32_t row) {
    record("selectResourceTableRow " + std::to_string(row));
}

void RecordingWindowRefresh::setViewOrigin(platform::Point origin) {
    record("setViewOrigin");
    viewOrigin = origin;
}

// Counts exact matches only: a row selection must be looked up with its row.
std::int32_t RecordingWindowRefresh::count(const std::string& call) const {
    return static_cast<std::int32_t>(std::count(calls.begin(), calls.end(), call));
}

}  // namespace gw::editor::testing
