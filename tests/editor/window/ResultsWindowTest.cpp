// The results family in the window, offscreen: the report pane and its
// template, the apply commands, and the save and open panels.
#include <QSignalSpy>
#include <QtWidgets>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <functional>
#include <optional>

#include "FilePanel.hpp"
#include "ReportDocument.hpp"
#include "glyphwright/documents/mac/MacICNS.hpp"
#include "glyphwright/documents/mac/MacResource.hpp"
#include "glyphwright/documents/windows/WinICO.hpp"
#include "glyphwright/editor/core/SaveCommands.hpp"
#include "glyphwright/engine/IMResourceGroup.h"
#include "glyphwright/platform/mac/icon_family.hpp"
#include "glyphwright/platform/strings_table.hpp"
#include "glyphwright/testing/scoped_environment.hpp"
#include "support/WindowTestSupport.hpp"

namespace gw::editor {
namespace {

namespace fs = std::filesystem;
using gw::documents::WriteMacFolder;
using gw::documents::WriteWinICO;

std::array<ReportReplacement, 5> replacements(std::string header, std::string errors, std::string warnings) {
    return {{{"[rt]", std::move(header)},
             {"[el]", std::move(errors)},
             {"[ec]", "1"},
             {"[wl]", std::move(warnings)},
             {"[wc]", "2"}}};
}

// A replacement takes the character format of its token's first character. "[rt]" is bold
// throughout, so "Header" comes out bold. "[ec]" is split across two format runs and only "[e" is
// italic, yet the whole "1" comes out italic. A token split across runs is still found.
TEST(ReportDocument, EachTokenTakesTheFormatOfItsFirstCharacter) {
    test::application();
    QTextDocument report;
    // The error text ends in a newline, so the errors paragraph yields "E: one", "E: two" and an
    // empty line before "none 2", as the expected plain text shows.
    appendReportSection(report, "<p><b>[rt]</b> and <i>[e</i>c]</p><p>[el]</p><p>[wl] [wc]</p>",
                        replacements("Header", "E: one\nE: two\n", "none"));
    EXPECT_EQ(report.toPlainText(), "Header and 1\nE: one\nE: two\n\nnone 2");
    const QTextBlock first = report.begin();
    QTextCursor cursor(first);
    // charFormat() reads the character just before the cursor, so first.position() + 1 reads the
    // "H" at offset 0.
    cursor.setPosition(first.position() + 1);
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold) << "the header takes the token's bold";
    // In "Header and 1" the "1" sits at offset 11, so position + 12 reads the format of the count.
    cursor.setPosition(first.position() + 12);
    EXPECT_TRUE(cursor.charFormat().fontItalic()) << "the count takes the italics of the token's first character";
}

// "[wc-missing]" holds "[wc" but is not the token "[wc]", so it is left as written. The second
// section is filled from its own replacements only, with nothing carried over from the first.
TEST(ReportDocument, ATemplateWithoutATokenKeepsItsTextAndEverySectionStartsAfresh) {
    test::application();
    QTextDocument report;
    const QString withoutWarningCount = "<p>[rt]: [ec] errors, [wl] warnings, count [wc-missing]</p>";
    appendReportSection(report, withoutWarningCount, replacements("Mac", "", "W"));
    appendReportSection(report, withoutWarningCount, replacements("icns", "", "X"));
    EXPECT_EQ(report.toPlainText(),
              "Mac: 1 errors, W warnings, count [wc-missing]\n"
              "icns: 1 errors, X warnings, count [wc-missing]");
}

// Each test gets a window fixture, the controller and settings it owns, and a temporary folder.
// SetUp installs the editor strings before loading the window. A failed load aborts the test.
class ResultsWindow : public ::testing::Test {
protected:
    void SetUp() override {
        test::useEditorStrings();
        ASSERT_TRUE(controller.loadWindow());
    }

