/*
 * Runs a Python script that uses PIL on an image file in a child process, then parses its
 * line-based output into a DecodedFile. The script prints one "format" line, then for each frame a
 * "frame" header followed by tagged info, palette, indices and rgba lines. The parser starts a new
 * frame at each header and attaches the later tagged lines to the last frame. ICO frames are taken
 * in order of their directory offsets.
 */
#include "independent_decoder.hpp"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "glyphwright/testing/process.hpp"

namespace gw::testing {

namespace {

// Prints one block per frame: "frame W H MODE", "info KEY VALUE" lines,
// then "palette", "indices" and "rgba" as hexadecimal.
constexpr const char* kScript = R"PY(
import sys
from PIL import Image
path = sys.argv[1]
im = Image.open(path)
print("format", im.format)
if im.format == "ICO":
    entries = im.ico.entry
    order = sorted(range(len(entries)), key=lambda i: entries[i]["offset"])
    frames = [im.ico.frame(i) for i in order]
else:
    frames = []
    for i in range(getattr(im, "n_frames", 1)):
        im.seek(i)
        im.load()
        frames.append(im.copy())
        frames[-1].info = dict(im.info)
for f in frames:
    print("frame", f.size[0], f.size[1], f.mode)
    for k, v in sorted(f.info.items()):
        if isinstance(v, (int, float, str, tuple)):
            print("info", k, str(v).replace(" ", ""))
    if f.mode == "P":
        pal = f.getpalette() or []
        pal = (pal + [0] * 768)[:768]
        print("palette", bytes(pal).hex())
        print("indices", f.tobytes().hex())
    print("rgba", f.convert("RGBA").tobytes().hex())
)PY";

// Each pair of hex characters becomes one byte, and an odd trailing character is dropped: "ff0"
// gives the single byte 255.
std::vector<uint8_t> FromHex(const std::string& hex) {
    std::vector<uint8_t> bytes(hex.size() / 2);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(std::stoul(hex.substr(2 * i, 2), nullptr, 16));
    return bytes;
}

// GW_PYTHON is used only when it is set and non-empty; otherwise the fixed interpreter path is
// used.
std::string Python() {
    const char* configured = std::getenv("GW_PYTHON");
    return configured != nullptr && *configured ? configured : "/usr/bin/python3";
}

// Runs the decoder without a shell; returns its standard output.
bool RunDecoder(const std::filesystem::path& file, std::string& output) {
    // The exit code alone decides success, and the caller discards the captured output on failure.
    const ProcessResult result = RunProcess({Python(), "-c", kScript, file.string()});
    output = result.out;
    return result.exitCode == 0;
}

}  // namespace

// This only checks that the interpreter is executable, not that PIL can be imported.
bool IndependentDecoderAvailable() { return access(Python().c_str(), X_OK) == 0; }

DecodedFile DecodeIndependently(const std::filesystem::path& file) {
    DecodedFile decoded;
    std::string output;
    if (!RunDecoder(file, output)) {
        decoded.error = "decoder failed on " + file.string();
        return decoded;
    }
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string tag;
        words >> tag;
        if (tag == "format") {
            words >> decoded.format;
        } else if (tag == "frame") {
            DecodedFrame frame;
            words >> frame.width >> frame.height >> frame.mode;
            decoded.frames.push_back(frame);
        } else if (!decoded.frames.empty()) {
            DecodedFrame& frame = decoded.frames.back();
            std::string value;
            if (tag == "info") {
                std::string key;
                // The script strips spaces from info values, so reading one word gets the whole
                // value.
                words >> key >> value;
                frame.info[key] = value;
            } else {
                words >> value;
                if (tag == "palette") frame.palette = FromHex(value);
                if (tag == "indices") frame.indices = FromHex(value);
                if (tag == "rgba") frame.rgba = FromHex(value);
            }
        }
    }
    // A run that exits with 0 but prints no format line still leaves ok false.
    decoded.ok = !decoded.format.empty();
    return decoded;
}

}  // namespace gw::testing
