/*
 * Builds icon-group documents from one computed artwork and derives the RGBA pixels a decoder
 * should return for them. AddGroup loads the same artwork into every depth slot of a new group,
 * and the UseTables variants then give every slot a render mode and colour table and rebuild its
 * images. ExpectedPixels, NearestColourPixels and TransparentIndex read a group back, so the tests
 * call them only after tables are applied. CompareRGBA turns the difference between expected and
 * decoded pixels into a message that is empty on a match.
 */
#include "interop_document.hpp"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "glyphwright/documents/BQDepthContent.hpp"
#include "glyphwright/engine/IMResourceGroup.h"

namespace gw::interop {

// Red rises with x, green with y, and blue alternates 230 and 20 over a 4 by 4 checkerboard. Alpha
// is 0 in the bottom-left quarter block and on the diagonal x == y, 200 in the right quarter band,
// and 255 elsewhere. For width 16 and x = 8, red is 255 * 8 / 16 = 127.
std::vector<std::uint8_t> Artwork(std::int32_t width, std::int32_t height) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = static_cast<std::uint8_t>(255 * x / width);
            p[1] = static_cast<std::uint8_t>(255 * y / height);
            // x * 4 / width gives the column quarter, 0 to 3. At 16 by 16, (x 5, y 9) gives 1 + 2
            // = 3, which is odd, so blue is 230.
            p[2] = static_cast<std::uint8_t>(((x * 4 / width) + (y * 4 / height)) % 2 ? 230 : 20);
            const bool bottomLeft = x < width / 4 && y >= height - height / 4;
            const bool diagonal = x == y;
            const bool rightBand = x >= width - width / 4;
            // The clear areas take precedence over the band, so a diagonal pixel inside the right
            // band still gets alpha 0.
            p[3] = bottomLeft || diagonal ? 0 : rightBand ? 200 : 255;
        }
    }
    return rgba;
}

void AddGroup(BQResourceContentArray& document, std::int32_t width, std::int32_t height, std::int32_t state) {
    auto content = BQResourceContent::create();
    content->setResourceWidth(width);
    content->setResourceHeight(height);
    content->setResourceState(state);
    const auto art = Artwork(width, height);
    // Every depth slot from the 1-bit constant up to the 32-bit one is loaded from the same
    // artwork.
    for (std::int32_t depth = kIMDepth1Bit; depth <= kIMDepth32Bit; ++depth) {
        auto slot = content->contentForDepth(depth);
        if (depth != kIMDepth32Bit) slot->setResourceIsValid(true);  // the 32-bit slot starts valid
        slot->setResourceIsClone(false);
        slot->loadResourceFromRGBA(art.data(), width, height, {0, 0}, width * 4);
    }
    document.push_back(std::move(content));
}

void AddGroups(BQResourceContentArray& document, const std::vector<std::int32_t>& sizes, std::int32_t state) {
    for (std::int32_t size : sizes) AddGroup(document, size, size, state);
}

namespace {

// Each slot of each group gets the mode and table and is rebuilt with threshold 0.5. The Mac
// variant passes mode 0 with table 2, and the Windows variants pass mode 1 with table 1 or the
// given one.
void UseTables(const BQResourceContentArray& document, std::int32_t renderMode, std::int32_t colorTable) {
    for (const auto& content : document) {
        for (std::int32_t depth = kIMDepth1Bit; depth <= kIMDepth32Bit; ++depth) {
            auto slot = content->contentForDepth(depth);
            slot->setRenderMode(renderMode, colorTable);
            slot->buildImagesWithThreshold(0.5f, 0);
        }
    }
}

}  // namespace

void UseMacTables(const BQResourceContentArray& document) { UseTables(document, 0, 2); }
void UseWindowsTables(const BQResourceContentArray& document) { UseTables(document, 1, 1); }
void UseWindowsTables(const BQResourceContentArray& document, std::int32_t colorTable) {
    UseTables(document, 1, colorTable);
}

// Returns the first group matching width, height and state, or null when none does.
const BQResourceContent* FindGroup(const BQResourceContentArray& document, std::int32_t width, std::int32_t height,
                                   std::int32_t state) {
    for (const auto& content : document) {
        if (content->resourceWidth() == width && content->resourceHeight() == height &&
            content->resourceState() == state) {
            return content.get();
        }
    }
    return nullptr;
}