    // A 32 x 32 group with its 32-bit slot built from a solid colour, at (x, y).
    void addBuiltGroup(std::int32_t x, std::int32_t y) {
        // The slot is not a clone, so it carries its own pixels at its own offset.
        auto group = BQResourceContent::create();
        auto slot = group->depth32bit();
        slot->setResourceIsClone(false);
        slot->setResourceOffsetX(x);
        slot->setResourceOffsetY(y);
        // 32 * 32 * 4 = 4096 bytes, all 200, so every pixel has alpha 200; the image test later
        // reads this value. The row stride passed below is 32 * 4 = 128 bytes, and the origin is
        // the negated offset.
        std::vector<std::uint8_t> pixels(32 * 32 * 4, 200);
        slot->loadResourceFromRGBA(pixels.data(), 32, 32, {float(-x), float(-y)}, 32 * 4);
        slot->buildImagesWithThreshold(0.5f, 0);
        // The push happens between contentWillChange and contentDidChange, so the array controller
        // sees the new group in its arranged objects.
        resourceArrayController().contentWillChange();
        controller.state().resourceContentArray.push_back(group);
        resourceArrayController().contentDidChange();
    }
    ResourceArrayController& resourceArrayController() { return *controller.outlets().resourceArrayController; }

    // Declaration order matters: controller and settings are references bound from fixture while
    // the fixture is built, so fixture must be declared first.
    test::WindowFixture fixture;
    MainController& controller = fixture.controller();
    platform::Settings& settings = fixture.settings();
    testing::TemporaryFolder folder{"gw-results-window"};
};

// With verify type 5 the test expects the favicon section with its missing-small-favicon error,
// and expects the controller to record that errors exist. With 9 it expects an empty pane.
TEST_F(ResultsWindow, TheReportPaneShowsTheSectionsOfTheVerifyType) {
    settings.setValue("InterfaceVerifyType", 5);
    controller.refreshReport();
    const QString text = controller.outlets().reportScrollView->toPlainText();
    EXPECT_TRUE(text.contains(QString::fromStdString(platform::LocalizedString("FormatFavicon"))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdString(platform::LocalizedString("ErrorIcoMissingSmallFavorite"))));
    // Every token in the template must have been replaced.
    EXPECT_FALSE(text.contains("[rt]"));
    EXPECT_TRUE(controller.state()._hasErrors);
    settings.setValue("InterfaceVerifyType", 9);
    controller.refreshReport();
    EXPECT_TRUE(controller.outlets().reportScrollView->toPlainText().isEmpty());
}

// "No errors." and "No warnings." report nothing wrong: they read in the
// pane's plain text colour, while the lines they stand for keep the template's
// error and warning colours.
TEST_F(ResultsWindow, TheNoneLinesReadInThePlainTextColour) {
    // Verify type 0 is expected to include the favicon section, whose lines are checked below.
    settings.setValue("InterfaceVerifyType", 0);
    controller.refreshReport();
    // Characters with no explicit foreground brush draw in this palette colour, so it serves as
    // their colour in the comparisons.
    const QColor plain = controller.outlets().reportScrollView->palette().color(QPalette::Text);
    // The colour of the first character of the first paragraph that reads `text`.
    const auto colourOf = [&](const std::string& text) -> std::optional<QColor> {
        QTextDocument* document = controller.outlets().reportScrollView->document();
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            if (block.text().toStdString() != text) continue;
            QTextCursor cursor(block);
            cursor.setPosition(block.position() + 1);
            const QTextCharFormat format = cursor.charFormat();
            return format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : plain;
        }
        return std::nullopt;
    };
    EXPECT_EQ(colourOf(platform::LocalizedString("ErrorAllNone")), plain);
    EXPECT_EQ(colourOf(platform::LocalizedString("WarningAllNone")), plain);
    // An empty document's favicon section has one line of each.
    EXPECT_EQ(colourOf(platform::LocalizedString("ErrorAllLinePrefix") +
                       platform::LocalizedString("ErrorIcoMissingSmallFavorite")),
              QColor(0xb3, 0x26, 0x1e));
    EXPECT_EQ(colourOf(platform::LocalizedString("WarningAllLinePrefix") +
                       platform::LocalizedString("WarningIcoMissingLargeFavorite")),
              QColor(0x8a, 0x53, 0x00));
}

