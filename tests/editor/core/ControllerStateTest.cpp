/*
 * Checks that a default-constructed ControllerState starts with an empty, editable, unmodified
 * document, a 10 by 10 step at origin zero, preset index -1, no filter and no layer image.
 */
#include <gtest/gtest.h>

#include "glyphwright/editor/core/ControllerState.hpp"

namespace gw::editor {
namespace {

TEST(ControllerState, StartsEditableUnmodifiedWithTenByTenStepAndNoPreset) {
    const ControllerState state;
    EXPECT_TRUE(state.resourceContentArray.empty());
    EXPECT_TRUE(state._resourceContentIsEditable);
    EXPECT_FALSE(state._resourceContentIsModified);
    EXPECT_EQ(state._stepSize, (platform::Size{10.0f, 10.0f}));
    EXPECT_EQ(state._resourceOrigin, (platform::Point{0.0f, 0.0f}));
    EXPECT_EQ(state._presetIndex, -1);
    EXPECT_EQ(state._filterType, kFilterTypeNone);
    EXPECT_EQ(state._layerImage, nullptr);
}

}  // namespace
}  // namespace gw::editor
