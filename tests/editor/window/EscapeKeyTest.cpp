// Escape closes only what is open on top of the editor window; the window's
// own Escape (Close Without Applying) runs only while the window has the keys.
#include <QApplication>
#include <QComboBox>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

#include "support/WindowTestSupport.hpp"

namespace gw::editor {
namespace {

class EscapeKey : public ::testing::Test {
protected:
    test::WindowFixture fixture;
    MainController& controller = fixture.controller();
    // Opaque grey of the size of the sample artwork, which the first shipped preset fits.
    std::vector<std::uint8_t> layer = std::vector<std::uint8_t>(std::size_t(1104) * 544 * 4, 0x80);

    void SetUp() override {
        for (std::size_t alpha = 3; alpha < layer.size(); alpha += 4) layer[alpha] = 255;
        fixture.settings().setValue("SaveFileCount", 1);  // no welcome alert
        ASSERT_TRUE(controller.loadWindow());
        controller.setLayer(layer.data(), 1104, 544, 1104 * 4, "Layer");
        controller.showWindow();
        controller.outlets().window->activateWindow();
        QApplication::setActiveWindow(controller.outlets().window);
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), controller.outlets().window);
    }
    // Escape typed into what has the keys: the open pop-up, else the window.
    static void typeEscape() {
        QWidget* target = QApplication::activePopupWidget();
        if (!target) target = QApplication::activeWindow();
        ASSERT_TRUE(target);
        QTest::keyClick(target->focusWidget() ? target->focusWidget() : target, Qt::Key_Escape);
        QCoreApplication::processEvents();
    }
};

TEST_F(EscapeKey, ClosesAnOpenPopUpOrMenuAndLeavesTheWindowOpen) {
    controller.buildResourceAll();
    const auto built = controller.state().resourceContentArray;
    QMenu* menu = controller.outlets().menuPresets;
    ASSERT_TRUE(menu);
    struct Case {
        const char* name;
        std::function<void()> open;
    };
    const auto popUp = [this](const char* name) {
        return [this, name] {
            auto* control = controller.outlets().window->findChild<QComboBox*>(name);
            ASSERT_TRUE(control) << name;
            control->showPopup();
        };
    };
    const Case cases[] = {
        {"capture pop-up", popUp("captureModeControl")},
        {"report pop-up", popUp("verifyTypeControl")},
        {"preset pop-up", popUp("presetsPopUpButton")},
        {"menu", [menu] { menu->popup(QPoint(0, 0)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        QCoreApplication::processEvents();
        ASSERT_TRUE(QApplication::activePopupWidget());
        typeEscape();
        EXPECT_FALSE(QApplication::activePopupWidget());
        EXPECT_TRUE(controller.outlets().window->isVisible());
        EXPECT_FALSE(controller.isDone());
        EXPECT_EQ(controller.state().resourceContentArray, built);
        EXPECT_TRUE(controller.state().resourceContentArray.front()->depth32bit()->resourceImage());
    }

    // With nothing open over it, Escape is the window's: close without applying.
    typeEscape();
    EXPECT_FALSE(controller.outlets().window->isVisible());
    EXPECT_TRUE(controller.isDone());
    EXPECT_EQ(controller.filterType(), kFilterTypeNone);
}

}  // namespace
}  // namespace gw::editor
