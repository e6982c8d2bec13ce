#pragma once
// The writers write_all_formats runs. A *_formats.cpp file registers its
// writers with a static FormatRegistration; they run in order of `stage`
// (Mac formats first, as the save command does), then of registration.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "glyphwright/documents/BQResourceContent.hpp"

namespace gw::bench {

struct FormatWriter {
    int stage = 0;
    std::string name;
    // Writes into `folder`; 0 or the writer's error code.
    std::function<std::int32_t(const std::filesystem::path& folder, const BQResourceContentArray& document)> write;
    // Runs untimed before the writer (colour tables, settings).
    std::function<void(const BQResourceContentArray& document)> prepare;
};

std::vector<FormatWriter>& RegisteredFormatWriters();

struct FormatRegistration {
    explicit FormatRegistration(std::vector<FormatWriter> writers) {
        for (auto& writer : writers) RegisteredFormatWriters().push_back(std::move(writer));
    }
};

// The sample document: groups of 16, 32, 48, 128, 256 and 512 pixels in the
// normal and the open/drop state, and one of 24 x 24 and one of 300 x 200,
// every depth captured from generated artwork.
BQResourceContentArray MakeSampleDocument();

// Gives every 1-, 4- and 8-bit slot the colour table of the render mode and
// table (BQDepthContent::setRenderMode) and rebuilds its images.
void SetColorTables(const BQResourceContentArray& document, std::int32_t renderMode, std::int32_t colorTable);

}  // namespace gw::bench
