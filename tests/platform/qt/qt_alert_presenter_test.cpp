#include "glyphwright/platform/qt/qt_alert_presenter.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <optional>
#include <string>

#include "glyphwright/platform/bundle.hpp"
#include "glyphwright/platform/console_log.hpp"
#include "glyphwright/testing/temporary_folder.hpp"

namespace gw::platform::qt {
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
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
    }

    // Clicks a button of the modal box as soon as it shows.
    static void clickWhenShown(bool alternate) {
        QTimer::singleShot(0, [alternate] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            const auto buttons = box->buttons();
            for (auto* button : buttons) {
                const bool isAlternate = button != box->defaultButton();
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
    EXPECT_EQ(messageBox.box->icon(), QMessageBox::Warning);  // the icon file is missing

    auto single = QtAlertPresenter::makeMessageBox(makeAlert(false), nullptr);
    EXPECT_EQ(single.box->buttons().size(), 1);
    EXPECT_EQ(single.alternateButton, nullptr);
}

// A bundle folder whose Resources hold the product icon the build made.
class FakeBundle {
public:
    FakeBundle() { std::filesystem::create_directories(folder.path() / "Fake.bundle" / "Contents" / "Resources"); }
    void addProductIcon() const { std::filesystem::copy_file(GW_PRODUCT_ICON, resources() / "Glyphwright.icns"); }
    std::filesystem::path resources() const { return folder.path() / "Fake.bundle" / "Contents" / "Resources"; }
    Bundle bundle() const { return Bundle(folder.path() / "Fake.bundle"); }

private:
    gw::testing::TemporaryFolder folder{"gw-alert-bundle"};
};

TEST_F(QtAlertPresenterTest, ShowsTheProductIconOfTheBundle) {
    FakeBundle fake;
    fake.addProductIcon();
    auto messageBox = QtAlertPresenter::makeMessageBox(makeAlert(false), nullptr, fake.bundle());
    const QImage icon = messageBox.box->iconPixmap().toImage().convertToFormat(QImage::Format_RGBA8888);
    ASSERT_EQ(icon.size(), QSize(64, 64));
    // The artwork: a rounded square inset from a transparent edge, a light
    // sheet of paper in its middle, a blue gradient around the sheet.
    EXPECT_EQ(icon.pixelColor(0, 0).alpha(), 0);
    const QColor paper = icon.pixelColor(32, 32);
    EXPECT_GT(paper.red(), 230);
    EXPECT_GT(paper.blue(), 225);
    const QColor frame = icon.pixelColor(10, 32);
    EXPECT_EQ(frame.alpha(), 255);
    EXPECT_GT(frame.blue(), frame.red() + 60);

    // The bundle's icon wins over the alert's own path, which is missing here.
    EXPECT_FALSE(QtAlertPresenter::productIcon(makeAlert(true), fake.bundle()).isNull());
}

TEST_F(QtAlertPresenterTest, FallsBackToTheAlertsIconAndThenToTheStandardIcon) {
    FakeBundle withoutIcon;
    Alert alert = makeAlert(false);
    alert.iconPath = GW_PRODUCT_ICON;
    EXPECT_EQ(QtAlertPresenter::makeMessageBox(alert, nullptr, withoutIcon.bundle()).box->iconPixmap().size(),
              QSize(64, 64));

    // A file that is no image: the standard warning icon.
    gw::testing::TemporaryFolder folder;
    alert.iconPath = folder.write("Glyphwright.icns", std::string("icns"));
    EXPECT_EQ(QtAlertPresenter::makeMessageBox(alert, nullptr, withoutIcon.bundle()).box->icon(), QMessageBox::Warning);
}

TEST_F(QtAlertPresenterTest, ReportsTheChosenButton) {
    QtAlertPresenter presenter;
    clickWhenShown(true);
    EXPECT_EQ(presenter.runModal(makeAlert(true)), 0);
    clickWhenShown(false);
    EXPECT_EQ(presenter.runModal(makeAlert(true)), 1);
}

// Escape, and the box's close button, choose the button that leaves
// everything as it was, for every alert of the editor with two buttons; where
// both buttons change something they choose nothing and the box stays.
TEST_F(QtAlertPresenterTest, EscapeChoosesTheButtonThatChangesNothing) {
    struct Case {
        const char* message;
        const char* defaultButton;
        const char* alternateButton;
        std::optional<std::int32_t> escapeAnswer;  // none: the box stays open
    };
    const Case cases[] = {
        {"DefaultsReset", "Cancel", "OK", 1},
        {"PresetNotSaved", "ContinueEditing", "DiscardChanges", 1},
        {"PresetNotSavedReload", "ContinueEditing", "DiscardChanges", 1},
        {"PresetNotSavedNew", "ContinueEditing", "DiscardChanges", 1},
        {"PresetNotSavedClose", "ContinueEditing", "DiscardChanges", 1},
        {"PresetNotSavedApply", "ContinueEditing", "DiscardChanges", 1},
        {"OpenUpdateClone", "UpdatePreset", "IgnoreResource", 0},
        {"OpenNewResource", "UpdatePreset", "IgnoreResource", 0},
        {"OpenNewGroup", "UpdatePreset", "IgnoreResource", 0},
        {"SaveFailed", "OK", nullptr, 1},
        {"BothButtonsChangeSomething", "UpdatePreset", "DiscardChanges", std::nullopt},
    };
    ScopedAlertPresenter scoped(std::make_shared<QtAlertPresenter>());
    for (const Case& c : cases) {
        for (const bool escapeKey : {true, false}) {
            SCOPED_TRACE(std::string(c.message) + (escapeKey ? ", Escape" : ", close button"));
            bool stayedOpen = false;
            QTimer::singleShot(0, [escapeKey, &stayedOpen] {
                QPointer<QMessageBox> box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                ASSERT_TRUE(box);
                if (escapeKey) {
                    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                    QApplication::sendEvent(box->focusWidget() ? box->focusWidget() : box.data(), &press);
                } else {
                    box->close();
                }
                QCoreApplication::processEvents();
                if (box && box->isVisible() && !box->clickedButton()) {
                    stayedOpen = true;
                    // The alternate button, so a box that stays open is told
                    // apart from one that Escape answers with the default.
                    for (auto* button : box->buttons())
                        if (button != box->defaultButton()) button->click();
                }
            });
            const std::int32_t answer = ShowAlert(c.message, c.defaultButton, c.alternateButton, nullptr);
            EXPECT_EQ(stayedOpen, !c.escapeAnswer.has_value());
            if (c.escapeAnswer) EXPECT_EQ(answer, *c.escapeAnswer);
            else EXPECT_EQ(answer, 0);
        }
    }
}

// Where no window manager hands the keys back, the presenter does: to the
// window that was active before the box, else to the parent's window, each
// with the widget that had its focus.
TEST_F(QtAlertPresenterTest, GivesTheKeysBackWhenTheBoxCloses) {
    enum class Before { Parent, OtherWindow, NoWindow };
    struct Case {
        const char* name;
        Before activeBefore;
    };
    const Case cases[] = {
        {"the parent was active", Before::Parent},
        {"another window was active", Before::OtherWindow},
        {"no window was active", Before::NoWindow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget editor;
        auto* editorField = new QLineEdit(&editor);
        new QLineEdit(&editor);
        QWidget other;
        auto* otherField = new QLineEdit(&other);
        editor.show();
        other.show();
        const bool otherActive = c.activeBefore == Before::OtherWindow;
        QWidget& expected = otherActive ? other : editor;
        QLineEdit* field = otherActive ? otherField : editorField;
        expected.activateWindow();
        field->setFocus();
        if (c.activeBefore == Before::NoWindow) {
            // A window that goes away leaves none active behind it.
            QWidget passing;
            passing.show();
            passing.activateWindow();
            QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), c.activeBefore == Before::NoWindow ? nullptr : &expected);

        QtAlertPresenter presenter([&editor] { return &editor; });
        clickWhenShown(false);
        EXPECT_EQ(presenter.runModal(makeAlert(false)), 1);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), &expected);
        EXPECT_EQ(QApplication::focusWidget(), field);
    }
}

}  // namespace
}  // namespace gw::platform::qt
