// Small helpers for engine tests: groups that free themselves, RGBA images.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "glyphwright/engine/IconEngine.h"

namespace gw::engine::test {

struct GroupDeleter {
    void operator()(IMResourceGroup* group) const { IMRemoveResourceGroup(group); }
};
using GroupPtr = std::unique_ptr<IMResourceGroup, GroupDeleter>;

inline GroupPtr MakeGroup(int32_t width, int32_t height, int32_t state = kIMStateNormal, const char* name = "") {
    IMResourceGroup* group = nullptr;
    IMAddResourceGroup(width, height, state, name, &group);
    return GroupPtr(group);
}

struct Rgba {
    uint8_t r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

// Top-down RGBA image of width*4 row bytes.
struct Image {
    int32_t width;
    int32_t height;
    std::vector<uint8_t> bytes;

    Image(int32_t w, int32_t h, Rgba fill = {0, 0, 0, 0}) : width(w), height(h), bytes(size_t(w) * h * 4) {
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) Set(x, y, fill);
    }
    void Set(int32_t x, int32_t y, Rgba c) {
        uint8_t* p = &bytes[(size_t(y) * width + x) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
    Rgba Get(int32_t x, int32_t y) const {
        const uint8_t* p = &bytes[(size_t(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    int32_t RowBytes() const { return width * 4; }
};

// Gives an existing slot of the group exactly these pixels (the image must have the group's size).
inline int32_t FillSlot(IMResourceGroup* group, int32_t depth, const Image& image) {
    return IMSetResourcePixels(group, depth, image.bytes.data(), 0, 0, image.width, image.height, image.RowBytes());
}

inline Rgba PixelAt(const uint8_t* rgba, int32_t width, int32_t x, int32_t y) {
    const uint8_t* p = rgba + (size_t(y) * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace gw::engine::test
