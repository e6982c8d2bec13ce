// A number field takes whatever the user types: a number beyond its range
// becomes the nearest end of the range when Return applies it, in sight and
// with a tip that names that end; a number inside the range is taken as typed.
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

#include "NumberField.hpp"
#include "support/WindowTestSupport.hpp"

namespace gw::editor {
namespace {

class NumberFieldTyping : public ::testing::Test {
protected:
    void SetUp() override {
        field.setRange(1, 4096);
        field.setKeyboardTracking(false);
        field.setValue(512);
        field.show();
        QApplication::setActiveWindow(&field);
        field.setFocus();
        QToolTip::hideText();
    }
    void TearDown() override { QToolTip::hideText(); }

    // Replaces the text by keys, as the user does.
    void typeOver(const QString& text) {
        QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&field, text);
    }

    QApplication& application = test::application();  // before any widget
    NumberField field;
};

TEST_F(NumberFieldTyping, ReturnBringsANumberBeyondTheRangeToItsNearestEndAndSaysSo) {
    struct Case {
        const char* typed;
        int value;
        const char* tip;  // empty: none
    };
    const Case cases[] = {
        {"4097", 4096, "The largest is 4096."},
        {"40960", 4096, "The largest is 4096."},
        {"99999999999", 4096, "The largest is 4096."},  // past what an int holds
        {"0", 1, "The smallest is 1."},
        {"4096", 4096, ""},
        {"1", 1, ""},
        {"96", 96, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        field.setValue(512);
        QToolTip::hideText();
        ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
        QSignalSpy applied(&field, &QSpinBox::valueChanged);
        typeOver(c.typed);
        EXPECT_EQ(field.text(), c.typed) << "a keystroke was refused";
        EXPECT_TRUE(field.holdsTypedEdit());
        EXPECT_EQ(applied.count(), 0) << "applied before Return";
        QTest::keyClick(&field, Qt::Key_Return);
        EXPECT_EQ(field.value(), c.value);
        EXPECT_EQ(field.text(), QString::number(c.value));
        EXPECT_FALSE(field.holdsTypedEdit());
        ASSERT_EQ(applied.count(), 1);
        EXPECT_EQ(applied.front().front().toInt(), c.value);
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), QString(c.tip));
    }
}

TEST_F(NumberFieldTyping, LettersAreRefusedAndLeavingTheFieldTakesANumberBeyondTheRange) {
    typeOver("12a");
    EXPECT_EQ(field.text(), "12");
    typeOver("5000");
    field.clearFocus();
    EXPECT_EQ(field.value(), 4096);
    EXPECT_EQ(field.text(), "4096");
}

TEST_F(NumberFieldTyping, RevertShowsTheValueAgainWithoutApplyingAnything) {
    QSignalSpy applied(&field, &QSpinBox::valueChanged);
    for (const char* typed : {"64", "4097", ""}) {
        SCOPED_TRACE(typed);
        typeOver(typed);
        if (QString(typed).isEmpty()) QTest::keyClick(&field, Qt::Key_Backspace);
        EXPECT_TRUE(field.holdsTypedEdit());
        field.revertTypedEdit();
        EXPECT_EQ(field.text(), "512");
        EXPECT_FALSE(field.holdsTypedEdit());
    }
    // A value applied is no typing to throw away, even when typed as it stood.
    typeOver("512");
    EXPECT_FALSE(field.holdsTypedEdit());
    EXPECT_EQ(applied.count(), 0);
}

}  // namespace
}  // namespace gw::editor
