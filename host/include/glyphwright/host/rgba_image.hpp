// Image files as the host's layer: 8-bit red, green, blue, alpha with
// straight alpha, rows top-down, 4 bytes a pixel; and grey selection masks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace gw::host {

// Wider or higher layers are refused; keeps every row size within int32.
// Their area is bounded by the run's memory (layer_budget.hpp).
inline constexpr int32_t kMaxImageSide = 32768;

struct RgbaImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4

    uint8_t* pixel(int32_t x, int32_t y) { return pixels.data() + (int64_t{y} * width + x) * 4; }
    const uint8_t* pixel(int32_t x, int32_t y) const { return pixels.data() + (int64_t{y} * width + x) * 4; }
};

struct GreyImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> values;  // width * height, 255 fully selected
};

// What went wrong reading or writing, as a sentence for the user; empty on success.
using ImageError = std::string;

// PNG, TIFF, BMP and GIF files, recognised by content. A layer whose run
// would pass the memory budget is refused from its header, before decoding.
ImageError ReadRgbaImage(const std::filesystem::path& path, RgbaImage* image);
// The same from a file's bytes; NAME stands for the file in messages.
ImageError ReadRgbaImage(std::span<const uint8_t> bytes, const std::string& name, RgbaImage* image);
// The image's grey levels; alpha, if any, is ignored.
ImageError ReadGreyImage(const std::filesystem::path& path, GreyImage* image);
// Why PATH cannot be written (its extension names no format written), or empty;
// checked before a run so that the user's work is not lost at the end.
ImageError CheckOutputPath(const std::filesystem::path& path);
// PNG, TIFF or BMP by the file's extension; replaces the file only when complete,
// keeping its permissions; a link at PATH has the file it names replaced.
ImageError WriteRgbaImage(const std::filesystem::path& path, const RgbaImage& image);

}  // namespace gw::host
