// Showing the window for a run, the close sequence and the window level.
#include <QtWidgets>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <fstream>

#include "OutletTable.hpp"
#include "glyphwright/editor/views/BQMarqueeView.hpp"
#include "glyphwright/platform/property_list.hpp"
#include "support/WindowTestSupport.hpp"

namespace gw::editor {
namespace {

// Exercises the editor window's lifecycle through MainController: what a showing asks and resets,
// what each close writes to the settings file, how each new layer announces whether its name is
// available, how the stays-on-top flag follows activation, and what a failed UI load leaves
// behind. The Lifecycle fixture loads the window and hands over a 1104x544 layer before every
// test, so each showWindow call follows loadWindow and setLayer. Settings meant for a showing are
// stored and saved first. Alerts are captured by installing a ScriptedAlertPresenter for the span
// of a single call.
std::vector<std::string> messageKeys(const platform::ScriptedAlertPresenter& alerts) {
    std::vector<std::string> keys;
    for (const auto& alert : alerts.alerts()) keys.push_back(alert.messageKey.value_or(""));
    return keys;
}

class Lifecycle : public ::testing::Test {
protected:
    // Declared before the two references below, so it is constructed first; members are
    // initialized in declaration order.
    test::WindowFixture fixture;
    MainController& controller = fixture.controller();
    platform::Settings& settings = fixture.settings();

    // A layer the size of the sample artwork, on which the first shipped preset
    // fits, as a host always hands one over before the window shows.
    std::vector<std::uint8_t> layer = std::vector<std::uint8_t>(std::size_t(1104) * 544 * 4, 0);

