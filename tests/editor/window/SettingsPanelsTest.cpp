// Settings registration, the options panel, the about sheet with its hidden
// animation, and the help topics.
#include <QtWidgets>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QSpinBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "AboutAnimation.hpp"
#include "glyphwright/documents/BQResourceContent.hpp"
#include "glyphwright/documents/RGBAImage.hpp"
#include "glyphwright/documents/images/WriterSettings.hpp"
#include "glyphwright/editor/core/SettingsRegistration.hpp"
#include "glyphwright/platform/value_transformer.hpp"
#include "support/WindowTestSupport.hpp"

namespace gw::editor {
namespace {

// Each test gets a fresh fixture with its own settings file, and the window is loaded before the
// test body. The members are initialized in declaration order, so fixture must stay declared
// before the references that bind to it.
class SettingsPanels : public ::testing::Test {
protected:
    test::WindowFixture fixture;
    MainController& controller = fixture.controller();
    platform::Settings& settings = fixture.settings();

    void SetUp() override { ASSERT_TRUE(controller.loadWindow()); }
};

// 0.5 and 1 are the registered defaults for the alpha threshold and the colour table.
TEST_F(SettingsPanels, RegistrationGivesTheDefaultsAndTheTwentyOneInitialValues) {
    EXPECT_DOUBLE_EQ(settings.doubleValue("WindowsAlphaThreshold"), 0.5);
    EXPECT_EQ(settings.intValue("WindowsColorTable"), 1);
    const auto& initial = settings.initialValues();
    EXPECT_EQ(initial.size(), 21u);
    // Each expected key must be among the initial values; the streamed key names any that is
    // missing.
    for (const auto& key : initialValueKeys()) EXPECT_TRUE(initial.count(key)) << key;
    // The coordinates opacity is the one appearance value a revert to initial values keeps.
    EXPECT_FALSE(initial.count("AppearanceCoordinatesOpacity"));
    // Both values are changed first, so the revert can show which one goes back to its initial
    // value (0.25) and which is left alone.
    settings.setValue("AppearanceCoordinatesOpacity", 0.1);
    settings.setValue("AppearanceGridOpacity", 0.9);
    settings.revertToInitialValues();
    EXPECT_DOUBLE_EQ(settings.doubleValue("AppearanceCoordinatesOpacity"), 0.1);
    EXPECT_DOUBLE_EQ(settings.doubleValue("AppearanceGridOpacity"), 0.25);
    // The lookup must succeed once the window is loaded; the panel's percentage fields depend on
    // that transformer name.
    EXPECT_NE(platform::ValueTransformer::valueTransformerForName("BQFractionToPercentageTransformer"), nullptr);
}

// The spin box follows the stored fraction, and typing into it writes a fraction back as a pending
// change that revert discards.
TEST_F(SettingsPanels, ControlsShowPendingValuesAndWriteThemBack) {
    auto* threshold = controller.outlets().optionsPanel->findChild<QSpinBox*>("alphaThresholdField");
    ASSERT_NE(threshold, nullptr);
    EXPECT_EQ(threshold->value(), 127);  // 0.5 as the writers use it: trunc(127.5)
    settings.setValue("WindowsAlphaThreshold", 0.25);
    // 0.25 × 255 = 63.75, which truncates to 63.
    EXPECT_EQ(threshold->value(), 63);
    // 204 / 255 = 0.8 is stored.
    threshold->setValue(204);
    EXPECT_DOUBLE_EQ(settings.doubleValue("WindowsAlphaThreshold"), 0.8);
    EXPECT_TRUE(settings.hasUnappliedChanges());
    settings.revert();
    // After the revert the fraction is 0.5 again, so the field shows trunc(127.5) = 127.
    EXPECT_EQ(threshold->value(), 127);
}

// Every byte the field shows is the byte the writers and the image builders
// make of the stored fraction, also after the settings file is read back.
TEST_F(SettingsPanels, TheAlphaThresholdIsSetToTheByteAndShowsTheByteTheWritersUse) {
    auto* threshold = controller.outlets().optionsPanel->findChild<QSpinBox*>("alphaThresholdField");
    ASSERT_NE(threshold, nullptr);
    EXPECT_EQ(threshold->minimum(), 0);
    EXPECT_EQ(threshold->maximum(), 255);
    // Each byte is set through the field and read back as a fraction. Narrowed to float and
    // truncated after × 255, it must give the same byte, or a saved image would use a different
    // threshold from the one the user chose.
    for (int byte = 0; byte <= 255; ++byte) {
        threshold->setValue(byte);
        const double stored = settings.doubleValue("WindowsAlphaThreshold");
        EXPECT_EQ(documents::ThresholdByte(static_cast<float>(stored)), byte);
        // This spells out the formula inline, so ThresholdByte and the field stay tied to
        // trunc(float fraction × 255).
        EXPECT_EQ(static_cast<int>(std::trunc(static_cast<double>(static_cast<float>(stored)) * 255.0)), byte);
    }
    // The loop ends on 255. Saving and reading the file into a second Settings must give that byte
    // again, so the written form round-trips.
    ASSERT_TRUE(settings.save());
    platform::Settings reread("gw_editor_window_tests", fixture.settingsFile());
    EXPECT_EQ(documents::ThresholdByte(static_cast<float>(reread.doubleValue("WindowsAlphaThreshold"))), 255);
    // 0.999 × 255 = 254.745 → 254. Fractions above 1 show 255 and negative ones show 0. 0.0039 ×
    // 255 = 0.9945 → 0.
    const std::vector<std::pair<double, int>> shown{{0.999, 254}, {1.0, 255}, {2.0, 255}, {-0.5, 0}, {0.0039, 0}};
    for (const auto& [fraction, byte] : shown) {
        settings.setValue("WindowsAlphaThreshold", fraction);
        EXPECT_EQ(threshold->value(), byte) << fraction;
    }
}

TEST_F(SettingsPanels, EverySettingTheWritersReadHasAControl) {
    std::set<std::string> bound;
    // Widgets without the gwSetting property add an empty key, which none of the checked names
    // match.
    for (QWidget* control : controller.outlets().optionsPanel->findChildren<QWidget*>())
        bound.insert(control->property("gwSetting").toString().toStdString());
    for (const char* key : {"BehaviorRenderMode", "FilesIgnoreResources", "FilesOptimizeResources",
                            "MacIncludeAppearanceManager", "MacIncludeOlderResources", "SaveFormatBmpBackground",
                            "WindowsAlphaThreshold", "WindowsColorTable", "WindowsCompressPNG", "WindowsSaveBoth"})
        EXPECT_TRUE(bound.count(key)) << key;
    auto* background = controller.outlets().optionsPanel->findChild<QToolButton*>("bmpBackgroundColorButton");
    ASSERT_NE(background, nullptr);
    // The colour string holds components from 0 to 1, and the button shows them scaled to 0–255,
    // so "1 0 0 1" is pure red.
    settings.setValue("SaveFormatBmpBackground", "1 0 0 1");
    EXPECT_EQ(background->property("gwColor").value<QColor>(), QColor(255, 0, 0));
}

TEST_F(SettingsPanels, CancelRestoresTheThresholdAndAcceptKeepsIt) {
    auto* threshold = controller.outlets().optionsPanel->findChild<QSpinBox*>("alphaThresholdField");
    ASSERT_NE(threshold, nullptr);
    // Cancel: the edit made while the panel runs is discarded.
    QTimer::singleShot(0, &controller, [&] {
        EXPECT_TRUE(controller.outlets().optionsPanel->isVisible());
        // 26 / 255 ≈ 0.102 would be stored if it were kept.
        threshold->setValue(26);
        controller.cancelOptions();
    });
    settings.setValue("WindowsColorTable", 0);  // pending before: saved when the panel opens
    controller.showOptions();
    EXPECT_FALSE(controller.outlets().optionsPanel->isVisible());
    // Cancel goes back to the values saved when the panel opened: the threshold is 0.5, and the
    // colour table keeps the 0 that was pending before.
    EXPECT_DOUBLE_EQ(settings.doubleValue("WindowsAlphaThreshold"), 0.5);
    EXPECT_EQ(settings.intValue("WindowsColorTable"), 0);
    EXPECT_FALSE(settings.hasUnappliedChanges());

    // Accept: the edit is stored.
    QTimer::singleShot(0, &controller, [&] {
        // 51 / 255 = 0.2, the value checked after accept.
        threshold->setValue(51);
        controller.acceptOptions();
    });
    controller.showOptions();
    EXPECT_FALSE(controller.outlets().optionsPanel->isVisible());
    EXPECT_FALSE(settings.hasUnappliedChanges());
    EXPECT_DOUBLE_EQ(settings.doubleValue("WindowsAlphaThreshold"), 0.2);
}

// The options panel over a run with one built group: a 32 by 32 layer of red
// at alpha 100, below the registered alpha threshold (0.5, that is 127), so
// the 8-bit slot's image (Windows palettes) is transparent until the
// threshold drops.
class OptionsPanelRun : public ::testing::Test {
protected:
    test::WindowFixture fixture;
    MainController& controller = fixture.controller();
    platform::Settings& settings = fixture.settings();
    // RGBA bytes, kept as long as the fixture so the raw pointers given to setLayer and
    // initWithRGBA stay valid for the whole test.
    std::vector<std::uint8_t> layer;
    std::shared_ptr<BQResourceContent> group;