// Each pop-up item, chosen by its visible text, must show exactly the section headers it names, in
// document order. The count check makes the listed items the whole pop-up.
TEST_F(ResultsWindow, EachItemOfTheReportPopUpShowsTheFormatsItNames) {
    const std::vector<std::string> everyHeader{"FormatMac", "FormatIcns", "FormatIco", "FormatFavicon",
                                               "FormatBmp", "FormatGif",  "FormatPng", "FormatTiff"};
    const std::pair<QString, std::vector<std::string>> items[] = {
        {"All formats", everyHeader},
        {"Mac resource file", {"FormatMac"}},
        {"icns", {"FormatIcns"}},
        {"TIFF", {"FormatTiff"}},
        {"Windows icon", {"FormatIco"}},
        {"Favicon", {"FormatFavicon"}},
        {"BMP, GIF, PNG and TIFF", {"FormatBmp", "FormatGif", "FormatPng", "FormatTiff"}},
    };
    auto* popUp = controller.outlets().window->findChild<QComboBox*>("verifyTypeControl");
    ASSERT_TRUE(popUp);
    EXPECT_EQ(popUp->count(), static_cast<int>(std::size(items)));
    for (const auto& [text, headerKeys] : items) {
        SCOPED_TRACE(text.toStdString());
        const int index = popUp->findText(text);
        ASSERT_GE(index, 0);
        popUp->setCurrentIndex(index);
        controller.refreshReport();
        // The sections' headers are the paragraphs that hold a header's text alone.
        std::vector<std::string> shown;
        // Only paragraphs whose whole text equals a header count. An error line that mentions a
        // format name is not counted as a header.
        for (QTextBlock block = controller.outlets().reportScrollView->document()->begin(); block.isValid();
             block = block.next())
            for (const std::string& key : everyHeader)
                if (block.text().toStdString() == platform::LocalizedString(key)) shown.push_back(key);
        // The comparison is ordered, so "All formats" must show every header in the order of
        // everyHeader.
        EXPECT_EQ(shown, headerKeys);
    }
}

// The report as a whole build from the template would give it.
QString freshReport(MainController& controller, platform::Settings& settings, QTextDocument& report) {
    // The report is built apart from the pane, with the same template, arranged groups and
    // settings-derived options. It serves as the expected text after each change.
    buildReportDocument(report, controller.loadTemplate(),
                        buildReportSections(controller.outlets().resourceArrayController->arrangedObjects(),
                                            ReportOptions::read(settings)));
    return report.toPlainText();
}

// Each step makes one change and refreshes the views. The pane's contentsChanged signal must fire
// exactly when the step says it should, and afterwards the pane must read the same as a fresh
// build.
TEST_F(ResultsWindow, TheReportIsBuiltAgainExactlyWhenItWouldReadDifferently) {
    addBuiltGroup(0, 0);
    auto* popUp = controller.outlets().window->findChild<QComboBox*>("verifyTypeControl");
    ASSERT_TRUE(popUp);
    QTextDocument& pane = *controller.outlets().reportScrollView->document();
    struct Step {
        const char* change;
        std::function<void()> make;
        bool rebuilds;
    };
    // The steps depend on each other. "a group made 16 by 16" uses index 1, which exists only
    // after "a group added", and each "nothing" step checks that the views have settled.
    const Step steps[] = {
        {"nothing", [] {}, false},
        {"a setting the report does not read", [&] { settings.setValue("InterfaceShowPreviewGrid", false); }, false},
        {"WindowsCompressPNG", [&] { settings.setValue("WindowsCompressPNG", false); }, true},
        {"a 1-bit slot turned on",
         [&] { controller.state().resourceContentArray[0]->depth1bit()->setResourceIsValid(true); }, true},
        {"FilesIgnoreResources (on by default)", [&] { settings.setValue("FilesIgnoreResources", false); }, true},
        {"a group added", [&] { addBuiltGroup(40, 0); }, true},
        {"a group made 16 by 16",
         [&] {
             controller.state().resourceContentArray[1]->setResourceWidth(16);
             controller.state().resourceContentArray[1]->setResourceHeight(16);
         },
         true},
        {"FilesOptimizeResources", [&] { settings.setValue("FilesOptimizeResources", true); }, true},
        {"the pop-up", [&] { popUp->setCurrentIndex(popUp->findText("Windows icon")); }, true},
        {"nothing again", [] {}, false},
        {"the pane's text replaced by someone else",
         [&] { controller.outlets().reportScrollView->setPlainText("other"); }, true},
        {"the pop-up back", [&] { popUp->setCurrentIndex(0); }, true},
    };
    // This first refresh brings the pane up to date, so the first "nothing" step has nothing to
    // rebuild.
    controller.refreshResourceViews();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        // Some changes refresh the views themselves; the one after them then finds nothing new.
        QSignalSpy edits(&pane, &QTextDocument::contentsChanged);
        step.make();
        controller.refreshResourceViews();
        EXPECT_EQ(!edits.isEmpty(), step.rebuilds);
        QTextDocument fresh;
        EXPECT_EQ(pane.toPlainText().toStdString(), freshReport(controller, settings, fresh).toStdString());
    }
}

