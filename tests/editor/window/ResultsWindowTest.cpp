// The results family in the window, offscreen: the report pane and its
// template, the apply commands, and the save and open panels.
#include <QtWidgets>
#include <gtest/gtest.h>

#include "FilePanel.hpp"
#include "ReportDocument.hpp"
#include "glyphwright/documents/windows/WinICO.h"
#include "glyphwright/editor/core/SaveCommands.hpp"
#include "glyphwright/engine/IMResourceGroup.h"
#include "glyphwright/platform/strings_table.hpp"
#include "support/WindowTestSupport.hpp"

namespace gw::editor {
namespace {

namespace fs = std::filesystem;

std::array<ReportReplacement, 5> replacements(std::string header, std::string errors, std::string warnings)
{
    return {{{"[rt]", std::move(header)}, {"[el]", std::move(errors)}, {"[ec]", "1"}, {"[wl]", std::move(warnings)},
             {"[wc]", "2"}}};
}

TEST(ReportDocument, EachTokenTakesTheFormatOfItsFirstCharacter)
{
    test::application();
    QTextDocument report;
    appendReportSection(report, "<p><b>[rt]</b> and <i>[e</i>c]</p><p>[el]</p><p>[wl] [wc]</p>",
                        replacements("Header", "E: one\nE: two\n", "none"));
    EXPECT_EQ(report.toPlainText(), "Header and 1\nE: one\nE: two\n\nnone 2");
    const QTextBlock first = report.begin();
    QTextCursor cursor(first);
    cursor.setPosition(first.position() + 1);
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold) << "the header takes the token's bold";
    cursor.setPosition(first.position() + 12);
    EXPECT_TRUE(cursor.charFormat().fontItalic()) << "the count takes the italics of the token's first character";
}

TEST(ReportDocument, ATemplateWithoutATokenKeepsItsTextAndEverySectionStartsAfresh)
{
    test::application();
    QTextDocument report;
    const QString withoutWarningCount = "<p>[rt]: [ec] errors, [wl] warnings, count [wc-missing]</p>";
    appendReportSection(report, withoutWarningCount, replacements("Mac", "", "W"));
    appendReportSection(report, withoutWarningCount, replacements("icns", "", "X"));
    EXPECT_EQ(report.toPlainText(), "Mac: 1 errors, W warnings, count [wc-missing]\n"
                                    "icns: 1 errors, X warnings, count [wc-missing]");
}

class ResultsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::useEditorStrings();
        ASSERT_TRUE(controller.loadWindow());
    }

    // A 32 x 32 group with its 32-bit slot built from a solid colour, at (x, y).
    void addBuiltGroup(std::int32_t x, std::int32_t y)
    {
        auto group = BQResourceContent::create();
        auto slot = group->depth32bit();
        slot->setResourceIsClone(false);
        slot->setResourceOffsetX(x);
        slot->setResourceOffsetY(y);
        std::vector<std::uint8_t> pixels(32 * 32 * 4, 200);
        slot->loadResourceFromRGBA(pixels.data(), 32, 32, {float(-x), float(-y)}, 32 * 4);
        slot->buildImagesWithThreshold(0.5f, 0);
        resourceArrayController().contentWillChange();
        controller.resourceContentArray.push_back(group);
        resourceArrayController().contentDidChange();
    }
    ResourceArrayController& resourceArrayController() { return *controller.resourceArrayController; }

    test::WindowFixture fixture;
    MainController& controller = fixture.controller();
    platform::Settings& settings = fixture.settings();
    testing::TemporaryFolder folder{"gw-results-window"};
};

TEST_F(ResultsWindow, TheReportPaneShowsTheSectionsOfTheVerifyType)
{
    settings.setValue("InterfaceVerifyType", 5);
    controller.refreshReport();
    const QString text = controller.reportScrollView->toPlainText();
    EXPECT_TRUE(text.contains(QString::fromStdString(LocalizedString("FormatFavicon")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdString(LocalizedString("ErrorIcoMissingSmallFavorite"))));
    EXPECT_FALSE(text.contains("[rt]"));
    EXPECT_TRUE(controller._hasErrors);
    settings.setValue("InterfaceVerifyType", 9);
    controller.refreshReport();
    EXPECT_TRUE(controller.reportScrollView->toPlainText().isEmpty());
}

TEST_F(ResultsWindow, AnApplySetsItsCodeAndClosesAndARefusedCloseClearsIt)
{
    controller.window->show();
    // A close that is refused, as the discard prompt refuses it.
    struct Refuse : QObject {
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() != QEvent::Close) return false;
            event->ignore();
            return true;
        }
    } refuse;
    controller.window->installEventFilter(&refuse);
    controller.applyResourceGroup();
    EXPECT_EQ(controller.filterType(), kFilterTypeNone);
    EXPECT_TRUE(controller.window->isVisible());
    controller.window->removeEventFilter(&refuse);

    controller.applyPreset();
    EXPECT_EQ(controller.filterType(), kFilterTypeTemplate);
    EXPECT_FALSE(controller.window->isVisible());
}

