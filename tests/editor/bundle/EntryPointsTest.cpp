// The entry points in-process: the copy helper and the display check.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

#include "glyphwright/editor/bundle/EditorBundle.hpp"

namespace gw::editor {
namespace {

// Builds a LayerRecord with only size, strides and 8 bits a sample set; every other field stays
// zeroed.
LayerRecord record(std::int32_t width, std::int32_t height, std::int32_t rowBytes, std::int32_t columnBytes) {
    LayerRecord layer{};
    layer.width = width;
    layer.height = height;
    layer.rowBytes = rowBytes;
    layer.columnBytes = columnBytes;
    layer.bitsPerSample = 8;
    return layer;
}

// copyImage steps columnBytes from pixel to pixel and rowBytes from row to row, and writes the
// first four bytes of each pixel into rows of width × 4 bytes.
TEST(CopyImage, CopiesTheFirstFourBytesOfEveryPixelIntoTightRows) {
    // 2 by 2, four bytes a pixel, rows of 8: the same 16 bytes.
    std::array<std::uint8_t, 16> source{};
    for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<std::uint8_t>(i + 1);
    std::array<std::uint8_t, 16> tight{};
    LayerRecord layer = record(2, 2, 8, 4);
    copyImage(&layer, source.data(), tight.data());
    EXPECT_EQ(tight, source);

    // Five bytes a pixel with a padded row: the fifth byte and the padding go.
    const std::array<std::uint8_t, 24> wide{1, 2,  3,  4,  99, 5,  6,  7,  8,  99, 0, 0,
                                            9, 10, 11, 12, 99, 13, 14, 15, 16, 99, 0, 0};
    std::array<std::uint8_t, 16> packed{};
    // Rows of 12 bytes hold two 5-byte pixels plus 2 bytes of padding, so the 99s and the zeros
    // are dropped.
    layer = record(2, 2, 12, 5);
    copyImage(&layer, wide.data(), packed.data());
    EXPECT_EQ(packed, (std::array<std::uint8_t, 16>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
}

// Sets an environment variable for one scope.
class ScopedVariable {
public:
    // Saves any earlier value, then sets the variable, or unsets it when value is null; name_
    // keeps only the pointer, so name must outlive the object.
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    // Restores the saved value, or unsets a variable that did not exist before.
    ~ScopedVariable() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DisplayCheck, SaysWhatIsMissingWithoutStartingQt) {
    struct Case {
        const char* platform;
        const char* display;
        const char* wayland;
        bool available;
        const char* why;
    };
    // With no platform set, DISPLAY is needed; offscreen needs no display; wayland needs
    // WAYLAND_DISPLAY; a list that includes offscreen passes; and WAYLAND_DISPLAY alone suffices
    // for the default platform.
    const std::array<Case, 6> cases{{
        {nullptr, nullptr, nullptr, false, "DISPLAY is not set"},
        {"offscreen", nullptr, nullptr, true, ""},
        {"xcb", nullptr, nullptr, false, "DISPLAY is not set"},
        {"wayland", nullptr, nullptr, false, "WAYLAND_DISPLAY is not set"},
        {"wayland;offscreen", nullptr, nullptr, true, ""},
        {nullptr, nullptr, "wayland-0", true, ""},
    }};
    for (const auto& c : cases) {
        ScopedVariable platform("QT_QPA_PLATFORM", c.platform);
        ScopedVariable display("DISPLAY", c.display);
        // The three variables are restored in reverse order at the end of each iteration, so the
        // cases do not leak into one another.
        ScopedVariable wayland("WAYLAND_DISPLAY", c.wayland);
        std::string why;
        EXPECT_EQ(displayAvailable(&why), c.available) << (c.platform ? c.platform : "(default)");
        if (!c.available) {
            // The reason is checked only when the display is unavailable.
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
        }
    }
    // An X display nobody serves.
    ScopedVariable platform("QT_QPA_PLATFORM", "xcb");
    // Here DISPLAY is set, yet the check still fails and the reason names the display it tried.
    ScopedVariable display("DISPLAY", ":4711");
    std::string why;
    EXPECT_FALSE(displayAvailable(&why));
    EXPECT_NE(why.find(":4711"), std::string::npos) << why;
}

}  // namespace
}  // namespace gw::editor
