/*
 * Builds the shared sample document: twelve square groups of sizes 16 to 512 in states 0 and 1,
 * then a 24 x 24 and a 300 x 200 group, fourteen in all, each with four depth slots loaded from
 * the same generated disc artwork. SetColorTables re-renders every slot under a render mode and
 * colour table, and RegisteredFormatWriters holds the writer list that write_all_formats runs.
 */
#include <cmath>

#include "format_writers.hpp"

namespace gw::bench {
namespace {

// A disc with soft edges over a transparent background, with colour bands.
std::vector<std::uint8_t> Artwork(std::int32_t width, std::int32_t height) {
    // Casting width before multiplying keeps width * height * 4 in size_t arithmetic.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    const double cx = width / 2.0, cy = height / 2.0, radius = std::min(width, height) * 0.45;
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            const double distance = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            // Coverage ramps over one pixel at the rim: a distance equal to the radius gives 0.5,
            // so alpha is lround(127.5) = 128; for 300 x 200 the radius is 90 about (150, 100).
            const double coverage = std::clamp(radius - distance + 0.5, 0.0, 1.0);
            p[0] = static_cast<std::uint8_t>(255 * x / width);
            p[1] = static_cast<std::uint8_t>(255 * y / height);
            // Blue alternates 200 and 60 in a checkerboard of 4 by 4 pixel cells.
            p[2] = static_cast<std::uint8_t>((x / 4 + y / 4) % 2 ? 200 : 60);
            p[3] = static_cast<std::uint8_t>(std::lround(coverage * 255));
        }
    }
    return rgba;
}

std::shared_ptr<BQResourceContent> MakeGroup(std::int32_t width, std::int32_t height, std::int32_t state) {
    auto content = BQResourceContent::create();
    content->setResourceWidth(width);
    content->setResourceHeight(height);
    content->setResourceState(state);
    const auto art = Artwork(width, height);
    for (std::int32_t depth = 0; depth < 4; ++depth) {
        auto slot = content->contentForDepth(depth);
        if (depth != kIMDepth32Bit) slot->setResourceIsValid(true);  // the 32-bit slot starts valid
        slot->setResourceIsClone(false);
        // A stride of width * 4 matches the tightly packed rows Artwork returns.
        slot->loadResourceFromRGBA(art.data(), width, height, {0, 0}, width * 4);
    }
    return content;
}

}  // namespace

BQResourceContentArray MakeSampleDocument() {
    BQResourceContentArray document;
    for (std::int32_t state : {0, 1}) {
        for (std::int32_t size : {16, 32, 48, 128, 256, 512}) document.push_back(MakeGroup(size, size, state));
    }
    document.push_back(MakeGroup(24, 24, 0));
    document.push_back(MakeGroup(300, 200, 0));
    return document;
}

void SetColorTables(const BQResourceContentArray& document, std::int32_t renderMode, std::int32_t colorTable) {
    for (const auto& content : document) {
        for (std::int32_t depth = 0; depth < 4; ++depth) {
            auto slot = content->contentForDepth(depth);
            slot->setRenderMode(renderMode, colorTable);
            // The render mode is set before the images are built with threshold 0.5.
            slot->buildImagesWithThreshold(0.5f, 0);
        }
    }
}

std::vector<FormatWriter>& RegisteredFormatWriters() {
    // A function-local static is constructed on first call, so registrations made during static
    // initialization in other files find it ready.
    static std::vector<FormatWriter> writers;
    return writers;
}

}  // namespace gw::bench
