/*
 * Runs the Python image tool as a child process, both to write pattern images and to dump decoded
 * files as hex text. It also builds the same pattern in memory, so tests can compare the two. The
 * interpreter is GW_PYTHON when set, otherwise /usr/bin/python3.
 */
#include "image_fixtures.hpp"

#include <cstdlib>
#include <sstream>

#include "glyphwright/testing/process.hpp"

namespace gw::host::testing {
namespace {

std::string python() {
    const char* configured = std::getenv("GW_PYTHON");
    return configured != nullptr ? configured : "/usr/bin/python3";
}

}  // namespace

// The casts wrap each channel modulo 256. Pixel (3, 2) with alpha gives 120, 80, 100, 209.
std::vector<uint8_t> PatternPixel(int32_t x, int32_t y, bool withAlpha) {
    return {static_cast<uint8_t>(40 * x), static_cast<uint8_t>(40 * y), static_cast<uint8_t>(20 * (x + y)),
            static_cast<uint8_t>(withAlpha ? 60 * x + 7 * y + 15 : 255)};
}

// Rows top to bottom, four bytes a pixel.
RgbaImage PatternImage(int32_t width, int32_t height, bool withAlpha) {
    RgbaImage image;
    image.width = width;
    image.height = height;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const auto p = PatternPixel(x, y, withAlpha);
            image.pixels.insert(image.pixels.end(), p.begin(), p.end());
        }
    }
    return image;
}

bool WriteWithIndependentCodec(const std::string& format, const std::filesystem::path& path, int32_t width,
                               int32_t height) {
    const ProcessResult result = RunProcess(
        {python(), GW_IMAGE_TOOL, "write", format, path.string(), std::to_string(width), std::to_string(height)});
    return result.exitCode == 0;
}

RgbaImage ReadWithIndependentCodec(const std::filesystem::path& path) {
    RgbaImage image;
    const ProcessResult result = RunProcess({python(), GW_IMAGE_TOOL, "dump", path.string()});
    if (result.exitCode != 0) return image;
    std::istringstream lines(result.out);
    std::string hex;
    int32_t width = 0;
    int32_t height = 0;
    // The dump holds the width, the height, then one hex string of two digits a byte.
    lines >> width >> height >> hex;
    // Rejects a dump without exactly 8 hex digits a pixel; 5 by 4 needs 160.
    if (hex.size() != static_cast<std::size_t>(width) * height * 8) return image;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        image.pixels.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    // The size is set only after a full decode, so every failure returns width 0.
    image.width = width;
    image.height = height;
    return image;
}

}  // namespace gw::host::testing
