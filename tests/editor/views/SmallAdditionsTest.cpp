/*
 * Tests small helpers. replaceToken has a QString overload and a UTF-8 std::string overload.
 * filenameSelectionLength gives how much of a file name to select so the user can retype the base
 * name. setFilenameWithFolderSuffix fills either a line edit or a non-native Qt save dialog.
 * BQClickableImageView calls its action on a left click and draws its image scaled down to fit and
 * centred.
 */
#include <QFileDialog>
#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "ViewTestSupport.hpp"
#include "glyphwright/editor/views/BQClickableImageView.hpp"
#include "glyphwright/editor/views/FilenameSavePanel.hpp"
#include "glyphwright/editor/views/TokenString.hpp"

namespace gw::editor {
namespace {

TEST(ReplaceToken, ReplacesOnlyTheFirstLiteralOccurrence) {
    struct Case {
        QString text, token, replacement, expected;
    };
    // Matching is case-sensitive, an empty token changes nothing, and non-ASCII text must come out
    // the same through both overloads.
    const Case cases[] = {
        {"a [ec] b [ec]", "[ec]", "3", "a 3 b [ec]"},
        {"no token here", "[ec]", "3", "no token here"},
        {"x [ec] y", "[ec]", "", "x  y"},
        {"[EC] and [ec]", "[ec]", "1", "[EC] and 1"},
        {"keep me", "", "inserted", "keep me"},
        {"", "[ec]", "3", ""},
        {"caf\u00e9 [w] ", "[w]", "\u00fcber", "caf\u00e9 \u00fcber "},
    };
    for (const Case& c : cases) {
        QString text = c.text;
        replaceToken(text, c.token, c.replacement);
        EXPECT_EQ(text, c.expected) << c.text.toStdString() << " / " << c.token.toStdString();

        // The same cases again through the std::string overload, encoded as UTF-8.
        std::string utf8 = c.text.toStdString();
        replaceToken(utf8, c.token.toStdString(), c.replacement.toStdString());
        EXPECT_EQ(utf8, c.expected.toStdString());
    }
}

TEST(FilenameSelection, SelectsTheBaseNameTheUserRetypes) {
    struct Case {
        QString name, suffix;
        qsizetype length;
    };
    // Worked lengths: "Icon.v2.ico" has its last "." at 7, "My.App Icons" has " Icons" starting at
    // 6, and ".hidden" has its "." at 0.
    const Case cases[] = {
        {"Icon.icns", "", 4},
        {"Icon.v2.ico", "", 7},
        {"My.App Icons", " Icons", 6},  // ends with the suffix: before its last occurrence
        {"Icons Icons", " Icons", 5},
        {"Icon.ico", " Icons", 4},  // does not end with it: last "."
        {"Icon", "", 4},            // no "." and no suffix: the whole name
        {"Icon", " Icons", 4},
        {".hidden", "", 0},
        {"", "", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(filenameSelectionLength(c.name, c.suffix), c.length) << c.name.toStdString();
}

TEST(FilenameSelection, SelectsOnlyWhileTheFieldIsBeingEdited) {
    QWidget panel;
    auto* layout = new QVBoxLayout(&panel);
    auto* other = new QLineEdit(&panel);
    auto* field = new QLineEdit(&panel);
    layout->addWidget(other);
    layout->addWidget(field);

    // With the focus on the other field, the name is set but nothing is selected.
    other->setFocus();
    setFilenameWithFolderSuffix(*field, "Icon.icns");
    EXPECT_EQ(field->text(), "Icon.icns");
    EXPECT_FALSE(field->hasSelectedText());

    field->setFocus();
    setFilenameWithFolderSuffix(*field, "Sheet Icons", " Icons");
    EXPECT_EQ(field->text(), "Sheet Icons");
    EXPECT_EQ(field->selectionStart(), 0);
    EXPECT_EQ(field->selectedText(), "Sheet");
}

TEST(FilenameSelection, WorksOnTheQtSavePanelsOwnNameField) {
    QFileDialog panel;
    panel.setOption(QFileDialog::DontUseNativeDialog);
    panel.setAcceptMode(QFileDialog::AcceptSave);
    // Looks up the widget-based dialog's own name field by its object name; the dialog overload
    // has to reach that same field.
    auto* field = panel.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(field, nullptr);
    field->setFocus();
    setFilenameWithFolderSuffix(panel, "Artwork.ico");
    EXPECT_EQ(field->text(), "Artwork.ico");
    EXPECT_EQ(field->selectedText(), "Artwork");
}

TEST(ClickableImageView, SendsItsActionOncePerClick) {
    BQClickableImageView view;
    view.resize(32, 32);
    int sent = 0;
    BQClickableImageView* sender = nullptr;
    // A press before any action is set must not fail.
    test::press(view, QPointF(5, 5));  // no action: nothing happens
    view.setAction([&](BQClickableImageView& from) {
        ++sent;
        sender = &from;
    });
    test::press(view, QPointF(5, 5));
    test::release(view, QPointF(5, 5));
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(sender, &view);
    // A right-button press does not send the action.
    test::press(view, QPointF(5, 5), Qt::RightButton);
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(view.cursor().shape(), Qt::PointingHandCursor);
}

TEST(ClickableImageView, DrawsItsImageCentredAndShrunkToFit) {
    BQClickableImageView view;
    view.resize(40, 20);
    QImage red(80, 80, QImage::Format_ARGB32);
    red.fill(Qt::red);
    view.setImage(red);
    const QImage out = test::renderView(view, Qt::white);
    EXPECT_EQ(out.pixel(20, 10), qRgb(255, 0, 0));
    EXPECT_EQ(out.pixel(5, 10), qRgb(255, 255, 255));  // 20 by 20, centred: x 10..29
    EXPECT_EQ(out.pixel(34, 10), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace gw::editor
