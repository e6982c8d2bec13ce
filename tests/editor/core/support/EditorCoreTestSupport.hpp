#pragma once
// Documents, settings, strings and alerts for the tests of the editor's rules.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "glyphwright/documents/BQResourceContent.hpp"
#include "glyphwright/platform/alert.hpp"
#include "glyphwright/platform/console_log.hpp"
#include "glyphwright/platform/value.hpp"

namespace gw::editor::test {

using Colour = std::array<std::uint8_t, 4>;

// One slot of a test group: turned on, placed at (x, y), filled with one
// colour; built (images made) unless said otherwise; a clone shares the
// deeper slot's pixels and keeps no offsets of its own.
struct SlotSpec {
    std::int32_t depth = 3;
    Colour colour{200, 100, 50, 255};
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool built = true;
    bool clone = false;
    // The bottom-left pixel left clear, as icon artwork has it (an opaque
    // one makes the BMP writer warn).
    bool clearCorner = false;
};

// A group of the size and state whose slots are exactly those listed.
std::shared_ptr<BQResourceContent> makeGroup(std::int32_t width, std::int32_t height, std::int32_t state,
                                             std::vector<SlotSpec> slots);
// A group with the listed depths on and built, at (0, 0), in one colour
// with a clear bottom-left pixel.
std::shared_ptr<BQResourceContent> builtGroup(std::int32_t width, std::int32_t height,
                                              std::initializer_list<std::int32_t> depths, std::int32_t state = 0);

// For its lifetime: settings in a private folder, changed as pending changes
// that are reverted at the end; alerts recorded and answered 1; console
// lines captured; a small strings table with the texts the tests read.
class EditorCoreEnvironment {
public:
    EditorCoreEnvironment();
    ~EditorCoreEnvironment();
    EditorCoreEnvironment(const EditorCoreEnvironment&) = delete;
    EditorCoreEnvironment& operator=(const EditorCoreEnvironment&) = delete;

    void set(std::string_view key, platform::Value value);
    // Each alert as "Key" followed by its arguments in brackets, e.g. "SaveFailed[icns file,-1000]".
    std::vector<std::string> alerts() const;
    const std::vector<std::string>& logLines() const { return log_.lines(); }

private:
    std::shared_ptr<platform::ScriptedAlertPresenter> presenter_;
    platform::ScopedAlertPresenter scope_;
    platform::LogCapture log_;
};

}  // namespace gw::editor::test
