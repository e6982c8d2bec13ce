// Finding the editor bundle in the plug-in's own, loaded bundle.
#include <gtest/gtest.h>

#include <filesystem>

#include "fake_host.hpp"
#include "glyphwright/filter/plugin_state.hpp"

namespace gw::filter::testing {
namespace {

TEST(GetCocoaBundleRefTest, FindsTheEditorInsideTheLoadedPluginBundle) {
    BundleRef bundle = platform::host_api::Bundle::Create(FixtureBundle("no-get-image"));  // replaced by the call
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(GetCocoaBundleRef(&bundle), noErr);
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(std::filesystem::canonical(bundle->root()),
              std::filesystem::canonical(FixtureBundle("complete") + "/Contents/Resources/GlyphwrightBundle.bundle"));
    EXPECT_EQ(bundle->identifier(), "org.glyphwright.GlyphwrightBundle");
    // Bound as the plug-in binds: look up, load once, look up again.
    if (bundle->FunctionPointerForName("ShowDialog") == nullptr) {
        ASSERT_TRUE(bundle->LoadExecutable());
    }
    EXPECT_NE(bundle->FunctionPointerForName("ShowDialog"), nullptr);
    EXPECT_EQ(bundle->FunctionPointerForName("NoSuchFunction"), nullptr);
}

}  // namespace
}  // namespace gw::filter::testing