// A pane filled directly must draw pixel for pixel like a pane given the fresh report's HTML. A
// valid 4-bit slot is turned on so the report has more lines. The fixed size makes both grabs the
// same dimensions.
TEST_F(ResultsWindow, ThePaneLooksAsTheWholeReportsHtmlMadeIt) {
    addBuiltGroup(0, 0);
    controller.state().resourceContentArray[0]->depth4bit()->setResourceIsValid(true);
    controller.refreshReport();
    QTextBrowser& pane = *controller.outlets().reportScrollView;
    pane.resize(420, 1800);
    const QImage built = pane.grab().toImage();
    // The earlier way: the report built apart, then handed to the pane as HTML.
    QTextDocument report;
    freshReport(controller, settings, report);
    pane.setHtml(report.toHtml());
    const QImage throughHtml = pane.grab().toImage();
    EXPECT_EQ(built, throughHtml);
    pane.clear();
    // Clearing the pane must change the grab, so the equality above cannot come from two blank
    // images.
    EXPECT_NE(pane.grab().toImage(), built) << "the report shows in the grabbed pane";
}

// Applying records a filter type and closes the window. When the close is refused, the type goes
// back to none and the window stays shown.
TEST_F(ResultsWindow, AnApplySetsItsCodeAndClosesAndARefusedCloseClearsIt) {
    controller.outlets().window->show();
    // A close that is refused, as the discard prompt refuses it.
    struct Refuse : QObject {
        // Returning true after ignore() stops the close event from reaching the window, as a
        // refusing prompt would.
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() != QEvent::Close) return false;
            event->ignore();
            return true;
        }
    } refuse;
    controller.outlets().window->installEventFilter(&refuse);
    controller.applyResourceGroup();
    EXPECT_EQ(controller.filterType(), kFilterTypeNone);
    EXPECT_TRUE(controller.outlets().window->isVisible());
    // The filter is removed so the second apply's close goes through.
    controller.outlets().window->removeEventFilter(&refuse);

    controller.applyPreset();
    EXPECT_EQ(controller.filterType(), kFilterTypeTemplate);
    EXPECT_FALSE(controller.outlets().window->isVisible());
}

// The filter image has the layer's size, and each group's slot is drawn at its offset. The layer
// is all zeros, so only the slot's pixels have alpha.
TEST_F(ResultsWindow, TheImageForEveryGroupHasTheLayersSizeAndEachSlotAtItsPlace) {
    // The layer as the bundle hands it over, and released when the run ends,
    // before the host asks for the image.
    std::vector<std::uint8_t> layer(100 * 80 * 4, 0);
    // The stride is 100 * 4 = 400 bytes per row.
    controller.setImage(documents::RGBAImage::initWithRGBA(layer.data(), {100.0f, 80.0f}, 400));
    controller.setLayer(layer.data(), 100, 80, 400, "Layer");
    addBuiltGroup(10, 20);
    // The layer is released before the image is asked for, so the image must not depend on it.
    controller.setLayer(nullptr, 0, 0, 0, nullptr);
    controller.state()._filterType = kFilterTypeAll;
    const auto image = controller.image();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelsWide(), 100);
    EXPECT_EQ(image->pixelsHigh(), 80);
    // The slot at (10, 20) carries alpha 200. Column 9 is just left of the slot and stays at the
    // layer's 0.
    EXPECT_EQ(image->pixelAt(10, 20)[3], 200);
    EXPECT_EQ(image->pixelAt(9, 20)[3], 0);
    controller.state()._filterType = kFilterTypeNone;
    // With no filter type, no image is produced.
    EXPECT_FALSE(controller.image());
}