    void SetUp() override {
        ASSERT_TRUE(controller.loadWindow());
        // 1024 pixels of (200, 0, 0, 100). Each row is 32 × 4 = 128 bytes, the stride passed
        // below.
        for (int i = 0; i < 32 * 32; ++i) layer.insert(layer.end(), {200, 0, 0, 100});
        controller.setLayer(layer.data(), 32, 32, 32 * 4, "Layer");
        controller.setImage(documents::RGBAImage::initWithRGBA(layer.data(), {32.0f, 32.0f}, 32 * 4));
        controller.addResourceGroup();
        group = controller.state().resourceContentArray.back();
        // Only a valid slot is built, so the 8-bit slot is marked valid before buildResourceAll.
        group->depth8bit()->setResourceIsValid(true);
        settings.setValue("BehaviorRenderMode", 1);
        controller.buildResourceAll();
        ASSERT_TRUE(eightBitImage());
        // Alpha 100 is below the threshold byte 127, so the built pixel is fully transparent.
        ASSERT_EQ(eightBitImage()->pixelAt(5, 5)[3], 0);
        // The render mode set above is saved, so each test opens the panel from stored values.
        ASSERT_TRUE(settings.save());
    }
    // Each build replaces the slot's image, so tests compare the returned reference to tell
    // whether a rebuild happened.
    documents::RGBAImageRef eightBitImage() const { return group->depth8bit()->resourceImage(); }