    // An ASSERT in SetUp ends the test when the window does not load. The row stride is 1104
    // pixels times 4 bytes, 4416 bytes, matching the buffer size.
    void SetUp() override {
        ASSERT_TRUE(controller.loadWindow());
        controller.setLayer(layer.data(), 1104, 544, 1104 * 4, "Layer");
    }
    // Saving at once leaves nothing pending, so a later hasUnappliedChanges check sees only what
    // the controller left. An ASSERT failure here returns from this helper only; the test body
    // carries on.
    void storeSetting(const char* key, platform::Value value) {
        settings.setValue(key, std::move(value));
        ASSERT_TRUE(settings.save());
    }
};

TEST_F(Lifecycle, DefaultsResetAsksOnlyWithAltAndResetsOnlyOnOK) {
    // One showing per case: alt stands for the option key held down, answers queues the
    // presenter's replies, reset is whether stored values go back to their defaults, and alerts
    // lists the message keys expected, in order.
    struct Case {
        bool alt;
        std::deque<std::int32_t> answers;  // 1 default "Cancel", 0 alternate "OK"
        bool reset;
        std::vector<std::string> alerts;
    };
    const std::vector<Case> cases{
        {false, {}, false, {}},
        {true, {1}, false, {"DefaultsReset"}},
        {true, {0}, true, {"DefaultsReset", "GlyphwrightWelcome"}},
    };
    // The stored values are written again in each case, so a reset in one case does not carry into
    // the next.
    for (const auto& c : cases) {
        storeSetting("SaveFileCount", 2);
        storeSetting("WindowsAlphaThreshold", 0.75);
        storeSetting("ViewerBackgroundColor", "0 0 1 1");  // not named in defaults.plist
        fixture.optionKey = c.alt;
        platform::ScriptedAlertPresenter alerts(c.answers);
        {
            // The empty deleter keeps the shared_ptr from deleting the presenter on the stack; the
            // inner block removes it before its alerts are read.
            const platform::ScopedAlertPresenter scoped(
                std::shared_ptr<platform::AlertPresenter>(&alerts, [](platform::AlertPresenter*) {}));
            controller.showWindow();
        }
        // With OK the reset also brings SaveFileCount to 0, so the welcome alert follows the reset
        // question within the same showing.
        EXPECT_EQ(messageKeys(alerts), c.alerts) << "alt " << c.alt;
        if (!alerts.alerts().empty()) {
            const auto& asked = alerts.alerts().front();
            EXPECT_EQ(asked.defaultButtonKey, "Cancel");
            EXPECT_EQ(asked.alternateButtonKey, "OK");
            EXPECT_EQ(asked.informativeKey, "DefaultsResetDescription");
        }
        EXPECT_DOUBLE_EQ(settings.doubleValue("WindowsAlphaThreshold"), c.reset ? 0.5 : 0.75);
        EXPECT_EQ(settings.value("SaveFileCount").toInt64(), c.reset ? 0 : 2);
        EXPECT_EQ(settings.stringValue("ViewerBackgroundColor"), "0 0 1 1");
        EXPECT_FALSE(settings.hasUnappliedChanges());
    }
}

TEST_F(Lifecycle, WelcomeAlertOnEveryRunUntilAFileIsSaved) {
    // Zero twice checks that the welcome comes back on a later run rather than once only; 1 and 3
    // both mean a file was saved.
    for (const std::int64_t count : {0, 0, 1, 3}) {
        storeSetting("SaveFileCount", count);
        platform::ScriptedAlertPresenter alerts;
        {
            const platform::ScopedAlertPresenter scoped(
                std::shared_ptr<platform::AlertPresenter>(&alerts, [](platform::AlertPresenter*) {}));
            controller.showWindow();
        }
        if (count == 0) {
            ASSERT_EQ(messageKeys(alerts), std::vector<std::string>{"GlyphwrightWelcome"});
            EXPECT_EQ(alerts.alerts().front().defaultButtonKey, "OK");
            EXPECT_FALSE(alerts.alerts().front().alternateButtonKey.has_value());
            EXPECT_EQ(alerts.alerts().front().informativeKey, "GlyphwrightWelcomeDescription");
        } else {
            EXPECT_TRUE(alerts.alerts().empty()) << count;
        }
        EXPECT_TRUE(controller.outlets().window->isVisible());
    }
}

TEST_F(Lifecycle, ShowingStartsTheRunWithoutAnApplyCode) {
    storeSetting("SaveFileCount", 1);
    // The group filter type is set before showing; the showing puts it back to none, so no apply
    // code from before survives into the run.
    controller.state()._filterType = kFilterTypeGroup;
    controller.showWindow();
    EXPECT_EQ(controller.filterType(), kFilterTypeNone);
    EXPECT_TRUE(controller.outlets().window->isVisible());
    EXPECT_EQ(controller.outlets().resourceTableView->selectedResourceColumn(), 0);
}

TEST_F(Lifecycle, EveryCloseStoresThePresetPathAndSavesPendingSettings) {
    storeSetting("SaveFileCount", 1);
    for (int run = 0; run < 2; ++run) {
        controller.showWindow();
        // Set but not saved, so only the close can put it in the file; run + 1 differs per run, so
        // the second check cannot pass on the first run's value.
        settings.setValue("InterfaceViewMode", run + 1);  // pending until the close
        // Made after the showing, so its count holds only this close's signal.
        QSignalSpy stopped(&controller, &MainController::runStopped);
        controller.closeFilter();
        EXPECT_EQ(stopped.count(), 1);
        EXPECT_FALSE(controller.outlets().window->isVisible());
        EXPECT_TRUE(controller.isDone());
        EXPECT_FALSE(settings.hasUnappliedChanges());
        // Read from disk rather than from the in-memory settings, to see what the close wrote.
        const auto stored = platform::readPropertyListFile(fixture.settingsFile());
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->at("InterfaceViewMode").toInt64(), run + 1);
        ASSERT_TRUE(stored->count("InterfacePresetPath"));
        EXPECT_EQ(stored->at("InterfacePresetPath").toString(), controller.presets().presetPath().string());
    }
}

// A stored stepping mode is applied again at each showing (the preset load
// of the showing leaves it alone), and the close stores it again.
TEST_F(Lifecycle, AStoredSteppingModeSurvivesEveryShowing) {
    storeSetting("SaveFileCount", 1);
    storeSetting("InterfaceCaptureMode", 1);
    // The combo box exists from loadWindow on, so it can be found before the first showing.
    auto* captureMode = controller.outlets().window->findChild<QComboBox*>("captureModeControl");
    ASSERT_TRUE(captureMode);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        controller.showWindow();
        EXPECT_EQ(settings.intValue("InterfaceCaptureMode", -1), 1);
        // Capture mode 1 goes with a hidden marquee.
        EXPECT_FALSE(controller.outlets().layerMarqueeView->showMarquee());
        EXPECT_EQ(captureMode->currentIndex(), 1);
        controller.closeFilter();
        const auto stored = platform::readPropertyListFile(fixture.settingsFile());
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->at("InterfaceCaptureMode").toInt64(), 1);
    }
}

