/*
 * Helpers that build engine groups for the image tests. MakeGroup wraps a new group in GroupPtr,
 * so the group is removed when the pointer dies. Artwork generates RGBA pixels, and FillSlot,
 * AddCloneSlot and SetColorTable shape a group's slots. Their ASSERT_EQ checks leave only the
 * helper on a non-zero engine result; the calling test keeps running.
 */
#include "engine_groups.hpp"

#include <gtest/gtest.h>

namespace gw::testing {

GroupPtr MakeGroup(int32_t width, int32_t height, int32_t state) {
    IMResourceGroup* group = nullptr;
    IMAddResourceGroup(width, height, state, "", &group);
    return GroupPtr(group);
}

std::vector<uint8_t> Artwork(int32_t width, int32_t height) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p =
                rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
            // max(width - 1, 1) keeps a one-pixel image from dividing by zero. For width 20, x =
            // 19 gives 19 * 255 / 19 = 255.
            p[0] = static_cast<uint8_t>(x * 255 / std::max(width - 1, 1));
            p[1] = static_cast<uint8_t>(y * 255 / std::max(height - 1, 1));
            p[2] = static_cast<uint8_t>((x + y) % 2 ? 0x30 : 0xd0);
            p[3] = x == 0 ? 0 : (x == 1 ? 0x80 : 0xff);
        }
    }
    return rgba;
}

void FillSlot(IMResourceGroup* group, int32_t depth, const std::vector<uint8_t>& rgba) {
    const int32_t width = IMResourceGroupWidth(group);
    const int32_t height = IMResourceGroupHeight(group);
    if (!IMResourceIsValid(group, depth)) {
        // An existing slot is reused, so filling twice overwrites its pixels. The row stride
        // passed below is width * 4.
        ASSERT_EQ(IMAddResource(group, depth, 0, 0, 0, kIMColorTypeWindows), 0);
    }
    ASSERT_EQ(IMSetResourcePixels(group, depth, rgba.data(), 0, 0, width, height, width * 4), 0);
}

void AddCloneSlot(IMResourceGroup* group, int32_t depth) {
    ASSERT_EQ(IMAddResource(group, depth, 1, 0, 0, kIMColorTypeWindows), 0);
}

void SetColorTable(IMResourceGroup* group, int32_t depth, int32_t colorType) {
    ASSERT_EQ(IMSetResourceColorType(group, depth, colorType), 0);
    ASSERT_EQ(IMMapColors(group, depth, nullptr), 0);
}

}  // namespace gw::testing
