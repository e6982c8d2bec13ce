// Decodes image files with a decoder that is not ours (Python's imaging
// library, at $GW_PYTHON), so the writers are checked by what others read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "glyphwright/testing/temporary_folder.hpp"

namespace gw::testing {

struct DecodedFrame {
    int32_t width = 0;
    int32_t height = 0;
    std::string mode;                         // the decoder's pixel mode ("RGBA", "P", ...)
    std::map<std::string, std::string> info;  // e.g. "transparency", "loop", "dpi", "compression"
    std::vector<uint8_t> palette;             // mode "P": 256 x red, green, blue
    std::vector<uint8_t> indices;             // mode "P": one byte per pixel, top row first
    std::vector<uint8_t> rgba;                // every mode: the frame as RGBA, top row first
};

struct DecodedFile {
    bool ok = false;
    std::string format;  // "ICO", "BMP", "GIF", "PNG", "TIFF"
    std::string error;
    std::vector<DecodedFrame> frames;  // ICO: one per directory entry, in file order
};

// True when the decoder can run here.
bool IndependentDecoderAvailable();
DecodedFile DecodeIndependently(const std::filesystem::path& file);

}  // namespace gw::testing