TEST_F(ResultsWindow, TheImageForEveryGroupHasTheLayersSizeAndEachSlotAtItsPlace)
{
    std::vector<std::uint8_t> layer(100 * 80 * 4, 0);
    controller.setLayer(layer.data(), 100, 80, 400, "Layer");
    addBuiltGroup(10, 20);
    controller._filterType = kFilterTypeAll;
    const auto image = controller.image();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelsWide(), 100);
    EXPECT_EQ(image->pixelsHigh(), 80);
    EXPECT_EQ(image->pixelAt(10, 20)[3], 200);
    EXPECT_EQ(image->pixelAt(9, 20)[3], 0);
    controller._filterType = kFilterTypeNone;
    EXPECT_FALSE(controller.image());
}

TEST_F(ResultsWindow, TheSavePanelCarriesTheAccessoryAndWritesWhatItAnnounces)
{
    addBuiltGroup(0, 0);
    settings.setValue("FilesUseLayerName", false);
    settings.setValue("SaveBaseName", "Foo");
    settings.setValue("FilesUseDefaultFolder", true);
    settings.setValue("FilesDefaultFolder", folder.path().string());
    gw::editor::setAllSaveFormats(settings, false);
    settings.setValue("SaveFormatPng", true);
    controller.window->show();
    controller.saveIcon();
    QFileDialog* panel = controller.savePanel();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->testOption(QFileDialog::DontUseNativeDialog) == false);
    EXPECT_EQ(panel->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(panel->isAncestorOf(controller.saveAccessoryView));
    EXPECT_EQ(controller.saveSummaryTextField->text().toStdString(),
              platform::formatString(LocalizedString("SaveSummaryOne"), 1));
    auto* name = panel->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), "Foo.png");

    // Ticking a second format makes it a folder.
    settings.setValue("SaveFormatIcns", true);
    controller.updateSaveName();
    EXPECT_EQ(name->text().toStdString(), "Foo" + LocalizedString("FolderSuffix"));
    EXPECT_EQ(panel->labelText(QFileDialog::Accept).toStdString(), LocalizedString("SaveFolder"));

    static_cast<QDialog*>(panel)->accept();
    QCoreApplication::processEvents();
    EXPECT_FALSE(controller.savePanel());
    EXPECT_FALSE(panel == nullptr);
    const fs::path output = folder / ("Foo" + LocalizedString("FolderSuffix"));
    EXPECT_TRUE(fs::exists(output / "Foo.icns"));
    EXPECT_TRUE(fs::exists(output / "Foo_32x32.png"));
    EXPECT_EQ(controller.saveAccessoryView->parentWidget(), controller.window) << "the accessory outlives the panel";
}

TEST_F(ResultsWindow, TheOpenPanelChoosesAFileAndMergesIt)
{
    addBuiltGroup(0, 0);
    settings.setValue("FilesUnknownType", 1);
    settings.setValue("FilesUseDefaultFolder", true);
    settings.setValue("FilesDefaultFolder", folder.path().string());
    ASSERT_EQ(WriteWinICO((folder / "X.ICO").string(), controller.resourceContentArray), 0);
    controller.resourceContentArray.clear();
    controller.window->show();
    controller.openIcon();
    QFileDialog* panel = controller.openPanel();
    ASSERT_TRUE(panel);
    panel->selectFile("X.ICO");
    static_cast<QDialog*>(panel)->accept();
    QCoreApplication::processEvents();
    ASSERT_EQ(controller.resourceContentArray.size(), 1u);
    EXPECT_TRUE(IMResourcePixels(controller.resourceContentArray[0]->groupId(), 3));
}

TEST_F(ResultsWindow, ShowOutputFolderOpensTheDefaultFolder)
{
    settings.setValue("FilesDefaultFolder", "~/Icons");
    controller.showOutputFolder();
    ASSERT_EQ(fixture.workspace().opened.size(), 1u);
    EXPECT_EQ(fixture.workspace().opened[0], "file " + std::string(std::getenv("HOME")) + "/Icons");
}

}  // namespace
}  // namespace gw::editor
