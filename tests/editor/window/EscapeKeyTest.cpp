// Escape closes only what is open on top of the editor window; the window's
// own Escape (Close Without Applying) runs only while the window has the keys.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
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

// What a field holds typed and not applied is thrown away by Escape: the
// field shows the model's value again and the window stays open with its
// work. Only an Escape with nothing to throw away closes (asking first when
// the preset has changes).
TEST_F(EscapeKey, InAFieldThrowsAwayWhatWasTypedAndLeavesTheWindowOpen) {
    controller.buildResourceAll();
    QMainWindow& window = *controller.outlets().window;
    const auto group = controller.outlets().resourceArrayController->arrangedObjectAt(0);
    ASSERT_TRUE(group);
    ASSERT_EQ(controller.outlets().resourceTableView->selectedRow(), 0);
    const auto image = group->depth32bit()->resourceImage();
    ASSERT_TRUE(image);
    const QString width = QString::number(group->resourceWidth());
    const QString height = QString::number(group->resourceHeight());
    const QString step = QString::number(int(controller.state()._stepSize.width));
    struct Case {
        const char* field;
        QString typed;  // over the whole text; empty: the text deleted
        QString shown;  // after Escape
    };
    const Case cases[] = {
        {"groupWidthField", "64", width}, {"groupHeightField", "4097", height}, {"groupWidthField", "", width},
        {"groupNameField", "Typed", ""},  {"stepWidthField", "77", step},
    };
    const auto text = [&](const char* name) {
        if (auto* spin = window.findChild<QSpinBox*>(name)) return spin->text();
        return window.findChild<QLineEdit*>(name)->text();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " '" + c.typed.toStdString() + "'");
        auto* field = window.findChild<QWidget*>(c.field);
        ASSERT_TRUE(field);
        field->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        if (c.typed.isEmpty()) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        else QTest::keyClicks(QApplication::focusWidget(), c.typed);
        ASSERT_EQ(text(c.field), c.typed) << "not typed as a user types";

        typeEscape();
        EXPECT_TRUE(window.isVisible());
        EXPECT_FALSE(controller.isDone());
        EXPECT_EQ(text(c.field), c.shown);
        EXPECT_EQ(QApplication::focusWidget()->window(), &window);
        EXPECT_EQ(QString::number(group->resourceWidth()), width);
        EXPECT_EQ(QString::number(group->resourceHeight()), height);
        EXPECT_EQ(group->resourceName(), "");
        EXPECT_EQ(QString::number(int(controller.state()._stepSize.width)), step);
        EXPECT_EQ(group->depth32bit()->resourceImage(), image) << "the built slot went";
        EXPECT_TRUE(fixture.alerts().alerts().empty());
    }

    // A value applied with Return leaves nothing to throw away: Escape is
    // the window's, and asks first about the changed preset.
    auto* widthField = window.findChild<QSpinBox*>("groupWidthField");
    widthField->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), "64");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(group->resourceWidth(), 64);
    fixture.alerts().answer(1);  // "Continue Editing"
    typeEscape();
    ASSERT_EQ(fixture.alerts().alerts().size(), 1u);
    EXPECT_TRUE(window.isVisible());
}

}  // namespace
}  // namespace gw::editor