TEST_F(Lifecycle, EveryNewLayerAnnouncesWhetherItsNameIsAvailable) {
    auto* useLayerName = controller.outlets().optionsPanel->findChild<QCheckBox*>("useLayerNameCheckBox");
    ASSERT_NE(useLayerName, nullptr);
    QSignalSpy announced(&controller, &MainController::layerNameIsAvailableChanged);
    const std::uint8_t pixel[4] = {1, 2, 3, 255};
    // An empty name, distinct from the null pointer case that follows; both must report no name.
    const char noName[1] = {'\0'};
    struct Case {
        const char* name;
        bool available;
    };
    // The same name twice is announced twice: observers read it again each time.
    for (const auto& c :
         std::vector<Case>{{"Artwork", true}, {"Artwork", true}, {noName, false}, {nullptr, false}, {"Icons", true}}) {
        // Taken per case, so each setLayer must add exactly one announcement, repeated names
        // included.
        const int before = announced.count();
        controller.setLayer(pixel, 1, 1, 4, c.name);
        EXPECT_EQ(announced.count(), before + 1) << (c.name ? c.name : "none");
        EXPECT_EQ(controller.layerNameIsAvailable(), c.available) << (c.name ? c.name : "none");
        EXPECT_EQ(useLayerName->isEnabled(), c.available) << (c.name ? c.name : "none");
    }
}

TEST_F(Lifecycle, WindowLevelFollowsActivation) {
    storeSetting("SaveFileCount", 1);
    controller.showWindow();
    controller.windowDidBecomeMain();
    EXPECT_TRUE(controller.outlets().window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Changing the flags of a shown QWidget hides it, so each isVisible check confirms the window
    // is shown again after the level change.
    EXPECT_TRUE(controller.outlets().window->isVisible());
    controller.windowDidResignMain();
    EXPECT_FALSE(controller.outlets().window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(controller.outlets().window->isVisible());
    controller.windowDidBecomeMain();
    EXPECT_TRUE(controller.outlets().window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // windowHandle is null until a native window exists; when there is one, its own flags must
    // carry the hint as well.
    if (QWindow* handle = controller.outlets().window->windowHandle()) {
        EXPECT_TRUE(handle->flags().testFlag(Qt::WindowStaysOnTopHint));
    }
}

// A window that lacks outlets goes: the ones it had found must not point
// into it, while the array controller, made with the controller, stays.
TEST(LifecycleLoad, AWindowThatFailsToLoadLeavesNoOutletAndKeepsTheArrayController) {
    // The folder gets a UI file with only two widgets, so loading finds some outlets and misses
    // the rest.
    testing::TemporaryFolder folder("gw-partial-ui");
    {
        std::ofstream file(folder.path() / "Glyphwright.ui");
        file << R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>EditorWindow</class>
 <widget class="QMainWindow" name="EditorWindow">
  <widget class="QWidget" name="centralWidget">
   <widget class="QWidget" name="propertiesBox"/>
   <widget class="QSpinBox" name="stepWidthField"/>
  </widget>
 </widget>
</ui>
)";
    }
    // The fixture takes the folder as its resources, so loadWindow reads the partial file.
    test::WindowFixture fixture(folder.path());
    MainController& controller = fixture.controller();
    // The raw pointer is kept to check afterwards that the very same object remains, not a new
    // one.
    const ResourceArrayController* arrays = controller.outlets().resourceArrayController.get();
    ASSERT_NE(arrays, nullptr);

    EXPECT_FALSE(controller.loadWindow());
    ASSERT_FALSE(fixture.log().lines().empty());
    EXPECT_EQ(fixture.log().lines().back(), "MainController: loadWindow: Failed to load Glyphwright.ui");
    EXPECT_EQ(controller.outlets().window, nullptr);
    // Walks every entry of kOutletTable, printing its name on failure, so the two outlets the file
    // did provide are checked along with the rest.
    for (const OutletEntry& outlet : kOutletTable) EXPECT_EQ(outlet.get(controller.outlets()), nullptr) << outlet.name;
    EXPECT_EQ(controller.outlets().resourceArrayController.get(), arrays);
}

}  // namespace
}  // namespace gw::editor
