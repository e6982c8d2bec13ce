/*
 * Sets up the writer tests' surroundings. A WriterEnvironment installs a scripted alert presenter
 * for its lifetime, sends setting changes to the shared Settings and reverts them when destroyed,
 * and reports only the alerts recorded since the last ClearAlerts. MakeContent builds one document
 * group of a given size and state, fills each listed slot with generated artwork or the given
 * pixels, and builds each slot's images.
 */
#include "writer_environment.hpp"

#include <gtest/gtest.h>

#include "engine_groups.hpp"
#include "glyphwright/platform/settings.hpp"
#include "independent_decoder.hpp"

namespace gw::testing {

namespace {

// Settings files of the test program go to a fresh folder, never the user's.
std::shared_ptr<gw::platform::ScriptedAlertPresenter> IsolatedPresenter() {
    // Created once on the first call and shared by every environment in the process. setenv
    // overwrites, so the variable points here each time.
    static TemporaryFolder configuration;
    setenv("XDG_CONFIG_HOME", configuration.path().c_str(), 1);
    return std::make_shared<gw::platform::ScriptedAlertPresenter>();
}

}  // namespace

// presenter_ is declared before scope_, so it exists by the time scope_ receives it.
WriterEnvironment::WriterEnvironment() : presenter_(IsolatedPresenter()), scope_(presenter_) {}

// Reverts the changes made through Set.
WriterEnvironment::~WriterEnvironment() { gw::platform::Settings::shared().revert(); }

void WriterEnvironment::Set(std::string_view key, gw::platform::Value value) {
    gw::platform::Settings::shared().setValue(key, std::move(value));
}

std::vector<RecordedAlert> WriterEnvironment::Alerts() const {
    std::vector<RecordedAlert> alerts;
    const auto& all = presenter_->alerts();
    // Starts at seen_, the number of alerts recorded at the last ClearAlerts. An alert without a
    // message key gets an empty key.
    for (std::size_t i = seen_; i < all.size(); ++i) {
        alerts.push_back({all[i].messageKey.value_or(""), all[i].arguments});
    }
    return alerts;
}

std::shared_ptr<BQResourceContent> MakeContent(int32_t width, int32_t height, std::vector<int32_t> depths,
                                               int32_t state, const std::vector<uint8_t>* pixels) {
    auto content = BQResourceContent::create();
    content->setResourceWidth(width);
    content->setResourceHeight(height);
    content->setResourceState(state);
    IMResourceGroup* group = content->groupId();
    IMRemoveResource(group, kIMDepth32Bit);
    const std::vector<uint8_t> art = pixels ? *pixels : Artwork(width, height);
    for (int32_t depth : depths) {
        FillSlot(group, depth, art);
        // Only slots other than kIMDepth32Bit get a Windows color table. Every listed slot is then
        // built at threshold 0.5.
        if (depth != kIMDepth32Bit) SetColorTable(group, depth, kIMColorTypeWindows);
        content->contentForDepth(depth)->buildImagesWithThreshold(0.5f, 0);
    }
    return content;
}

}  // namespace gw::testing