// A slot moved partly off the layer cannot be captured: building it again
// leaves it, and the clone that takes its pixels, without pixels. The report
// names both, and the icon files leave both out.
TEST_F(ResultsWindow, ASlotWhoseCaptureFailsIsReportedAndLeftOutOfTheFiles) {
    // The layer is all 200, so a slot captured inside it gets pixels.
    std::vector<std::uint8_t> layer(100 * 80 * 4, 200);
    controller.setImage(documents::RGBAImage::initWithRGBA(layer.data(), {100.0f, 80.0f}, 400));
    controller.setLayer(layer.data(), 100, 80, 400, "Layer");
    addBuiltGroup(10, 20);
    auto small = BQResourceContent::create();
    small->setResourceWidth(16);
    small->setResourceHeight(16);
    // The 16 by 16 slot at (70, 16) ends at column 86 and row 32, inside the 100 by 80 layer.
    small->depth32bit()->setResourceIsClone(false);
    small->depth32bit()->setResourceOffsetX(70);
    small->depth32bit()->setResourceOffsetY(16);
    // The 8-bit slot is a valid clone, so its pixels come from the 32-bit slot.
    small->depth8bit()->setResourceIsValid(true);
    small->depth8bit()->setResourceIsClone(true);
    resourceArrayController().contentWillChange();
    controller.state().resourceContentArray.push_back(small);
    resourceArrayController().contentDidChange();
    settings.setValue("InterfaceVerifyType", 0);
    // The lambda returns the depths, in 32-bit then 8-bit order, whose preset error line for a 16
    // by 16 group appears in the refreshed report.
    const auto unbuilt = [&] {
        controller.refreshReport();
        const std::string report = controller.outlets().reportScrollView->toPlainText().toStdString();
        std::vector<std::string> depths;
        for (const char* depth : {"32-bit", "8-bit"}) {
            const std::string line = platform::formatString(platform::LocalizedString("ErrorAllPreset"), 16, 16, depth);
            if (report.find(line) != std::string::npos) depths.push_back(depth);
        }
        return depths;
    };
    // The lambda writes every group to an icns file and lists which of three icon types the parsed
    // file holds. A file that does not parse yields an empty list. In this test, il32 comes from
    // the 32 by 32 group, and is32 and ics8 come from the small group's 32-bit and 8-bit slots.
    const auto icnsTypes = [&] {
        const fs::path icns = folder / "slots.icns";
        EXPECT_EQ(documents::WriteMacICNS(icns.string(), controller.state().resourceContentArray), 0);
        std::ifstream in(icns, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        std::vector<std::string> types;
        if (const auto family = platform::mac::IconFamily::Parse(bytes))
            for (const char* type : {"il32", "is32", "ics8"})
                if (family->Find(platform::mac::FourCC(type))) types.push_back(type);
        return types;
    };

    // Building every group captures all slots inside the layer, so nothing is reported and all
    // three types are written.
    controller.buildResourceAll();
    EXPECT_EQ(unbuilt(), std::vector<std::string>{});
    EXPECT_EQ(icnsTypes(), (std::vector<std::string>{"il32", "is32", "ics8"}));

    // 90 + 16 is past the layer's 100 columns.
    small->depth32bit()->setResourceOffsetX(90);
    // The table row follows the arranged order, so the row is found there rather than by array
    // index. buildResource then works on that selection.
    const auto& rows = resourceArrayController().arrangedObjects();
    const auto row = std::find(rows.begin(), rows.end(), small) - rows.begin();
    controller.outlets().resourceTableView->selectRow(static_cast<int>(row));
    controller.outlets().resourceTableView->setSelectedResourceColumn(0);
    controller.buildResource();
    EXPECT_EQ(unbuilt(), (std::vector<std::string>{"32-bit", "8-bit"}));
    // Only the 32 by 32 group's type remains.
    EXPECT_EQ(icnsTypes(), std::vector<std::string>{"il32"});
    // The table shows no image where there are no pixels.
    EXPECT_FALSE(small->depth8bit()->resourceImage());
    // The layer buffer belongs to this test's vector, so the controller's pointer to it is cleared
    // before the vector is destroyed.
    controller.setLayer(nullptr, 0, 0, 0, nullptr);
}

// With only PNG ticked, the panel proposes "Foo.png" in the default folder. Ticking a second
// format turns the name into a folder. Accepting writes each format into that folder.
TEST_F(ResultsWindow, TheSavePanelCarriesTheAccessoryAndWritesWhatItAnnounces) {
    addBuiltGroup(0, 0);
    settings.setValue("FilesUseLayerName", false);
    settings.setValue("SaveBaseName", "Foo");
    settings.setValue("FilesUseDefaultFolder", true);
    settings.setValue("FilesDefaultFolder", folder.path().string());
    gw::editor::setAllSaveFormats(settings, false);
    settings.setValue("SaveFormatPng", true);
    controller.outlets().window->show();
    // saveIcon returns while the panel is still open, so the panel is then taken from savePanel().
    controller.saveIcon();
    QFileDialog* panel = controller.savePanel();
    ASSERT_TRUE(panel);
    // The panel must use Qt's own dialog, because the accessory and the file name field are looked
    // up below as its children.
    EXPECT_FALSE(panel->testOption(QFileDialog::DontUseNativeDialog) == false);
    EXPECT_EQ(panel->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(panel->isAncestorOf(controller.outlets().saveAccessoryView));
    EXPECT_EQ(controller.outlets().saveSummaryTextField->text().toStdString(),
              platform::formatString(platform::LocalizedString("SaveSummaryOne"), 1));
    auto* name = panel->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), "Foo.png");

    // Ticking a second format makes it a folder.
    settings.setValue("SaveFormatIcns", true);
    // The name is updated only on this call; changing the setting alone is not relied on.
    controller.updateSaveName();
    EXPECT_EQ(name->text().toStdString(), "Foo" + platform::LocalizedString("FolderSuffix"));
    EXPECT_EQ(panel->labelText(QFileDialog::Accept).toStdString(), platform::LocalizedString("SaveFolder"));

    static_cast<QDialog*>(panel)->accept();
    // Processing events lets the accepted panel finish its work and be released.
    QCoreApplication::processEvents();
    EXPECT_FALSE(controller.savePanel());
    EXPECT_FALSE(panel == nullptr);
    const fs::path output = folder / ("Foo" + platform::LocalizedString("FolderSuffix"));
    EXPECT_TRUE(fs::exists(output / "Foo.icns"));
    // The PNG file name carries the group's size after the base name.
    EXPECT_TRUE(fs::exists(output / "Foo_32x32.png"));
    // After the panel goes, the accessory must be back under the main window.
    EXPECT_EQ(controller.outlets().saveAccessoryView->parentWidget(), controller.outlets().window)
        << "the accessory outlives the panel";
}

