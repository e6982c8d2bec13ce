/*
 * Tests QtAlertPresenter. makeMessageBox builds a QMessageBox from an Alert. runModal shows the
 * box and maps the clicked button to 0 for the alternate and 1 for the default. SetUpTestSuite
 * creates one QApplication for the process if none exists yet, since widgets need one. The alert
 * texts hold markup and percent signs, so both texts can be checked to show as plain text.
 */
#include "glyphwright/platform/gui/QtAlertPresenter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "glyphwright/platform/console_log.hpp"

namespace gw::platform::gui {
namespace {

Alert makeAlert(bool withAlternate) {
    Alert alert;
    alert.messageText = "Replace <b>the</b> image?";
    alert.defaultButtonTitle = "Update Preset";
    if (withAlternate) alert.alternateButtonTitle = "Ignore";
    alert.informativeText = "File 100%d <i>x</i>.ico";
    alert.iconPath = "/nonexistent/Glyphwright.icns";
    return alert;
}

class QtAlertPresenterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Static because QApplication requires argc and argv to stay valid for its whole lifetime.
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
    }

    // Clicks a button of the modal box as soon as it shows.
    static void clickWhenShown(bool alternate) {
        // A zero-delay timer fires only once an event loop runs, here the modal loop runModal
        // enters. The box is then the active modal widget, and the alternate button is told apart
        // by its RejectRole.
        QTimer::singleShot(0, [alternate] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            const auto buttons = box->buttons();
            for (auto* button : buttons) {
                const bool isAlternate = box->buttonRole(button) == QMessageBox::RejectRole;
                if (isAlternate == alternate) button->click();
            }
        });
    }
};

TEST_F(QtAlertPresenterTest, BuildsPlainTextBoxWithTheGivenButtons) {
    auto messageBox = QtAlertPresenter::makeMessageBox(makeAlert(true), nullptr);
    EXPECT_EQ(messageBox.box->textFormat(), Qt::PlainText);
    EXPECT_EQ(messageBox.box->text(), "Replace <b>the</b> image?");
    EXPECT_EQ(messageBox.box->informativeText(), "File 100%d <i>x</i>.ico");
    // The informative text carries file names: it is shown as plain text too.
    const QLabel* informative = nullptr;
    for (const auto* label : messageBox.box->findChildren<QLabel*>())
        if (label->text() == messageBox.box->informativeText()) informative = label;
    ASSERT_TRUE(informative);
    EXPECT_EQ(informative->textFormat(), Qt::PlainText);
    EXPECT_EQ(messageBox.box->buttons().size(), 2);
    EXPECT_EQ(messageBox.defaultButton->text(), "Update Preset");
    EXPECT_EQ(messageBox.alternateButton->text(), "Ignore");
    EXPECT_EQ(messageBox.box->defaultButton(), messageBox.defaultButton);
    // With the icon file missing, the box falls back to the warning icon.
    EXPECT_EQ(messageBox.box->icon(), QMessageBox::Warning);  // the icon file is missing

    auto single = QtAlertPresenter::makeMessageBox(makeAlert(false), nullptr);
    EXPECT_EQ(single.box->buttons().size(), 1);
    EXPECT_EQ(single.alternateButton, nullptr);
}

TEST_F(QtAlertPresenterTest, ReportsTheChosenButton) {
    QtAlertPresenter presenter;
    clickWhenShown(true);
    EXPECT_EQ(presenter.runModal(makeAlert(true)), 0);
    clickWhenShown(false);
    EXPECT_EQ(presenter.runModal(makeAlert(true)), 1);
}

}  // namespace
}  // namespace gw::platform::gui
