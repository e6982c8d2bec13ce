/*
 * Drives MainController through the window that buildMainWindow makes, and checks what the status
 * table, preview, colour well, settings and recent-documents list show after opens, selections,
 * drops, colour picks and menu commands. Each test gets a fresh fixture: a temporary folder,
 * settings stored inside it, a registry of viewer image reps, a fake icon provider that records
 * every path it is asked for, and a controller that has already run awakeFromNib and
 * applicationDidFinishLaunching. Files are built in memory with the ICO, ICNS and PNG helpers and
 * written into the folder before being opened. Results are mostly read back through the outlets,
 * and sometimes through the controller's table data source called directly.
 */
#include "glyphwright/viewer/app/main_controller.hpp"

#include <gtest/gtest.h>

#include <QColorDialog>
#include <QDropEvent>
#include <QFileInfo>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QLineEdit>
#include <QMainWindow>
#include <QMimeData>
#include <QTableView>
#include <QUrl>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "glyphwright/platform/console_log.hpp"
#include "glyphwright/platform/mac/icon_family.hpp"
#include "glyphwright/platform/mac/png_codec.hpp"
#include "glyphwright/viewer/app/color_well.hpp"
#include "glyphwright/viewer/app/icon_image_view.hpp"
#include "glyphwright/viewer/app/recent_documents.hpp"
#include "glyphwright/viewer/app/viewer_settings.hpp"
#include "ico_fixture.hpp"
#include "qt_test_environment.hpp"
#include "glyphwright/testing/temporary_folder.hpp"

namespace gw::viewer {
namespace {

using testing::ByteVector;

// Registered during static initialisation so that gtest, which takes ownership of the environment,
// creates the single QApplication before any test builds widgets; the variable exists only to run
// the call.
[[maybe_unused]] ::testing::Environment* const qtEnvironment =
    ::testing::AddGlobalTestEnvironment(new testing::QtEnvironment);

// The system's icon of any existing path: a 16 and a 32 pixel image.
class FakeIconProvider : public gw::platform::mac::IconProvider {
public:
    // Notes every path asked for, including missing ones, so tests can prove whether the
    // controller fell back to the system icon; existing paths get two opaque white squares,
    // missing paths get an empty list.
    std::vector<gw::platform::mac::RgbaPixels> IconForPath(const std::string& path) override {
        asked.push_back(path);
        if (!std::filesystem::exists(path)) return {};
        std::vector<gw::platform::mac::RgbaPixels> icons;
        for (std::uint32_t side : {16u, 32u}) {
            // Every byte is 255, so each image is side * side * 4 bytes of opaque white RGBA, for
            // example 16 * 16 * 4 = 1024 bytes.
            icons.push_back({side, side, std::vector<std::uint8_t>(std::size_t{side} * side * 4, 255)});
        }
        return icons;
    }
    std::vector<std::string> asked;
};

// A two-entry ICO whose expected rows are 32 x 32 at 8-bit, then 16 x 16 at 32-bit, in that order.
ByteVector appIcon() {
    using namespace testing;
    // ICO bitmaps store twice the height to hold the colour rows and the AND mask, hence 64 for a
    // 32-pixel image; the mask is 4 bytes per row (32 bits) times 32 rows, all zero, so no pixel
    // is masked.
    ByteVector eightBit = dib(32, 64, 1, 8, rampPalette(256), ByteVector(32 * 32, 3), ByteVector(4 * 32, 0));
    // DIB pixels are blue, green, red, so {0, 0, 255} is the solid red that the selection test
    // expects in the preview.
    return icoFile({{32, 32, eightBit}, {16, 16, solidDib32(16, 16, {0, 0, 255}, 255)}});
}

ByteVector icnsFile() {
    gw::platform::mac::IconFamily family;
    // A 32 by 32 image element plus its 32 by 32 mask element; the viewer lists them as a single
    // 32 x 32 row with no depth.
    family.SetData(gw::platform::mac::FourCC("il32"), ByteVector(32 * 32 * 4, 200));
    family.SetData(gw::platform::mac::FourCC("l8mk"), ByteVector(32 * 32, 255));
    return family.Bytes();
}

ByteVector pngFile(std::uint32_t w, std::uint32_t h) {
    // value() ends the test at once if encoding fails instead of writing an empty file.
    return gw::platform::mac::EncodeIcnsElementPng(std::vector<std::uint8_t>(std::size_t{w} * h * 4, 90), w, h).value();
}

class MainControllerTest : public ::testing::Test {
protected:
    // Members are already built here, so the window and its outlets exist; image reps are
    // registered before the controller exists, and the two start-up calls run in the application's
    // order.
    MainControllerTest() {
        registerViewerImageReps(registry);
        controller = std::make_unique<MainController>(
            outlets, ViewerServices{&registry, &icons, &settings, &recent, [this] { ++terminations; }});
        controller->awakeFromNib();
        controller->applicationDidFinishLaunching();
    }