// iconImageChanged fires only when the save passes its checks. Two checks fail first, each with an
// alert recorded in order: no content, then two identical 32 by 32 groups.
TEST_F(ResultsWindow, OnlyASaveThatPassesItsChecksAnnouncesTheIconImage) {
    QSignalSpy announced(&controller, &MainController::iconImageChanged);
    controller.outlets().window->show();
    controller.saveIcon();
    EXPECT_EQ(announced.count(), 0) << "nothing to save";
    addBuiltGroup(0, 0);
    addBuiltGroup(40, 0);
    controller.saveIcon();
    EXPECT_EQ(announced.count(), 0) << "two 32 x 32 groups with a built 32-bit image";
    ASSERT_EQ(fixture.alerts().alerts().size(), 2u);
    EXPECT_EQ(fixture.alerts().alerts()[0].messageKey, "SaveNoContent");
    EXPECT_EQ(fixture.alerts().alerts()[1].messageKey, "SaveContainsDuplicates");
    EXPECT_FALSE(controller.savePanel());

    // One of the duplicates is removed, so the check passes and a panel opens; it is then
    // rejected.
    controller.state().resourceContentArray.pop_back();
    controller.saveIcon();
    EXPECT_EQ(announced.count(), 1);
    ASSERT_TRUE(controller.savePanel());
    controller.savePanel()->reject();
}