std::vector<std::uint8_t> ExpectedPixels(const BQResourceContent& content, std::int32_t depth) {
    // The 32-bit expectation is recomputed from the artwork instead of read back from the slot.
    if (depth == kIMDepth32Bit) return Artwork(content.resourceWidth(), content.resourceHeight());
    // A reserved index of -1 matches no entry, so the whole table is searched.
    return NearestColourPixels(content, depth, -1);
}

// Returns an empty vector when the slot has no pixels, no table or no entries; CompareRGBA reports
// that as no expected pixels.
std::vector<std::uint8_t> NearestColourPixels(const BQResourceContent& content, std::int32_t depth,
                                              std::int32_t reserved) {
    IMResourceGroup* group = content.groupId();
    const std::uint8_t* pixels = IMResourcePixels(group, depth);
    const std::uint8_t* table = IMResourceColors(group, depth);
    const std::int32_t entries = IMResourceNumColors(group, depth);
    if (pixels == nullptr || table == nullptr || entries <= 0) return {};
    const std::int32_t width = content.resourceWidth();
    const std::int32_t height = content.resourceHeight();
    const std::int32_t rowBytes = IMResourceGroupPixelsRowBytes(group);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            const std::uint8_t* source =
                pixels + static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(x) * 4;
            std::uint8_t* target = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            // Alpha below 128 counts as transparent, and its target stays all zero.
            if (source[3] < 128) continue;  // transparent: all zero
            std::int32_t best = -1;
            std::int64_t bestDistance = 0;
            for (std::int32_t entry = 0; entry < entries; ++entry) {
                if (entry == reserved) continue;
                std::int64_t distance = 0;
                for (int channel = 0; channel < 3; ++channel) {
                    const std::int64_t difference = source[channel] - table[entry * 3 + channel];
                    distance += difference * difference;
                }
                // The strict comparison keeps the lower index on ties. For source (10,10,10),
                // entries (0,0,0) and (20,20,20) both score 300, so the first wins.
                if (best < 0 || distance < bestDistance) {
                    best = entry;
                    bestDistance = distance;
                }
            }
            std::copy(table + best * 3, table + best * 3 + 3, target);
            target[3] = 255;
        }
    }
    return rgba;
}

// Finds the first black entry and returns the index after it, or 254 when black sits at 255. Black
// at 0 gives 1. Returns -1 with no table or no black entry.
std::int32_t TransparentIndex(const BQResourceContent& content, std::int32_t depth) {
    const std::uint8_t* table = IMResourceColors(content.groupId(), depth);
    const std::int32_t entries = IMResourceNumColors(content.groupId(), depth);
    for (std::int32_t entry = 0; table != nullptr && entry < entries; ++entry) {
        if (table[entry * 3] == 0 && table[entry * 3 + 1] == 0 && table[entry * 3 + 2] == 0) {
            return entry == 255 ? 254 : entry + 1;
        }
    }
    return -1;
}

std::string CompareRGBA(const std::vector<std::uint8_t>& expected, const std::vector<std::uint8_t>& actual,
                        std::int32_t width, int tolerance) {
    // An empty expectation fails instead of comparing as equal.
    if (expected.empty()) return "no expected pixels";
    if (expected.size() != actual.size()) {
        return "length " + std::to_string(actual.size()) + " instead of " + std::to_string(expected.size());
    }
    std::size_t differing = 0;
    std::ostringstream first;
    for (std::size_t i = 0; i < expected.size(); i += 4) {
        // Where the expected pixel is transparent, only alpha is compared and its colour is
        // ignored.
        const bool transparent = expected[i + 3] == 0;
        bool same = std::abs(expected[i + 3] - actual[i + 3]) <= tolerance;
        for (std::size_t channel = 0; channel < 3 && !transparent; ++channel) {
            same = same && std::abs(expected[i + channel] - actual[i + channel]) <= tolerance;
        }
        if (same) continue;
        if (differing++ == 0) {
            // Pixel index to coordinates: i = 4 * (width + 2) is pixel width + 2, that is (2, 1).
            const std::size_t pixel = i / 4;
            first << " first at (" << pixel % width << ", " << pixel / width << "): expected " << int(expected[i])
                  << "," << int(expected[i + 1]) << "," << int(expected[i + 2]) << "," << int(expected[i + 3])
                  << " got " << int(actual[i]) << "," << int(actual[i + 1]) << "," << int(actual[i + 2]) << ","
                  << int(actual[i + 3]);
        }
    }
    if (differing == 0) return "";
    return std::to_string(differing) + " of " + std::to_string(expected.size() / 4) + " pixels differ;" + first.str();
}

}  // namespace gw::interop
