// Test images written and read by an independent codec (Pillow, through
// image_tool.py), so the host's FreeImage code is checked against another
// implementation.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "glyphwright/host/rgba_image.hpp"
#include "glyphwright/testing/process.hpp"
#include "glyphwright/testing/temporary_folder.hpp"

namespace gw::host::testing {

// The pattern of image_tool.py.
std::vector<uint8_t> PatternPixel(int32_t x, int32_t y, bool withAlpha);
RgbaImage PatternImage(int32_t width, int32_t height, bool withAlpha);

// FORMAT: png, tiff, bmp or gif. False when the tool failed.
bool WriteWithIndependentCodec(const std::string& format, const std::filesystem::path& path, int32_t width,
                               int32_t height);
// Decoded to RGBA; width 0 when the tool failed.
RgbaImage ReadWithIndependentCodec(const std::filesystem::path& path);

using ::gw::testing::ProcessResult;
using ::gw::testing::ReadFileBytes;
using ::gw::testing::RunProcess;
using ::gw::testing::TemporaryFolder;

}  // namespace gw::host::testing