TEST_F(ResultsWindow, ChooseFolderStoresTheChosenFolderWithTheHomeAbbreviated) {
    // HOME is pointed at the temporary folder so "~" paths resolve inside it.
    const gw::testing::ScopedEnvironment home("HOME", folder.path().c_str());
    fs::create_directories(folder / "Icons" / "Saved");
    // The parent of the temporary folder lies outside HOME, so it must be stored in full.
    const fs::path elsewhere = folder.path().parent_path();
    struct Case {
        const char* what;
        std::string startsIn;            // FilesDefaultFolder before
        std::optional<fs::path> chosen;  // none: the panel is cancelled
        std::string stored;
    };
    // A folder below home is stored as "~/" plus its relative path, home itself as "~", and a
    // folder elsewhere as its full path. A cancelled panel leaves the stored value as it was.
    const Case cases[] = {
        {"a folder below home", "~/Icons", folder / "Icons" / "Saved", "~/Icons/Saved"},
        {"home itself", "~/Icons", folder.path(), "~"},
        {"a folder outside home", "~", elsewhere, elsewhere.string()},
        {"cancelled", "~/Icons", std::nullopt, "~/Icons"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings.setValue("FilesDefaultFolder", c.startsIn);
        QString title;
        QString startFolder;
        bool foldersOnly = false;
        // A zero-delay timer fires only once an event loop runs, here inside chooseFolder's modal
        // panel. If no file dialog is the active modal widget, the captured values stay empty and
        // the checks below fail.
        QTimer::singleShot(0, [&] {
            auto* panel = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!panel) return;
            title = panel->labelText(QFileDialog::Accept);
            startFolder = panel->directory().absolutePath();
            // The panel must pick directories and show only directories.
            foldersOnly = panel->fileMode() == QFileDialog::Directory && panel->testOption(QFileDialog::ShowDirsOnly);
            if (!c.chosen) {
                panel->reject();
                return;
            }
            // selectFile with an absolute path picks that folder whatever directory the panel
            // shows.
            panel->selectFile(QString::fromStdString(c.chosen->string()));
            static_cast<QDialog*>(panel)->accept();
        });
        controller.chooseFolder();
        EXPECT_EQ(title.toStdString(), platform::LocalizedString("ChooseFolder"));
        // The panel must start in the stored folder with "~" expanded, e.g. "~/Icons" becomes HOME
        // plus "/Icons".
        EXPECT_EQ(startFolder.toStdString(), expandTildeInPath(c.startsIn));
        EXPECT_TRUE(foldersOnly);
        EXPECT_EQ(settings.stringValue("FilesDefaultFolder"), c.stored);
    }
}

// The working directory for the life of the object.
class ScopedWorkingDirectory {
public:
    // The previous directory is recorded in the initializer, before the change, so the destructor
    // can restore it.
    explicit ScopedWorkingDirectory(const fs::path& folder) : previous_(fs::current_path()) {
        fs::current_path(folder);
    }
    ~ScopedWorkingDirectory() { fs::current_path(previous_); }

private:
    fs::path previous_;
};

// With the default folder off, the save and open panels start in the folder
// of the last save or open, in this run and the next; the first time in the
// home folder; never in the process's working directory.
TEST_F(ResultsWindow, TheSaveAndOpenPanelsStartWhereTheUserLastSavedOrOpened) {
    // The working directory "work" lies apart from both home and the chosen folders, so a panel
    // starting there would be caught.
    const fs::path homeFolder = folder / "home";
    const fs::path saved = homeFolder / "Saved";
    const fs::path opened = folder / "Opened";
    for (const fs::path& each : {saved, opened, folder / "work"}) fs::create_directories(each);
    const gw::testing::ScopedEnvironment home("HOME", homeFolder.c_str());
    const ScopedWorkingDirectory working(folder / "work");
    addBuiltGroup(0, 0);
    // The icon written here is the file the open panel chooses later.
    ASSERT_EQ(WriteWinICO((opened / "X.ico").string(), controller.state().resourceContentArray), 0);
    // The same settings are applied to the second run, so each run saves a single PNG with no
    // preset warnings.
    const auto setUp = [](platform::Settings& each) {
        each.setValue("SaveFileCount", 1);
        each.setValue("BehaviorShowPresetWarnings", false);
        each.setValue("FilesUseLayerName", false);
        each.setValue("SaveBaseName", "Foo");
        gw::editor::setAllSaveFormats(each, false);
        each.setValue("SaveFormatPng", true);
    };
    setUp(settings);
    controller.outlets().window->show();

    // Where the panel of `command` starts; it is then confirmed with `chosen`, or cancelled.
    const auto startOf = [](MainController& run, bool save, const std::optional<fs::path>& chosen = std::nullopt) {
        if (save) run.saveIcon();
        else run.openIcon();
        QFileDialog* panel = save ? run.savePanel() : run.openPanel();
        if (!panel) return std::string("no panel");
        const std::string start = panel->directory().absolutePath().toStdString();
        if (chosen) {
            panel->selectFile(QString::fromStdString(chosen->string()));
            static_cast<QDialog*>(panel)->accept();
        } else {
            panel->reject();
        }
        // Processing events lets the accepted or rejected panel finish before the next command.
        QCoreApplication::processEvents();
        return start;
    };
    EXPECT_EQ(startOf(controller, true), homeFolder.string()) << "the first time";
    EXPECT_EQ(startOf(controller, false), homeFolder.string());
    // Saving records the folder of the chosen file. Choosing "Foo.png" writes "Foo_32x32.png" into
    // saved, and the next panel starts there.
    EXPECT_EQ(startOf(controller, true, saved / "Foo.png"), homeFolder.string());
    EXPECT_TRUE(fs::exists(saved / "Foo_32x32.png"));
    EXPECT_EQ(startOf(controller, true), saved.string()) << "a cancelled panel changes nothing";
    // An open records its folder just as a save does, so the save after it starts in opened.
    EXPECT_EQ(startOf(controller, false, opened / "X.ico"), saved.string());
    EXPECT_EQ(startOf(controller, true), opened.string());
    // The last folder is kept in settings, which is how the next run finds it.
    EXPECT_EQ(settings.stringValue("FilesLastFolder"), opened.string());

    // The next run reads the settings the closing window wrote.
    controller.closeFilter();
    ASSERT_TRUE(controller.isDone());
    platform::Settings nextSettings("gw_editor_window_tests", fixture.settingsFile());
    MainController next(nextSettings, test::editorResources());
    ASSERT_TRUE(next.loadWindow());
    setUp(nextSettings);
    next.state().resourceContentArray = controller.state().resourceContentArray;
    next.outlets().window->show();
    EXPECT_EQ(startOf(next, true), opened.string());
    EXPECT_EQ(startOf(next, false), opened.string());

    // The default folder, when it is on; home again once the last folder is gone.
    nextSettings.setValue("FilesUseDefaultFolder", true);
    // "~/Saved" expands under the test's HOME to the saved folder.
    nextSettings.setValue("FilesDefaultFolder", "~/Saved");
    EXPECT_EQ(startOf(next, true), saved.string());
    EXPECT_EQ(startOf(next, false), saved.string());
    nextSettings.setValue("FilesUseDefaultFolder", false);
    // Once the last folder no longer exists, panels fall back to home.
    fs::remove_all(opened);
    EXPECT_EQ(startOf(next, true), homeFolder.string());
    next.closeFilter();
}