    // Every control of the panel bound to a setting, by its key.
    std::map<std::string, QWidget*> controls() const {
        std::map<std::string, QWidget*> found;
        for (QWidget* control : controller.outlets().optionsPanel->findChildren<QWidget*>()) {
            const QString key = control->property("gwSetting").toString();
            // Widgets without the property are skipped. If two controls shared a key, the later
            // one would replace the earlier in the map.
            if (!key.isEmpty()) found[key.toStdString()] = control;
        }
        return found;
    }
    // A snapshot of the stored value behind each bound control, used to compare before, during and
    // after the panel.
    std::map<std::string, platform::Value> values() const {
        std::map<std::string, platform::Value> current;
        for (const auto& [key, control] : controls()) current[key] = settings.value(key);
        return current;
    }
    // What a user does to each control: another value, the threshold to 64 of 255.
    void editEveryControl() {
        for (const auto& [key, control] : controls()) {
            if (auto* check = qobject_cast<QCheckBox*>(control)) {
                check->toggle();
            } else if (auto* popUp = qobject_cast<QComboBox*>(control)) {
                // Steps to the next entry and wraps, so with 3 entries index 2 becomes 0.
                popUp->setCurrentIndex((popUp->currentIndex() + 1) % popUp->count());
            } else if (auto* spin = qobject_cast<QSpinBox*>(control)) {
                // The threshold goes to 64, below the layer's alpha 100, so a rebuild with it kept
                // would make the pixel opaque. Other spin boxes step up by one, or wrap to their
                // minimum at the maximum.
                spin->setValue(key == "WindowsAlphaThreshold"    ? 64
                               : spin->value() < spin->maximum() ? spin->value() + 1
                                                                 : spin->minimum());
            } else if (auto* line = qobject_cast<QLineEdit*>(control)) {
                line->setText(line->text() + "/Icons");
                // setText alone does not emit editingFinished in Qt, so the signal is sent by hand
                // as a user's Return would.
                emit line->editingFinished();
            } else {
                // Colour buttons open the colour dialog; the value it would give.
                settings.setValue(key, "0.1 0.2 0.3 1");
            }
        }
    }
};

TEST_F(OptionsPanelRun, CancelRestoresEverySettingOfThePanelAndBuildsTheSlotsAgain) {
    const auto before = values();
    // At least 20 bound controls are expected, so a panel that lost most of its bindings fails
    // here.
    ASSERT_GE(before.size(), 20u);
    const documents::RGBAImageRef built = eightBitImage();
    std::map<std::string, platform::Value> edited;
    QTimer::singleShot(0, &controller, [&] {
        editEveryControl();
        edited = values();
        controller.cancelOptions();
    });
    controller.showOptions();
    for (const auto& [key, value] : before) {
        // Each key must differ while edited, which proves editEveryControl changed every control
        // before the cancel undid it.
        EXPECT_NE(edited.at(key), value) << key << " was not edited";
        EXPECT_EQ(settings.value(key), value) << key;
    }
    EXPECT_FALSE(settings.hasUnappliedChanges());
    EXPECT_EQ(qobject_cast<QSpinBox*>(controls().at("WindowsAlphaThreshold"))->value(), 127);
    // Built again, with the threshold kept: still transparent.
    ASSERT_TRUE(eightBitImage());
    // A different image object shows that cancel rebuilt the slots. With the threshold back at
    // 127, alpha 100 still gives 0.
    EXPECT_NE(eightBitImage(), built);
    EXPECT_EQ(eightBitImage()->pixelAt(5, 5)[3], 0);
}

TEST_F(OptionsPanelRun, AcceptKeepsEverySettingOfThePanelAndOnlyRefreshesTheReport) {
    const auto before = values();
    const documents::RGBAImageRef built = eightBitImage();
    controller.outlets().reportScrollView->setPlainText("stale report");
    std::map<std::string, platform::Value> edited;
    QTimer::singleShot(0, &controller, [&] {
        editEveryControl();
        edited = values();
        controller.acceptOptions();
    });
    controller.showOptions();
    for (const auto& [key, value] : edited) {
        // Each edited value must differ from the one before and must survive accept unchanged.
        EXPECT_NE(before.at(key), value) << key << " was not edited";
        EXPECT_EQ(settings.value(key), value) << key;
    }
    EXPECT_FALSE(settings.hasUnappliedChanges());
    // The field's 64 is stored as a fraction that maps back to byte 64.
    EXPECT_EQ(documents::ThresholdByte(static_cast<float>(settings.doubleValue("WindowsAlphaThreshold"))), 64);
    // The slots keep their images until they are built again.
    EXPECT_EQ(eightBitImage(), built);
    // Accept rewrites the report, so the placeholder text must be gone.
    EXPECT_NE(controller.outlets().reportScrollView->toPlainText(), "stale report");
}

TEST_F(SettingsPanels, AboutCountAndPixelsForThreeSavedFiles) {
    // The default locale is captured here and restored at the end, so later tests do not format
    // numbers in German.
    const QLocale previous;
    settings.setValue("SaveFileCount", 3);
    struct Case {
        QLocale locale;
        bool alt;
        const char* text;
    };
    // Without Alt the sheet shows the file count. With Alt it shows pixels: 3 files give 49,152,
    // that is 16,384 per file. The group separator follows the locale, a comma in US English and a
    // period in German.
    const std::vector<Case> cases{
        {QLocale(QLocale::English, QLocale::UnitedStates), false, "Files saved so far: 3"},
        {QLocale(QLocale::English, QLocale::UnitedStates), true, "Pixels pushed so far: 49,152"},
        {QLocale(QLocale::German, QLocale::Germany), true, "Pixels pushed so far: 49.152"},
    };
    for (const auto& c : cases) {
        QLocale::setDefault(c.locale);
        fixture.optionKey = c.alt;
        fixture.sounds().played.clear();
        controller.showAbout();
        EXPECT_EQ(controller.outlets().aboutCountTextField->text().toStdString(), c.text);
        EXPECT_TRUE(controller.outlets().aboutPanel->isVisible());
        // The timer exists only when the sheet opened with Alt, and exactly one sound plays with
        // it.
        EXPECT_EQ(controller.aboutAnimation().kaijuraTimer() != nullptr, c.alt);
        EXPECT_EQ(fixture.sounds().played.size(), c.alt ? 1u : 0u);
        controller.acceptAbout();
        EXPECT_FALSE(controller.outlets().aboutPanel->isVisible());
        // Accepting the sheet stops and drops the timer.
        EXPECT_EQ(controller.aboutAnimation().kaijuraTimer(), nullptr);
    }
    QLocale::setDefault(previous);
}

TEST_F(SettingsPanels, HiddenAnimationWalksOneHundredAndOneStepsThenShakesSixteenTimes) {
    settings.setValue("SaveFileCount", 3);
    fixture.optionKey = true;
    controller.outlets().window->show();
    controller.outlets().window->move(300, 200);
    controller.showAbout();
    ASSERT_NE(controller.aboutAnimation().kaijuraTimer(), nullptr);
    // The walking phase ticks every 10 ms.
    EXPECT_EQ(controller.aboutAnimation().kaijuraTimer()->interval(), 10);
    EXPECT_EQ(fixture.sounds().played.front().filename(), "groar.aiff");
    QLabel& image = *controller.outlets().kaijuraImageView;
    const int startX = image.x();
    const int startY = image.y();
    // The image starts off to the left of its view.
    EXPECT_EQ(startX, -128);

    // The clock is ours: each call is one tick.
    int moves = 0;
    // Ticks are driven by calling destroyTokyo directly. The loop stops when the timer is gone or
    // changes interval, with a cap of 1000 against a loop that never ends. Only ticks that move
    // the image are counted.
    while (controller.aboutAnimation().kaijuraTimer() && controller.aboutAnimation().kaijuraTimer()->interval() == 10 &&
           moves < 1000) {
        const int before = image.x();
        controller.aboutAnimation().destroyTokyo();
        if (image.x() != before) ++moves;
    }
    EXPECT_EQ(moves, 101);
    // 101 steps carry x from −128 to 478, that is 606 / 101 = 6 pixels a step, while y grows by 4
    // a step.
    EXPECT_EQ(image.x(), 478);
    EXPECT_EQ(image.y(), startY + 101 * 4);  // downwards on screen
    ASSERT_NE(controller.aboutAnimation().kaijuraTimer(), nullptr);
    // The 50 ms interval marks the shaking phase.
    EXPECT_EQ(controller.aboutAnimation().kaijuraTimer()->interval(), 50);

    const QPoint home = controller.outlets().window->pos();
    std::vector<QPoint> positions;
    // The cap of 100 stops the loop if the animation never ends its timer.
    while (controller.aboutAnimation().kaijuraTimer() && positions.size() < 100) {
        controller.aboutAnimation().rattleAndRoll();
        positions.push_back(controller.outlets().window->pos());
    }
    // Sixteen moves, then the seventeenth tick ends the animation.
    ASSERT_EQ(positions.size(), 17u);
    // The window jumps by ±10 on each axis around its home position and comes back to it by the
    // end of the shake.
    EXPECT_EQ(positions[0], home + QPoint(-10, -10));  // up and left on screen
    EXPECT_EQ(positions[1], home + QPoint(0, 0));
    EXPECT_EQ(positions[2], home + QPoint(-10, 10));
    EXPECT_EQ(positions[3], home);
    EXPECT_EQ(positions[15], home);
    EXPECT_EQ(positions[16], home);
    EXPECT_EQ(controller.aboutAnimation().shakeCount(), 16);

    controller.acceptAbout();
    // Accepting the sheet puts the image back where it started.
    EXPECT_EQ(image.x(), startX);
    EXPECT_EQ(image.y(), startY);
}

TEST_F(SettingsPanels, ClosingTheSheetStopsTheAnimationAtOnce) {
    fixture.optionKey = true;
    controller.showAbout();
    // Five walking ticks leave the image away from its start before the sheet is closed.
    for (int tick = 0; tick < 5; ++tick) controller.aboutAnimation().destroyTokyo();
    controller.acceptAbout();
    EXPECT_EQ(controller.aboutAnimation().kaijuraTimer(), nullptr);
    // The image is back at its start position of −128.
    EXPECT_EQ(controller.outlets().kaijuraImageView->x(), -128);
    // Without Alt no timer is touched.
    fixture.optionKey = false;
    controller.showAbout();
    EXPECT_EQ(controller.aboutAnimation().kaijuraTimer(), nullptr);
    controller.acceptAbout();
}

TEST_F(SettingsPanels, HelpTopicsOpenTheirAddressesAndNothingOutsideTheTable) {
    // Each listed topic index opens exactly one address, recorded with a "url " prefix.
    const std::vector<std::pair<int, std::string>> topics{
        {0, "url https://glyphwright.org/software/glyphwright"},
        {1, "url https://glyphwright.org/software/glyphwright_support"},
        {2, "url https://glyphwright.org/home"},
        {3, "url https://glyphwright.org/home/support/developer"},
        {5, "url https://msdn.microsoft.com/en-us/library/ms997636.aspx"},
    };
    for (const auto& [topic, expected] : topics) {
        fixture.workspace().opened.clear();
        settings.setValue("InterfaceWebTopic", topic);
        controller.openWebTopic();
        EXPECT_EQ(fixture.workspace().opened, std::vector<std::string>{expected});
    }
    // Indices outside the table, below 0 or past the last entry, open nothing.
    for (const int topic : {-1, 8}) {
        fixture.workspace().opened.clear();
        settings.setValue("InterfaceWebTopic", topic);
        controller.openWebTopic();
        EXPECT_TRUE(fixture.workspace().opened.empty()) << topic;
    }
}

}  // namespace
}  // namespace gw::editor