    struct Row {
        QString index, size, depth;
        friend bool operator==(const Row&, const Row&) = default;
    };
    // Reads the three visible columns straight from the table's model, so it reflects what the
    // user sees rather than controller state.
    std::vector<Row> rows() const {
        std::vector<Row> out;
        const QAbstractItemModel* model = outlets.statusTableView->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            out.push_back({model->index(r, 0).data().toString(), model->index(r, 1).data().toString(),
                           model->index(r, 2).data().toString()});
        }
        return out;
    }
    QSize previewSize() const { return outlets.iconImageView->image().size(); }
    QString shownName() const { return outlets.filenameTextField->text(); }
    // A negative row clears the selection, standing in for the user deselecting; otherwise the
    // whole row becomes the only selection.
    void selectRow(int row) {
        auto* selection = outlets.statusTableView->selectionModel();
        if (row < 0) {
            selection->clearSelection();
            return;
        }
        selection->select(outlets.statusTableView->model()->index(row, 0),
                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    ::gw::testing::TemporaryFolder folder;
    ImageRepRegistry registry;
    FakeIconProvider icons;
    // Settings live in the per-test folder, so a test can check whether the settings file was ever
    // written.
    ViewerSettings settings{folder.path() / "config" / "Glyphscope.plist"};
    RecentDocuments recent;
    int terminations = 0;
    // Declaration order matters: folder precedes settings, which use its path; built precedes
    // outlets and window, which are taken from it; controller is last, so it is destroyed before
    // the window and services it points to.
    MainWindow built = buildMainWindow();
    const ViewerOutlets outlets = built.outlets;
    QMainWindow* const window = built.window.get();
    std::unique_ptr<MainController> controller;
};

TEST_F(MainControllerTest, StartsWithTheStartImageOnWhite) {
    // Before any file is opened the controller shows its built-in 128 x 128 start image in a
    // single row, with no depth.
    EXPECT_EQ(rows(), (std::vector<Row>{{"1", "128 x 128", ""}}));
    EXPECT_EQ(previewSize(), QSize(128, 128));
    EXPECT_EQ(outlets.iconImageView->backgroundColor(), QColor(Qt::white));
    EXPECT_EQ(outlets.colorWell->color(), QColor(Qt::white));
}

TEST_F(MainControllerTest, OpensIconFilesWithTheirDepthsWhateverTheExtensionCase) {
    // Both upper and mixed-case extensions must be treated as ICO.
    for (const char* name : {"App.ICO", "x.Ico"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(controller->applicationOpenFile(QString::fromStdString(folder.write(name, appIcon()).string())));
        EXPECT_EQ(shownName(), name);
        EXPECT_EQ(rows(), (std::vector<Row>{{"1", "32 x 32", "8-bit"}, {"2", "16 x 16", "32-bit"}}));
        // An open selects row 0, so the first entry is previewed.
        EXPECT_EQ(controller->currentView(), 0);
        EXPECT_EQ(outlets.statusTableView->selectionModel()->selectedRows().size(), 1);
        EXPECT_EQ(previewSize(), QSize(32, 32));
    }
    // ICO files decode directly; the system icon provider is never consulted.
    EXPECT_TRUE(icons.asked.empty());
}

// Each case is opened in turn on the same controller; every name is shown even when the open
// fails, and the fake provider's two sizes stand in wherever the file itself yields no image.
TEST_F(MainControllerTest, ListsWhatEachKindOfFileYields) {
    std::filesystem::create_directory(folder.path() / "Folder");
    const struct {
        std::filesystem::path path;
        bool opened;
        std::vector<Row> rows;
    } cases[] = {
        {folder.write("Doc.icns", icnsFile()), true, {{"1", "32 x 32", ""}}},
        {folder.write("Shot.PNG", pngFile(5, 3)), true, {{"1", "5 x 3", ""}}},
        // Not decodable, not an image type, a folder: the system's icon instead.
        {folder.write("broken.png", ByteVector(80, 1)), true, {{"1", "16 x 16", ""}, {"2", "32 x 32", ""}}},
        {folder.write("anim.gif", pngFile(4, 4)), true, {{"1", "16 x 16", ""}, {"2", "32 x 32", ""}}},
        {folder.path() / "Folder", true, {{"1", "16 x 16", ""}, {"2", "32 x 32", ""}}},
        {folder.write("empty.ico", ByteVector(22, 0)), true, {{"1", "16 x 16", ""}, {"2", "32 x 32", ""}}},
        {folder.path() / "gone.ico", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        // Only the path that does not exist returns false; undecodable content still counts as
        // opened because the system icon is shown.
        EXPECT_EQ(controller->applicationOpenFile(QString::fromStdString(c.path.string())), c.opened);
        EXPECT_EQ(shownName(), QString::fromStdString(c.path.filename().string()));
        EXPECT_EQ(rows(), c.rows);
        if (c.opened) {
            EXPECT_FALSE(outlets.iconImageView->image().isNull());
        } else {
            EXPECT_TRUE(outlets.iconImageView->image().isNull());
            EXPECT_FALSE(controller->imageToView().has_value());
        }
    }
}

// Current view follows the table selection: row 1 shows the 16 x 16 entry, and no selection gives
// -1 and an empty preview.
TEST_F(MainControllerTest, SelectionChoosesThePreviewAndNoSelectionShowsNothing) {
    ASSERT_TRUE(controller->applicationOpenFile(QString::fromStdString(folder.write("a.ico", appIcon()).string())));
    selectRow(1);
    EXPECT_EQ(controller->currentView(), 1);
    EXPECT_EQ(previewSize(), QSize(16, 16));
    // The 32-bit entry is solid red: the preview shows red.
    EXPECT_EQ(outlets.iconImageView->image().pixelColor(3, 3), QColor(255, 0, 0));

    // The row chosen by an open is where the arrow keys start.
    ASSERT_TRUE(controller->applicationOpenFile(QString::fromStdString(folder.write("b.ico", appIcon()).string())));
    // After the second open resets the selection to row 0, one Down key press must land on row 1,
    // which proves the open also set the table's current index.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(outlets.statusTableView, &down);
    EXPECT_EQ(controller->currentView(), 1);
    EXPECT_EQ(previewSize(), QSize(16, 16));

    selectRow(-1);
    EXPECT_EQ(controller->currentView(), -1);
    EXPECT_TRUE(outlets.iconImageView->image().isNull());
    controller->setPreview();  // must not index row -1
    EXPECT_TRUE(outlets.iconImageView->image().isNull());

    // The index column answers row + 1 even past the table's end (row 6 gives 7), while size and
    // depth answer an invalid value for any row outside 0 and 1, and unknown columns always answer
    // invalid.
    EXPECT_EQ(controller->objectValueForTableColumn("index", 6).toInt(), 7);
    for (int row : {-1, 2, 1000}) {
        EXPECT_FALSE(controller->objectValueForTableColumn("size", row).isValid()) << row;
        EXPECT_FALSE(controller->objectValueForTableColumn("depth", row).isValid()) << row;
    }
    EXPECT_FALSE(controller->objectValueForTableColumn("other", 0).isValid());
}

// Colours are written as four space-separated components with six decimals in the C locale, so a
// decimal comma can never appear.
TEST_F(MainControllerTest, BackgroundColourIsStoredInTheCLocaleAndReadBack) {
    QColor red(Qt::red);
    outlets.colorWell->setColor(red);
    controller->setBackgroundColor(outlets.colorWell);
    EXPECT_EQ(outlets.iconImageView->backgroundColor(), red);
    EXPECT_EQ(settings.stringForKey(kBackgroundColorKey), "1.000000 0.000000 0.000000 1.000000");

    // Another run reads it back.
    const MainWindow secondWindow = buildMainWindow();
    const ViewerOutlets& second = secondWindow.outlets;
    // A second controller sharing the same settings reads the stored colour during awakeFromNib
    // alone, into both the view and the well.
    MainController again(second, ViewerServices{&registry, &icons, &settings, &recent, [] {}});
    again.awakeFromNib();
    EXPECT_EQ(second.iconImageView->backgroundColor(), red);
    EXPECT_EQ(second.colorWell->color(), red);

    // A string with a single component still parses: the missing components default to 1, so "0.5"
    // gives red 0.5 and full green, blue and alpha, and no stored value gives white.
    settings.setString(kBackgroundColorKey, "0.5");
    EXPECT_EQ(MainController::colorFromString(settings.stringForKey(kBackgroundColorKey)),
              QColor::fromRgbF(0.5f, 1.f, 1.f, 1.f));
    EXPECT_EQ(MainController::colorFromString(std::nullopt), QColor(Qt::white));
}

// Clicking the well opens a picker as its child; each colour change is previewed on the view at
// once, but only accept updates the well and writes settings.
TEST_F(MainControllerTest, ColourPickerPreviewsAndOnlyAnAcceptedColourIsStored) {
    const QColor blue(0, 0, 255);
    outlets.colorWell->click();
    auto* picker = outlets.colorWell->findChild<QColorDialog*>();
    ASSERT_NE(picker, nullptr);
    picker->setCurrentColor(QColor(Qt::red));
    EXPECT_EQ(outlets.iconImageView->backgroundColor(), QColor(Qt::red));  // tried: shown
    picker->setCurrentColor(blue);
    picker->reject();
    EXPECT_EQ(outlets.colorWell->color(), QColor(Qt::white));
    EXPECT_EQ(outlets.iconImageView->backgroundColor(), QColor(Qt::white));
    EXPECT_EQ(settings.stringForKey(kBackgroundColorKey), std::nullopt);
    // A cancelled pick leaves the settings file uncreated, not merely without the key.
    EXPECT_FALSE(std::filesystem::exists(settings.file()));
    // Runs pending deferred deletions so the closed picker is gone before the next click, and
    // findChild can find only the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    outlets.colorWell->click();
    picker = outlets.colorWell->findChild<QColorDialog*>();
    ASSERT_NE(picker, nullptr);
    picker->setCurrentColor(blue);
    picker->accept();
    EXPECT_EQ(outlets.colorWell->color(), blue);
    EXPECT_EQ(outlets.iconImageView->backgroundColor(), blue);
    EXPECT_EQ(settings.stringForKey(kBackgroundColorKey), "0.000000 0.000000 1.000000 1.000000");

    // Cancel puts back the accepted colour, not white.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    outlets.colorWell->click();
    picker = outlets.colorWell->findChild<QColorDialog*>();
    ASSERT_NE(picker, nullptr);
    picker->setCurrentColor(QColor(Qt::green));
    // Cancel restores the last accepted colour, blue, and leaves its stored string unchanged.
    picker->reject();
    EXPECT_EQ(outlets.iconImageView->backgroundColor(), blue);
    EXPECT_EQ(settings.stringForKey(kBackgroundColorKey), "0.000000 0.000000 1.000000 1.000000");
}

// Twelve files are noted, then f5 again, which moves it to the front; the ten-entry limit drops f0
// and f1, and removing f10 from disk leaves nine names when another run reads the list back.
TEST_F(MainControllerTest, RecentDocumentsLastAcrossRunsWithoutFilesThatAreGone) {
    RecentDocuments stored(&settings);
    std::vector<std::filesystem::path> files;
    for (int i = 0; i < 12; ++i) files.push_back(folder.write("f" + std::to_string(i) + ".ico", appIcon()));
    for (const auto& file : files)
        stored.noteNewRecentDocumentURL(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    stored.noteNewRecentDocumentURL(QUrl::fromLocalFile(QString::fromStdString(files[5].string())));
    std::filesystem::remove(files[10]);

    // The next run: settings read afresh from the file, a new window.
    ViewerSettings reread{settings.file()};
    RecentDocuments restarted(&reread);
    QStringList names;
    for (const QUrl& url : restarted.urls()) names << QFileInfo(url.toLocalFile()).fileName();
    // Newest first, at most ten kept (f0 and f1 fell off), f10 gone.
    EXPECT_EQ(names,
              (QStringList{"f5.ico", "f11.ico", "f9.ico", "f8.ico", "f7.ico", "f6.ico", "f4.ico", "f3.ico", "f2.ico"}));

    const MainWindow secondWindow = buildMainWindow();
    // No awakeFromNib call here: constructing the controller is enough to fill the Open Recent
    // menu.
    MainController again(secondWindow.outlets, ViewerServices{&registry, &icons, &reread, &restarted, [] {}});
    const QList<QAction*> items = secondWindow.outlets.openRecentMenu->actions();
    ASSERT_EQ(items.size(), 9);
    EXPECT_EQ(items.front()->text(), "f5.ico");
    // Triggering a menu item opens that file, here the second entry, f11.ico.
    items[1]->trigger();
    EXPECT_EQ(secondWindow.outlets.filenameTextField->text(), "f11.ico");
}

// An unreadable path writes exactly one console line naming it, and a later successful open adds
// none.
TEST_F(MainControllerTest, APathThatCannotBeReadIsNamedOnTheConsole) {
    gw::platform::LogCapture log;
    const QString missing = QString::fromStdString((folder.path() / "gone" / "x.png").string());
    EXPECT_FALSE(controller->applicationOpenFile(missing));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines().front(), "Glyphscope: cannot read " + missing.toStdString());
    EXPECT_TRUE(controller->applicationOpenFile(QString::fromStdString(folder.write("a.ico", appIcon()).string())));
    EXPECT_EQ(log.lines().size(), 1u);
}

// Three files are dropped, the third of which does not exist; only the first is opened and noted
// as recent, and its two ICO entries fill the table.
TEST_F(MainControllerTest, DroppingFilesOpensTheFirstAndNotesIt) {
    const auto first = folder.write("first.ico", appIcon());
    const auto second = folder.write("second.png", pngFile(2, 2));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(first.string())),
                  QUrl::fromLocalFile(QString::fromStdString(second.string())),
                  QUrl::fromLocalFile(QString::fromStdString((folder.path() / "third.bmp").string()))});
    // The view's own answer to a drag entering is checked first, then the same data through real
    // drag and drop events.
    EXPECT_EQ(outlets.iconImageView->draggingEntered(&data), Qt::CopyAction);

    window->show();
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(outlets.iconImageView, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(outlets.iconImageView, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(shownName(), "first.ico");
    EXPECT_EQ(rows().size(), 2u);
    ASSERT_EQ(recent.urls().size(), 1);
    EXPECT_EQ(recent.urls().front().toLocalFile(), QString::fromStdString(first.string()));
}

// Plain text and a non-local URL are refused both on entry and on drop, leaving the start image
// and an empty recent list.
TEST_F(MainControllerTest, DropsWithoutFileNamesAreRefused) {
    QMimeData text;
    text.setText("not a file");
    EXPECT_EQ(outlets.iconImageView->draggingEntered(&text), Qt::IgnoreAction);
    EXPECT_FALSE(outlets.iconImageView->performDragOperation(&text));
    QMimeData web;
    web.setUrls({QUrl("https://example.org/icon.ico")});
    EXPECT_FALSE(outlets.iconImageView->performDragOperation(&web));
    EXPECT_EQ(rows(), (std::vector<Row>{{"1", "128 x 128", ""}}));
    EXPECT_TRUE(recent.urls().isEmpty());
}

TEST_F(MainControllerTest, OpenSheetNotesFilesWhetherOrNotTheyOpenAndCancelDoesNothing) {
    // Return code 0 is cancel: nothing opens and nothing is noted.
    controller->openIconSheetEnded(0, QString::fromStdString(folder.write("c.ico", appIcon()).string()));
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_TRUE(recent.urls().isEmpty());

    const QString missing = QString::fromStdString((folder.path() / "missing.ico").string());
    // Code 1 opens and notes the chosen path even when it does not exist; the name is shown with
    // an empty table.
    controller->openIconSheetEnded(1, missing);
    EXPECT_EQ(shownName(), "missing.ico");
    EXPECT_TRUE(rows().empty());
    ASSERT_EQ(recent.urls().size(), 1);
    EXPECT_EQ(recent.urls().front().toLocalFile(), missing);
}

TEST_F(MainControllerTest, PreviewDrawsMaskedPixelsAsBackground) {
    // 24-bit, 2 by 1, both pixels red; the first is masked.
    using namespace testing;
    // Height 2 stands for one pixel row plus its mask; the colour row is two blue-green-red
    // triples of red padded to 8 bytes, and the mask row is padded to 4 bytes with only its top
    // bit, the first pixel, set.
    const ByteVector red = dib(2, 2, 1, 24, {}, ByteVector{0, 0, 255, 0, 0, 255, 0, 0}, ByteVector{0x80, 0, 0, 0});
    ASSERT_TRUE(controller->applicationOpenFile(
        QString::fromStdString(folder.write("m.ico", icoFile({{2, 1, red}})).string())));
    outlets.iconImageView->setBackgroundColor(QColor(0, 0, 255));
    const QImage drawn = outlets.iconImageView->grab().toImage();
    // The image is drawn at actual size, centred, so for a 2 by 1 image its first pixel sits at
    // ((width - 2) / 2, (height - 1) / 2).
    const QPoint origin((drawn.width() - 2) / 2, (drawn.height() - 1) / 2);  // actual size, centred
    EXPECT_EQ(drawn.pixelColor(origin), QColor(0, 0, 255));                  // masked: the background shows
    EXPECT_EQ(drawn.pixelColor(origin + QPoint(1, 0)), QColor(255, 0, 0));
    EXPECT_EQ(drawn.pixelColor(origin + QPoint(1, 1)), QColor(0, 0, 255));
    EXPECT_NE(drawn.pixelColor(0, 0), QColor(0, 0, 255));  // rounded corner
}

// The Open command shows a window-modal panel for one existing file of any type; accepting opens
// it and notes it as recent.
TEST_F(MainControllerTest, OpenCommandAsksForAnyFileOnTheWindow) {
    const QString path = QString::fromStdString(folder.write("p.ico", appIcon()).string());
    outlets.openAction->trigger();
    auto* panel = window->findChild<QFileDialog*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->windowModality(), Qt::WindowModal);
    EXPECT_EQ(panel->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(panel->nameFilters(), QStringList{QFileDialog::tr("All Files (*)")});
    panel->selectFile(path);
    static_cast<QDialog*>(panel)->accept();
    EXPECT_EQ(shownName(), "p.ico");
    ASSERT_EQ(recent.urls().size(), 1);
    // The closed panel keeps its history in the (temporary) user configuration, not the real one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window->findChild<QFileDialog*>(), nullptr);
    // The test environment points XDG_CONFIG_HOME at a temporary folder, so the panel's saved
    // history lands there.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(config) / "QtProject.conf"));

    // The Open Recent menu opens it again.
    controller->applicationOpenFile(QString::fromStdString((folder.path() / "none.ico").string()));
    ASSERT_EQ(outlets.openRecentMenu->actions().size(), 1);
    outlets.openRecentMenu->actions().front()->trigger();
    EXPECT_EQ(shownName(), "p.ico");
    EXPECT_EQ(rows().size(), 2u);
}

// Closing the main window calls the terminate callback exactly once.
TEST_F(MainControllerTest, ClosingTheWindowEndsTheProgram) {
    window->show();
    window->close();
    EXPECT_EQ(terminations, 1);
}

}  // namespace
}  // namespace gw::viewer