// Opening merges the chosen icon into the empty group array. One case uses an upper-case ".ICO"
// extension, the other a folder written with a custom icon. Both must open as icons and give one
// 32-wide group whose slots are rendered again.
TEST_F(ResultsWindow, TheOpenPanelChoosesAFileOrAFolderAndMergesIt) {
    settings.setValue("FilesUseDefaultFolder", true);
    settings.setValue("FilesDefaultFolder", folder.path().string());
    fs::create_directories(folder / "Project");
    struct Case {
        const char* name;  // what the user picks in the panel
        std::int32_t (*write)(const std::string&, const BQResourceContentArray&);
    };
    // An upper-case extension, and a folder with a custom icon: the folder is
    // the answer, not a place to go into.
    for (const Case& c : {Case{"X.ICO", WriteWinICO}, Case{"Project", WriteMacFolder}}) {
        SCOPED_TRACE(c.name);
        controller.state().resourceContentArray.clear();
        addBuiltGroup(0, 0);
        // The group is written out and then cleared, so the single group found after opening can
        // only come from the file.
        ASSERT_EQ(c.write((folder / c.name).string(), controller.state().resourceContentArray), 0);
        controller.state().resourceContentArray.clear();
        controller.outlets().window->show();
        controller.openIcon();
        QFileDialog* panel = controller.openPanel();
        ASSERT_TRUE(panel);
        // The plain name is taken relative to the panel's directory, the default folder set above.
        panel->selectFile(c.name);
        static_cast<QDialog*>(panel)->accept();
        QCoreApplication::processEvents();
        EXPECT_FALSE(controller.openPanel());
        ASSERT_EQ(controller.state().resourceContentArray.size(), 1u);
        const auto& group = controller.state().resourceContentArray[0];
        EXPECT_EQ(group->resourceWidth(), 32);
        EXPECT_TRUE(IMResourcePixels(group->groupId(), 3));
        EXPECT_TRUE(group->depth32bit()->resourceImage()) << "the opened slots are rendered again";
    }
}

// "~/Icons" is expanded with the HOME environment variable, and the workspace records a single
// "file" request for that path.
TEST_F(ResultsWindow, ShowOutputFolderOpensTheDefaultFolder) {
    settings.setValue("FilesDefaultFolder", "~/Icons");
    controller.showOutputFolder();
    ASSERT_EQ(fixture.workspace().opened.size(), 1u);
    EXPECT_EQ(fixture.workspace().opened[0], "file " + std::string(std::getenv("HOME")) + "/Icons");
}

}  // namespace
}  // namespace gw::editor
