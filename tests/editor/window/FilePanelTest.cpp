// The save and open panels hand the keys back to the editor window when they
// end, also where no window manager does it.
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <gtest/gtest.h>

#include "FilePanel.hpp"
#include "support/WindowTestSupport.hpp"

namespace gw::editor {
namespace {

TEST(FilePanel, TheEditorWindowTakesTheKeysAgainWhenThePanelEnds) {
    test::application();
    struct Case {
        const char* name;
        QFileDialog::AcceptMode mode;
    };
    for (const Case& c : {Case{"save panel", QFileDialog::AcceptSave}, Case{"open panel", QFileDialog::AcceptOpen}}) {
        SCOPED_TRACE(c.name);
        QMainWindow editor;
        auto* field = new QLineEdit(&editor);
        editor.setCentralWidget(field);
        editor.show();
        editor.activateWindow();
        field->setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), &editor);

        FilePanel panel(&editor, c.mode);
        panel.open();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), &panel);
        panel.reject();
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), &editor);
        EXPECT_EQ(QApplication::focusWidget(), field);
    }
}

}  // namespace
}  // namespace gw::editor
